#pragma once
// What the game sees of rendering: meshes, textures, materials, renderers, cameras, lights and the
// per-scene render settings. Plain CPU data; the renderer in src/render turns it into pictures.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace kf {

/// A run of a mesh's indices drawn with one material slot of its renderer.
struct Submesh {
  int firstIndex = 0;
  int indexCount = 0;
};

/// Triangles with per-vertex normals, colours and uvs. Change the arrays, then call Changed().
/// Fog is worked out per vertex: build large flat surfaces (ground) from cells of about 10 m.
struct Mesh {
  Mesh();
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
  /// Parts drawn with material slots 0, 1, ...; empty means one part of every index.
  std::vector<Submesh> submeshes;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};

  /// Recomputes the bounds and marks the mesh for upload.
  void Changed();
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 1;
};
using MeshPtr = std::shared_ptr<Mesh>;

/// RGBA8 pixels, rows from the top.
struct Texture {
  Texture();
  Texture(std::string name, int width, int height);
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;

  /// Writes one pixel (ignored outside the image).
  void Set(int x, int y, const glm::vec4& rgba);
  glm::vec4 Get(int x, int y) const;
  /// Marks the pixels for upload.
  void Changed() { ++version_; }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 1;
};
using TexturePtr = std::shared_ptr<Texture>;

/// How a surface looks: colour "_Color" (alpha included), main texture and flags.
class Material {
 public:
  std::string name;
  glm::vec4 color{1.0f};
  TexturePtr mainTexture;
  /// Blended and drawn after the opaque surfaces, back to front.
  bool transparent = false;
  /// Ignores the sun, the lamps and shadows (signs, icons, glowing things).
  bool unlit = false;

  /// A named colour; "_Color" is `color`.
  void SetColor(const std::string& property, const glm::vec4& value);
  glm::vec4 GetColor(const std::string& property) const;
  /// A named number kept for the game ("_Glossiness", ...).
  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;

  static std::shared_ptr<Material> Make(const glm::vec4& color, TexturePtr texture = nullptr);
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, float> floats_;
};
using MaterialPtr = std::shared_ptr<Material>;

enum class SkyKind { Gradient, Night };

/// The sky dome: a gradient by day, a dark gradient with stars by night.
class SkyMaterial {
 public:
  SkyKind kind = SkyKind::Gradient;
  glm::vec4 topColor{0.37f, 0.70f, 0.94f, 1.0f};
  glm::vec4 horizonColor{0.81f, 0.91f, 0.98f, 1.0f};
  glm::vec4 groundColor{0.55f, 0.62f, 0.55f, 1.0f};
  /// The ambient light this sky gives the scene.
  glm::vec4 ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
  /// Turn about the vertical axis in degrees ("_Rotation").
  float rotation = 0.0f;
  /// Share of the sky covered by stars (night only), 0 to 1.
  float starDensity = 0.0f;

  /// "_Rotation" sets `rotation`; other names are ignored with a log line.
  void SetFloat(const std::string& property, float value);
  float GetFloat(const std::string& property) const;

  static std::shared_ptr<SkyMaterial> Day();
  static std::shared_ptr<SkyMaterial> Night();
};
using SkyMaterialPtr = std::shared_ptr<SkyMaterial>;

/// Draws a mesh with its materials: submesh i with slot i (the last slot when there are fewer).
class MeshRenderer : public Component {
 public:
  MeshPtr mesh;
  bool castShadows = true;
  bool receiveShadows = true;

  /// The renderer's own copy of its first material (made on first use, so that changing it
  /// changes only this object).
  Material* material();
  /// Gives this renderer its own material.
  void SetMaterial(MaterialPtr m);
  /// The first material as assigned, possibly shared with other renderers.
  const MaterialPtr& sharedMaterial() const;
  void SetSharedMaterial(MaterialPtr m);
  /// Every material slot; slot i > 0 is returned as the renderer's own copy too.
  Material* materialAt(int slot);
  std::vector<MaterialPtr> sharedMaterials;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class GraphicsSystem;
  std::vector<bool> ownCopy_;
  int registryIndex_ = -1;
};

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

/// A view of the world; every active camera draws, lower `depth` first.
class Camera : public Component {
 public:
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  CameraClear clearFlags = CameraClear::Sky;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  /// Part of the screen it draws into: x, y, width, height as fractions, origin bottom-left.
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  /// Layers drawn: bit n for layer n.
  uint32_t cullingMask = 0xffffffffu;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  /// The point on a screen of the given size in pixels, origin top-left; z = distance ahead.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const;
  /// The world ray through a screen pixel (origin top-left): origin and unit direction.
  void ScreenPointToRay(glm::vec2 pixel, float screenWidth, float screenHeight, glm::vec3& origin,
                        glm::vec3& direction) const;
  /// The active camera tagged "MainCamera", else the active one with the highest depth.
  static Camera* Main(World& world);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

enum class LightType { Directional, Point };

/// The sun (directional, shining along its forward axis) or a lamp (point).
class Light : public Component {
 public:
  LightType type = LightType::Directional;
  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  /// Reach of a point light in world units.
  float range = 10.0f;
  /// The sun's shadow map; a sun weaker than 0.35 (the moon) casts none.
  bool shadows = true;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// The scene's sky, ambient light and fog; reset to a plain day at every scene load.
struct RenderSettings {
  SkyMaterialPtr skybox = SkyMaterial::Day();
  bool fog = true;
  /// Fog takes the sky's horizon colour unless this is false.
  bool fogColorFromSky = true;
  glm::vec4 fogColor{0.81f, 0.91f, 0.98f, 1.0f};
  /// Exponential-squared density per world unit.
  float fogDensity = 0.006f;
  /// Ambient light takes the sky's unless this is false.
  bool ambientFromSky = true;
  glm::vec4 ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
  /// Shadows reach this far from the camera.
  float shadowDistance = 90.0f;

  /// The settings of the world's current scene.
  static RenderSettings& Of(World& world);
};

/// Keeps the lists of active renderers, cameras and lights for the renderer to read.
class GraphicsSystem : public EngineSystem {
 public:
  explicit GraphicsSystem(World&) {}
  void BeforeSceneUnload() override { settings = RenderSettings{}; }

  RenderSettings settings;
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }

  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Light* l);
  void Remove(Light* l);

 private:
  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
};

/// Adds an object with a mesh renderer (mesh + material) under `parent`.
GameObject* AddMeshObject(World& world, const std::string& name, MeshPtr mesh, MaterialPtr material,
                          Transform* parent = nullptr);

}  // namespace kf
