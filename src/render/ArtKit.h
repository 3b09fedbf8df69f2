#pragma once
// The procedural art kit: every mesh, texture and object template of the game, generated in code
// (no asset files). Reach it through ArtKit::Get(). Meshes and templates are made at once; the
// pictures are painted only for a renderer (Paint, PaintNext), so a headless run never pays for
// pictures nobody sees, and a window can spread them over the frames of its splash.
#include <functional>
#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"

namespace kf {

/// How a mesh is drawn far from the camera: as `mesh` past `distance` metres, or not at all when
/// `mesh` is null. Shadows keep the full mesh.
struct FarDetail {
  MeshPtr mesh;
  float distance = 0;
};

class ArtKit {
 public:
  static constexpr int kKiteCount = 36;
  static constexpr int kThreadCount = 8;
  static constexpr int kAvatarCount = 8;
  /// Pictures of the village's dogs, "pet0".. (the pet shop's).
  static constexpr int kPetCount = 4;

  /// The kit, generated on first use.
  static ArtKit& Get();

  /// A mesh by name ("box", "house", "tree_pine", "kite_face", ...); nullptr and a log line if unknown.
  MeshPtr FindMesh(const std::string& name) const;
  /// A texture by name ("kite0".."kite35", "thread0".., "avatar0".., "pet0".., "wheel", "coin", "gem",
  /// ...). Its pixels are blank until it is painted.
  TexturePtr FindTexture(const std::string& name) const;
  /// Paints a kit texture that is not painted yet; any other texture is left as it is.
  void Paint(const Texture& texture);
  /// Paints the next texture that is not painted yet; false when every one is.
  bool PaintNext();
  bool allPainted() const { return unpainted_.empty(); }
  /// An object template by name ("Person", "Dog", "Kite", "House", "Truck", ...).
  Template FindTemplate(const std::string& name) const;
  /// The far detail of the kit's mesh with this id, or null when it is always drawn as it is.
  const FarDetail* FarDetailOf(uint64_t meshId) const {
    auto it = farDetails_.find(meshId);
    return it == farDetails_.end() ? nullptr : &it->second;
  }
  /// A shared material of one colour (and texture): renderers that share it draw in one batch.
  MaterialPtr SharedMaterial(const glm::vec4& color, const TexturePtr& texture = nullptr);

  TexturePtr KiteTexture(int index) const { return FindTexture("kite" + std::to_string(index)); }
  TexturePtr ThreadTexture(int index) const { return FindTexture("thread" + std::to_string(index)); }
  TexturePtr AvatarTexture(int index) const { return FindTexture("avatar" + std::to_string(index)); }

  const std::vector<std::string>& meshNames() const { return meshOrder_; }
  const std::vector<std::string>& textureNames() const { return textureOrder_; }
  const std::vector<std::string>& templateNames() const { return templateOrder_; }
  /// Milliseconds the meshes and templates took (the pictures are painted later).
  double buildMilliseconds() const { return buildMs_; }

  /// Used while the kit is built. A texture comes as its name and the painter that makes it.
  void AddMesh(const std::string& name, MeshPtr mesh);
  void AddTexture(const std::string& name, std::function<TexturePtr()> painter);
  void AddTemplate(const std::string& name, Template build);

 private:
  ArtKit();
  std::map<std::string, MeshPtr> meshes_;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, Template> templates_;
  std::map<std::string, MaterialPtr> materials_;
  std::unordered_map<uint64_t, std::function<TexturePtr()>> unpainted_;  // by texture id
  std::unordered_map<uint64_t, FarDetail> farDetails_;                  // by mesh id
  std::vector<std::string> meshOrder_, textureOrder_, templateOrder_;
  double buildMs_ = 0;
};

}  // namespace kf
