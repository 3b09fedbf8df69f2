#include "render/RenderWarmUp.h"

#include <chrono>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "render/ArtKit.h"

namespace kf {
namespace {

// The driver describes a mesh's vertex layout one way for its first few draws and another way once
// it has been drawn more often (Mesa turns a vertex array that keeps changing into a "dynamic" one
// after its fourth change), and each way needs vertex code of its own for every program. So every
// pass draws once with meshes the renderer has never drawn (as a street lamp put down at dusk is)
// and once with the art kit's own, which the first draws have seasoned past that count.
constexpr int kSeasoningDraws = 6;
constexpr int kDrawsPerPass = 2;  // fresh meshes, then seasoned ones
constexpr int kCornerPixels = 4;

/// One drawing state of the surface programs: the bits of a pass number. The moving caster's
/// shadow is drawn by day only (the moon casts none); the first pass is also drawn at a smaller
/// scale, so that stretching the view onto the window is ready too.
struct Pass {
  bool night, lamp, textured, transparent, moving;
  static constexpr int kCount = 32;
  static constexpr int kTexturedBit = 4;
  static Pass Of(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & kTexturedBit) != 0, (bits & 8) != 0, (bits & 16) != 0};
  }
  bool used() const { return !(night && moving); }
};

/// The same triangles under an identity of their own: the renderer gives them a new vertex array.
MeshPtr FreshCopy(const MeshPtr& mesh) {
  auto copy = std::make_shared<Mesh>();
  copy->name = mesh->name;
  copy->positions = mesh->positions;
  copy->normals = mesh->normals;
  copy->colors = mesh->colors;
  copy->uvs = mesh->uvs;
  copy->indices = mesh->indices;
  copy->submeshes = mesh->submeshes;
  copy->Changed();
  return copy;
}

/// The draws of the passes stage in order: the seasoning draws (by day, plain and textured in turn,
/// so that both kit meshes draw in the shadow pass and the view, and no one frame builds more than
/// the first day pass needs), then each pass with fresh meshes and with seasoned ones.
struct PassDraw {
  int pass;
  bool freshMeshes;
  static constexpr int kCount = kSeasoningDraws + Pass::kCount * kDrawsPerPass;
  static PassDraw At(int index) {
    if (index < kSeasoningDraws) return {index % 2 == 0 ? 0 : Pass::kTexturedBit, false};
    index -= kSeasoningDraws;
    return {index / kDrawsPerPass, index % kDrawsPerPass == 0};
  }
};

/// A camera looking at one surface drawn in the pass's state: by day the sun casts its shadow
/// (the shadow pass draws too), at night the moon is too weak to (the unshadowed programs draw).
void BuildPassScene(World& world, const Pass& pass, bool freshMeshes, int pixelWidth, int pixelHeight) {
  ArtKit& kit = ArtKit::Get();
  auto mesh = [&](const char* name) { return freshMeshes ? FreshCopy(kit.FindMesh(name)) : kit.FindMesh(name); };
  const MeshPtr box = mesh("box");
  const MeshPtr surfaceMesh = pass.textured ? mesh("quad") : box;
  RenderSettings::Of(world).skybox = pass.night ? SkyMaterial::Night() : SkyMaterial::Day();
  GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = pass.night ? 0.2f : 1.0f;
  GameObject* eye = world.CreateObject("Camera");
  eye->transform().SetPosition({0.0f, 1.0f, -4.0f});
  eye->transform().LookAt({0.0f, 1.0f, 0.0f});
  auto* camera = eye->AddComponent<Camera>();
  camera->rect = {0.0f, 0.0f, static_cast<float>(kCornerPixels) / static_cast<float>(pixelWidth),
                  static_cast<float>(kCornerPixels) / static_cast<float>(pixelHeight)};
  const glm::vec4 color(1.0f, 1.0f, 1.0f, pass.transparent ? 0.5f : 1.0f);
  MaterialPtr material = Material::Make(color, pass.textured ? kit.FindTexture("kite0") : nullptr);
  GameObject* surface = AddMeshObject(world, "Surface", surfaceMesh, material);
  surface->transform().SetPosition({0.0f, 1.0f, 0.0f});
  // A caster beside it, so the shadow pass has something to draw on every day pass.
  AddMeshObject(world, "Caster", box, kit.SharedMaterial(glm::vec4(1.0f)))
      ->transform()
      .SetPosition({1.2f, 1.0f, 0.0f});
  if (pass.lamp) {
    GameObject* lamp = world.CreateObject("Lamp");
    lamp->transform().SetPosition({0.0f, 1.5f, -1.0f});
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 4.0f;
  }
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool RenderWarmUp::Step(int pixelWidth, int pixelHeight, double budgetMs) {
  if (done() || pixelWidth <= 0 || pixelHeight <= 0) return !done();
  const auto started = std::chrono::steady_clock::now();
  while (!done() && !Next(pixelWidth, pixelHeight) && MillisecondsSince(started) < budgetMs) {
  }
  ++steps_;
  milliseconds_ += MillisecondsSince(started);
  if (done())
    Log::Timing(Str("renderer warmed up over ", steps_, " frames: ", milliseconds_, " ms of pictures, meshes, shaders"));
  return !done();
}

bool RenderWarmUp::Next(int pixelWidth, int pixelHeight) {
  ArtKit& kit = ArtKit::Get();
  switch (stage_) {
    case Stage::Pictures:
      if (next_ < kit.textureNames().size()) {
        renderer_.Prepare(kit.FindTexture(kit.textureNames()[next_++]));
        return false;
      }
      stage_ = Stage::Meshes;
      next_ = 0;
      return false;
    case Stage::Meshes:
      if (next_ < kit.meshNames().size()) {
        renderer_.Prepare(kit.FindMesh(kit.meshNames()[next_++]));
        return false;
      }
      stage_ = Stage::Programs;
      next_ = 0;
      return false;
    case Stage::Programs:
      if (renderer_.PrepareNextProgram()) return false;
      stage_ = Stage::Passes;
      return false;
    case Stage::Passes:
      while (next_ < static_cast<size_t>(PassDraw::kCount) && !Pass::Of(PassDraw::At(static_cast<int>(next_)).pass).used())
        ++next_;
      if (next_ < static_cast<size_t>(PassDraw::kCount)) {
        DrawPass(static_cast<int>(next_++), pixelWidth, pixelHeight);
        return true;
      }
      stage_ = Stage::Done;
      return true;
    case Stage::Done: return true;
  }
  return true;
}

void RenderWarmUp::DrawPass(int index, int pixelWidth, int pixelHeight) {
  // An engine of its own for the moment it draws: the game's world, clocks and services are not
  // touched, and the game's engine is current again once this one ends.
  Engine scratch;
  const PassDraw draw = PassDraw::At(index);
  const Pass state = Pass::Of(draw.pass);
  BuildPassScene(scratch.world(), state, draw.freshMeshes, pixelWidth, pixelHeight);
  const float scale = renderer_.fixedRenderScale();
  if (draw.pass == 0) renderer_.SetRenderScale(0.5f);
  if (state.moving) {
    // The caster counts as moving once it stands elsewhere than in the frame before.
    renderer_.Render(scratch.world(), pixelWidth, pixelHeight);
    scratch.world().Find("Caster")->transform().SetPosition({1.2f, 1.2f, 0.0f});
  }
  renderer_.Render(scratch.world(), pixelWidth, pixelHeight);
  if (draw.pass == 0) renderer_.SetRenderScale(scale);
}

}  // namespace kf
