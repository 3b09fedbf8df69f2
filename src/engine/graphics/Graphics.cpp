/*
 * Keeps CPU-side meshes, textures and materials, and registers the components that show them with
 * the world's GraphicsSystem. Renderers, cameras and lights join its lists in OnEnable and leave
 * in OnDisable or OnDestroy; a drawing pass can then walk those lists without searching the scene.
 * Meshes and textures carry a unique id plus a version that Changed() raises, so call it after
 * editing their arrays. Materials may be shared between renderers until one asks for its own copy.
 * Cameras convert between world space and top-left screen pixels.
 */
#include "engine/graphics/Graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Log.h"

namespace kf {
namespace {

// Ids outlive addresses: a freed mesh's address may be reused, its id never is.
uint64_t NextGraphicsId() {
  // Counting starts at 1, so 0 is never handed out; the atomic increment keeps ids unique even
  // when objects are made on several threads.
  static std::atomic<uint64_t> next{1};
  return next++;
}

// Clamps before scaling and rounds to nearest: 0.5 gives 127.5, stored as 128, and 1.2 is stored
// as 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Fills the gap with the last item instead of shifting the rest, so list order is not kept. An
// item that is not listed is ignored.
template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

// --- Mesh --------------------------------------------------------------------------------------

Mesh::Mesh() : id_(NextGraphicsId()) {}

void Mesh::Changed() {
  ++version_;
  if (positions.empty()) {
    boundsMin = boundsMax = glm::vec3(0.0f);
    return;
  }
  // The bounds start from the first vertex, not from zero, which would pull the origin into the
  // box. Vertices (2,0,0) and (5,1,0) give exactly those two corners.
  boundsMin = boundsMax = positions[0];
  for (const glm::vec3& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

// --- Texture -----------------------------------------------------------------------------------

Texture::Texture() : id_(NextGraphicsId()) {}

// Every byte starts at 255, so a new texture is opaque white. The width is widened before
// multiplying so that large sizes don't overflow int.
Texture::Texture(std::string textureName, int w, int h)
    : name(std::move(textureName)), width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 255),
      id_(NextGraphicsId()) {}

void Texture::Set(int x, int y, const glm::vec4& rgba) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Pixels lie row after row, four bytes each: in a texture 4 wide, pixel (1, 2) starts at byte (2
  // * 4 + 1) * 4 = 36.
  uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  p[0] = ToByte(rgba.r);
  p[1] = ToByte(rgba.g);
  p[2] = ToByte(rgba.b);
  p[3] = ToByte(rgba.a);
}

// Outside the image this reads as transparent black. Values come back in steps of 1/255, so a
// stored 0.5 returns as about 0.502.
glm::vec4 Texture::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
  const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// --- Material ----------------------------------------------------------------------------------

void Material::SetColor(const std::string& property, const glm::vec4& value) {
  // "_Color" lives in the public field, not in the map, so direct writes to `color` and named
  // access always agree.
  if (property == "_Color") {
    color = value;
    return;
  }
  colors_[property] = value;
}

glm::vec4 Material::GetColor(const std::string& property) const {
  if (property == "_Color") return color;
  auto it = colors_.find(property);
  return it == colors_.end() ? glm::vec4(0.0f) : it->second;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::Make(const glm::vec4& color, TexturePtr texture) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->mainTexture = std::move(texture);
  // Any alpha below 1 selects blending here, once; changing `color` later leaves the flag as it
  // is.
  m->transparent = color.a < 1.0f;
  return m;
}

// --- SkyMaterial -------------------------------------------------------------------------------

void SkyMaterial::SetFloat(const std::string& property, float value) {
  if (property == "_Rotation") {
    rotation = value;
    return;
  }
  Log::Warning(Str("sky material has no property ", property));
}

float SkyMaterial::GetFloat(const std::string& property) const {
  return property == "_Rotation" ? rotation : 0.0f;
}

std::shared_ptr<SkyMaterial> SkyMaterial::Day() { return std::make_shared<SkyMaterial>(); }

std::shared_ptr<SkyMaterial> SkyMaterial::Night() {
  auto sky = std::make_shared<SkyMaterial>();
  sky->kind = SkyKind::Night;
  sky->topColor = {0.02f, 0.04f, 0.13f, 1.0f};
  sky->horizonColor = {0.15f, 0.20f, 0.38f, 1.0f};
  sky->groundColor = {0.08f, 0.10f, 0.14f, 1.0f};
  sky->ambientColor = {0.16f, 0.19f, 0.32f, 1.0f};
  sky->starDensity = 0.012f;
  return sky;
}

// --- MeshRenderer ------------------------------------------------------------------------------

Material* MeshRenderer::material() { return materialAt(0); }

// Returns a material that can be edited without touching other renderers. A missing slot is
// created, an empty one gets a new material, and a shared one is cloned on first access; later
// calls return that same copy. A negative slot gives nullptr.
Material* MeshRenderer::materialAt(int slot) {
  if (slot < 0) return nullptr;
  size_t index = static_cast<size_t>(slot);
  if (sharedMaterials.size() <= index) sharedMaterials.resize(index + 1);
  // sharedMaterials is public and may have grown outside this class, so the flags catch up before
  // they are indexed.
  if (ownCopy_.size() < sharedMaterials.size()) ownCopy_.resize(sharedMaterials.size(), false);
  MaterialPtr& m = sharedMaterials[index];
  if (!m) {
    m = std::make_shared<Material>();
  } else if (!ownCopy_[index]) {
    m = m->Clone();
  }
  ownCopy_[index] = true;
  return m.get();
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
  // Runs first because it guarantees that slot 0 exists, which the write to ownCopy_[0] below
  // depends on.
  SetSharedMaterial(m ? m->Clone() : nullptr);
  ownCopy_.assign(sharedMaterials.size(), false);
  ownCopy_[0] = true;
}

const MaterialPtr& MeshRenderer::sharedMaterial() const {
  // Static, so the returned reference stays valid when there are no slots.
  static const MaterialPtr kNone;
  return sharedMaterials.empty() ? kNone : sharedMaterials[0];
}

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = std::move(m);
  // The new material may belong to others too, so the next material() call must clone it again.
  if (!ownCopy_.empty()) ownCopy_[0] = false;
}

void MeshRenderer::OnEnable() { world().System<GraphicsSystem>().Add(this); }

void MeshRenderer::OnDisable() {
  if (auto* g = world().FindSystem<GraphicsSystem>()) g->Remove(this);
}

// Harmless after an earlier OnDisable: registryIndex_ is then -1 and Remove returns at once.
void MeshRenderer::OnDestroy() { OnDisable(); }

// --- Camera ------------------------------------------------------------------------------------

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  glm::mat4 rigid = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  // Our cameras look along +z; GL's view space looks along -z, hence the flip.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(rigid);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // The field of view is stored in degrees but glm takes radians; the lower limit on the aspect
  // avoids a division by zero.
  return glm::perspective(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, float screenWidth, float screenHeight) const {
  float w = screenWidth * rect.z, h = screenHeight * rect.w;
  glm::vec4 clip = ProjectionMatrix(w / std::max(h, 1.0f)) * ViewMatrix() * glm::vec4(world, 1.0f);
  // Signed distance along the view direction, negative behind the camera. Check it before using x
  // and y, which come out mirrored for points behind.
  float ahead = glm::dot(world - transform().position(), transform().forward());
  // A point level with the camera has no projection, and dividing by its w would blow up.
  if (std::abs(clip.w) < 1e-6f) return {0.0f, 0.0f, ahead};
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  // Maps -1..1 into the camera's part of the screen: with rect x 0.5 and width 0.5 on 800 pixels,
  // the centre lands at 400 + 0.5 * 400 = 600.
  float x = screenWidth * rect.x + (ndc.x * 0.5f + 0.5f) * w;
  float yFromBottom = screenHeight * rect.y + (ndc.y * 0.5f + 0.5f) * h;
  return {x, screenHeight - yFromBottom, ahead};
}

void Camera::ScreenPointToRay(glm::vec2 pixel, float screenWidth, float screenHeight, glm::vec3& origin,
                              glm::vec3& direction) const {
  // Undoes WorldToScreenPoint: pixel to -1..1 within the rect, flipping y to count from the
  // bottom, then back through the inverse matrices at two depths. The ray starts at the nearer
  // point, not at the camera's position.
  float w = screenWidth * rect.z, h = screenHeight * rect.w;
  float ndcX = ((pixel.x - screenWidth * rect.x) / std::max(w, 1.0f)) * 2.0f - 1.0f;
  float ndcY = (((screenHeight - pixel.y) - screenHeight * rect.y) / std::max(h, 1.0f)) * 2.0f - 1.0f;
  glm::mat4 inv = glm::inverse(ProjectionMatrix(w / std::max(h, 1.0f)) * ViewMatrix());
  glm::vec4 nearPoint = inv * glm::vec4(ndcX, ndcY, -1.0f, 1.0f);
  glm::vec4 farPoint = inv * glm::vec4(ndcX, ndcY, 1.0f, 1.0f);
  origin = glm::vec3(nearPoint) / nearPoint.w;
  direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - origin);
}

Camera* Camera::Main(World& world) {
  auto* g = world.FindSystem<GraphicsSystem>();
  if (!g) return nullptr;
  Camera* best = nullptr;
  for (Camera* c : g->cameras())
    if (c->gameObject().CompareTag("MainCamera")) return c;
  // The strict comparison keeps the earlier listed camera when depths are equal; with no cameras
  // the result is nullptr.
  for (Camera* c : g->cameras())
    if (!best || c->depth > best->depth) best = c;
  return best;
}

void Camera::OnEnable() { world().System<GraphicsSystem>().Add(this); }

void Camera::OnDisable() {
  if (auto* g = world().FindSystem<GraphicsSystem>()) g->Remove(this);
}

void Camera::OnDestroy() { OnDisable(); }

// --- Light -------------------------------------------------------------------------------------

void Light::OnEnable() { world().System<GraphicsSystem>().Add(this); }

void Light::OnDisable() {
  if (auto* g = world().FindSystem<GraphicsSystem>()) g->Remove(this);
}

void Light::OnDestroy() { OnDisable(); }

// --- RenderSettings and the registry -----------------------------------------------------------

RenderSettings& RenderSettings::Of(World& world) { return world.System<GraphicsSystem>().settings; }

void GraphicsSystem::Add(MeshRenderer* r) {
  // registryIndex_ doubles as the "already listed" mark, so adding twice has no effect.
  if (r->registryIndex_ >= 0) return;
  r->registryIndex_ = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
}

// Renderers come and go by the thousand (cut kites, crops): removal is O(1) by stored index.
void GraphicsSystem::Remove(MeshRenderer* r) {
  int index = r->registryIndex_;
  if (index < 0 || index >= static_cast<int>(renderers_.size()) || renderers_[index] != r) return;
  // Removing B from [A, B, C] puts C at index 1 and gives [A, C]. The -1 must be written last:
  // when r is itself the last entry, the line storing the moved index writes to r.
  renderers_[index] = renderers_.back();
  renderers_[index]->registryIndex_ = index;
  renderers_.pop_back();
  r->registryIndex_ = -1;
}

void GraphicsSystem::Add(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void GraphicsSystem::Remove(Camera* c) { SwapRemove(cameras_, c); }

void GraphicsSystem::Add(Light* l) {
  if (std::find(lights_.begin(), lights_.end(), l) == lights_.end()) lights_.push_back(l);
}

void GraphicsSystem::Remove(Light* l) { SwapRemove(lights_, l); }

GameObject* AddMeshObject(World& world, const std::string& name, MeshPtr mesh, MaterialPtr material,
                          Transform* parent) {
  GameObject* object = world.CreateObject(name, parent);
  auto* r = object->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  // Assigned as shared, so many objects can use one material until one of them calls material().
  r->SetSharedMaterial(std::move(material));
  return object;
}

}  // namespace kf
