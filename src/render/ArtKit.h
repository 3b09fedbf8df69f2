#pragma once
// The procedural art kit: every mesh, texture and object template of the game, generated in code
// at start-up (no asset files). Reach it through ArtKit::Get().
#include <map>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"

namespace kf {

class ArtKit {
 public:
  static constexpr int kKiteCount = 36;
  static constexpr int kThreadCount = 8;
  static constexpr int kAvatarCount = 8;

  /// The kit, generated on first use.
  static ArtKit& Get();

  /// A mesh by name ("box", "house", "tree_pine", "kite_face", ...); nullptr and a log line if unknown.
  MeshPtr FindMesh(const std::string& name) const;
  /// A texture by name ("kite0".."kite35", "thread0".., "avatar0".., "coin", "gem", ...).
  TexturePtr FindTexture(const std::string& name) const;
  /// An object template by name ("Person", "Dog", "Kite", "House", "Truck", ...).
  Template FindTemplate(const std::string& name) const;
  /// A shared material of one colour (and texture): renderers that share it draw in one batch.
  MaterialPtr SharedMaterial(const glm::vec4& color, const TexturePtr& texture = nullptr);

  TexturePtr KiteTexture(int index) const { return FindTexture("kite" + std::to_string(index)); }
  TexturePtr ThreadTexture(int index) const { return FindTexture("thread" + std::to_string(index)); }
  TexturePtr AvatarTexture(int index) const { return FindTexture("avatar" + std::to_string(index)); }

  const std::vector<std::string>& meshNames() const { return meshOrder_; }
  const std::vector<std::string>& textureNames() const { return textureOrder_; }
  const std::vector<std::string>& templateNames() const { return templateOrder_; }
  /// Milliseconds the generation took.
  double buildMilliseconds() const { return buildMs_; }

  /// Used while the kit is built.
  void AddMesh(const std::string& name, MeshPtr mesh);
  void AddTexture(TexturePtr texture);
  void AddTemplate(const std::string& name, Template build);

 private:
  ArtKit();
  std::map<std::string, MeshPtr> meshes_;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, Template> templates_;
  std::map<std::string, MaterialPtr> materials_;
  std::vector<std::string> meshOrder_, textureOrder_, templateOrder_;
  double buildMs_ = 0;
};

}  // namespace kf
