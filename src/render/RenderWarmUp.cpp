#include "render/RenderWarmUp.h"

#include <chrono>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "render/ArtKit.h"

namespace kf {
namespace {

// Each pass is drawn on this many frames: Mesa's software rasteriser builds a program's code again
// on the third frame that draws with it, so two draws would leave that cost to the game.
constexpr int kDrawsPerPass = 3;
constexpr int kCornerPixels = 4;

/// One drawing state of the surface programs: the bits of a pass number. The moving caster's
/// shadow is drawn by day only (the moon casts none); the first pass is also drawn at a smaller
/// scale, so that stretching the view onto the window is ready too.
struct Pass {
  bool night, lamp, textured, transparent, moving;
  static constexpr int kCount = 32;
  static Pass Of(int bits) {
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
  }
  bool used() const { return !(night && moving); }
};

/// A camera looking at one surface drawn in the pass's state: by day the sun casts its shadow
/// (the shadow pass draws too), at night the moon is too weak to (the unshadowed programs draw).
void BuildPassScene(World& world, const Pass& pass, int pixelWidth, int pixelHeight) {
  ArtKit& kit = ArtKit::Get();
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
  GameObject* surface = AddMeshObject(world, "Surface", kit.FindMesh(pass.textured ? "quad" : "box"), material);
  surface->transform().SetPosition({0.0f, 1.0f, 0.0f});
  // A caster beside it, so the shadow pass has something to draw on every day pass.
  AddMeshObject(world, "Caster", kit.FindMesh("box"), kit.SharedMaterial(glm::vec4(1.0f)))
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
      while (next_ < static_cast<size_t>(Pass::kCount * kDrawsPerPass) && !Pass::Of(static_cast<int>(next_ / kDrawsPerPass)).used())
        next_ += kDrawsPerPass;
      if (next_ < static_cast<size_t>(Pass::kCount * kDrawsPerPass)) {
        DrawPass(static_cast<int>(next_++ / kDrawsPerPass), pixelWidth, pixelHeight);
        return true;
      }
      stage_ = Stage::Done;
      return true;
    case Stage::Done: return true;
  }
  return true;
}

void RenderWarmUp::DrawPass(int pass, int pixelWidth, int pixelHeight) {
  // An engine of its own for the moment it draws: the game's world, clocks and services are not
  // touched, and the game's engine is current again once this one ends.
  Engine scratch;
  const Pass state = Pass::Of(pass);
  BuildPassScene(scratch.world(), state, pixelWidth, pixelHeight);
  const float scale = renderer_.fixedRenderScale();
  if (pass == 0) renderer_.SetRenderScale(0.5f);
  if (state.moving) {
    // The caster counts as moving once it stands elsewhere than in the frame before.
    renderer_.Render(scratch.world(), pixelWidth, pixelHeight);
    scratch.world().Find("Caster")->transform().SetPosition({1.2f, 1.2f, 0.0f});
  }
  renderer_.Render(scratch.world(), pixelWidth, pixelHeight);
  if (pass == 0) renderer_.SetRenderScale(scale);
}

}  // namespace kf
