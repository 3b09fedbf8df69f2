// The renderer drawing into an offscreen GL context (Mesa's software rasteriser): the gallery,
// instancing, transparency, shadows, day and night, viewports and per-renderer materials.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "render/ArtKit.h"
#include "engine/scene/Engine.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Log.h"
#include "engine/os/Screenshot.h"
#include "render/GL.h"
#include "render/RenderWarmUp.h"
#include "render/Renderer.h"
#include "SuiteGl.h"
#include "scenes/GalleryScene.h"

namespace kf {
namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Picture {
  std::vector<uint8_t> rgba;
  glm::vec3 At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
  }
  float MeanBrightness() const {
    double sum = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
    return static_cast<float>(sum / (rgba.size() / 4 * 3 * 255.0));
  }
};

class RendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gl_.Start(kWidth, kHeight); }
  static void TearDownTestSuite() { gl_.Stop(); }
  void SetUp() override {
    KF_REQUIRE_GL(gl_);
  }

  Picture Draw() {
    engine.AdvanceFrame(1 / 60.0f);
    gl_.renderer->Render(engine.world(), kWidth, kHeight);
    return {gl_.context->ReadPixels()};
  }
  Camera* AddCamera(const glm::vec3& at, const glm::vec3& lookAt) {
    GameObject* o = engine.world().CreateObject("Camera");
    o->transform().SetPosition(at);
    o->transform().LookAt(lookAt);
    return o->AddComponent<Camera>();
  }
  Light* AddSun(float intensity = 1.0f) {
    GameObject* o = engine.world().CreateObject("Sun");
    o->transform().SetEulerAngles({60.0f, 20.0f, 0.0f});
    Light* light = o->AddComponent<Light>();
    light->intensity = intensity;
    return light;
  }
  GameObject* AddBox(const glm::vec3& at, const glm::vec4& color, const glm::vec3& scale = glm::vec3(1.0f)) {
    GameObject* o = AddMeshObject(engine.world(), "Box", ArtKit::Get().FindMesh("box"), Material::Make(color));
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    return o;
  }

  Engine engine;
  static test::SuiteGl gl_;
};

test::SuiteGl RendererTest::gl_;

TEST_F(RendererTest, GalleryIsDrawnWithinTheDrawCallBudget) {
  BuildGalleryScene(engine.world());
  Picture picture = Draw();
  const RenderStats& stats = gl_.renderer->stats();
  EXPECT_GT(stats.triangles, 10000);
  EXPECT_LE(stats.drawCalls, 200);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    colours.insert((picture.rgba[i] >> 3) << 10 | (picture.rgba[i + 1] >> 3) << 5 | (picture.rgba[i + 2] >> 3));
  EXPECT_GT(colours.size(), 200u) << "the picture is blank or nearly uniform";
  EXPECT_FALSE(Log::Contains("does not compile"));
  if (const char* path = std::getenv("KF_GALLERY_PNG")) {  // keep the picture to look at it
    PixelImage image{kWidth, kHeight, picture.rgba};
    std::string error;
    WritePng(path, image, error);
  }
}

TEST_F(RendererTest, BoxAppearsWhereTheCameraLooksAndRightIsRight) {
  AddSun();
  AddCamera({0, 0, -6}, {0, 0, 0});
  GameObject* box = AddBox({0, 0, 0}, {1, 0, 0, 1});
  glm::vec3 centre = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.3f);
  EXPECT_LT(centre.g, 0.15f);
  box->transform().SetPosition({2.5f, 0, 0});  // +x is to the right on screen
  Picture moved = Draw();
  EXPECT_GT(moved.At(kWidth * 3 / 4 + 10, kHeight / 2).r, 0.3f);
  EXPECT_LT(moved.At(kWidth / 4, kHeight / 2).g + 0.01f, 1.0f);
  EXPECT_GT(moved.At(kWidth / 4, kHeight / 2).b, moved.At(kWidth / 4, kHeight / 2).r);  // sky there
}

TEST_F(RendererTest, RepeatedMeshesDrawAsOneInstancedCall) {
  AddSun();
  AddCamera({0, 30, -40}, {0, 0, 0});
  for (int i = 0; i < 1000; ++i) AddBox({(i % 40) - 20.0f, 0.5f, (i / 40) - 12.0f}, {0.2f, 0.6f, 0.3f, 1}, glm::vec3(0.6f));
  Draw();
  const RenderStats& stats = gl_.renderer->stats();
  EXPECT_EQ(stats.instances, 2000);   // each box once in the shadow map and once on screen
  EXPECT_EQ(stats.drawCalls, 3);      // shadow pass, the boxes, the sky
}

TEST_F(RendererTest, TransparentBlendsOverOpaque) {
  AddSun();
  AddCamera({0, 0, -6}, {0, 0, 0});
  AddBox({0, 0, 1}, {1, 0, 0, 1}, glm::vec3(3.0f));
  GameObject* glass = AddBox({0, 0, -1.5f}, {0, 0, 1, 0.5f}, glm::vec3(1.0f, 1.0f, 0.1f));
  glm::vec3 seen = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_GT(seen.r, 0.15f);
  EXPECT_GT(seen.b, 0.15f);
  // The boundary walls fade by changing their own material's alpha.
  glass->GetComponent<MeshRenderer>()->material()->SetColor("_Color", {0, 0, 1, 0.0f});
  glm::vec3 faded = Draw().At(kWidth / 2, kHeight / 2);
  EXPECT_LT(faded.b, 0.05f);
}

TEST_F(RendererTest, SunCastsAShadowAndDimsAtNight) {
  Light* sun = AddSun();
  AddCamera({0, 8, -8}, {0, 0, 0});
  // Mid grey, so that the sunlit ground stays below white and a shadow shows as a difference.
  AddBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {30.0f, 1.0f, 30.0f});  // the ground
  GameObject* roof = AddBox({0, 2.0f, 0}, {0.9f, 0.9f, 0.9f, 1}, {2.0f, 0.2f, 2.0f});
  roof->GetComponent<MeshRenderer>()->castShadows = true;
  Camera* cam = engine.world().FindObjectOfType<Camera>();
  glm::vec3 under = cam->WorldToScreenPoint({0, 0, 0.5f}, kWidth, kHeight);
  glm::vec3 open = cam->WorldToScreenPoint({4, 0, 0.5f}, kWidth, kHeight);
  Picture day;
  for (float pitch : {90.0f, 75.0f}) {  // straight down, and a high sun off the vertical
    sun->transform().SetEulerAngles({pitch, 0.0f, 0.0f});
    // Whatever drew last (the interface, or nothing in a fresh context) may leave depth testing
    // off: the shadow map must be drawn all the same.
    glDisable(GL_DEPTH_TEST);
    day = Draw();
    if (const char* path = std::getenv("KF_SHADOW_PNG")) {  // keep the picture to look at it
      PixelImage image{kWidth, kHeight, day.rgba};
      std::string error;
      WritePng(path, image, error);
    }
    float shaded = day.At(int(under.x), int(under.y)).g, lit = day.At(int(open.x), int(open.y)).g;
    EXPECT_LT(lit, 0.95f) << "the sunlit ground saturates at " << pitch << " degrees";
    EXPECT_LT(shaded, lit * 0.8f) << "no shadow under the roof with the sun at " << pitch << " degrees";
  }

  float dayBrightness = day.MeanBrightness();
  RenderSettings::Of(engine.world()).skybox = SkyMaterial::Night();
  sun->intensity = 0.2f;
  EXPECT_LT(Draw().MeanBrightness(), dayBrightness * 0.6f);
}

// The shadow map is kept from frame to frame while nothing moves; a caster that moves, appears or
// goes away must take its shadow with it.
TEST_F(RendererTest, ShadowFollowsACasterThatMovesAppearsOrGoes) {
  Light* sun = AddSun();
  sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  Camera* cam = AddCamera({0, 8, -8}, {0, 0, 0});
  AddBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {30.0f, 1.0f, 30.0f});
  GameObject* roof = AddBox({0, 2.0f, 0}, {0.9f, 0.9f, 0.9f, 1}, {2.0f, 0.2f, 2.0f});
  const glm::vec3 left = cam->WorldToScreenPoint({-3, 0, 0}, kWidth, kHeight);
  const glm::vec3 right = cam->WorldToScreenPoint({3, 0, 0}, kWidth, kHeight);
  auto shadedAt = [&](const Picture& p, const glm::vec3& s, const glm::vec3& other) {
    return p.At(int(s.x), int(s.y)).g < p.At(int(other.x), int(other.y)).g * 0.8f;
  };
  roof->transform().SetPosition({-3, 2.0f, 0});
  Draw();
  Picture still = Draw();  // the second frame draws from the kept map
  EXPECT_TRUE(shadedAt(still, left, right));
  roof->transform().SetPosition({3, 2.0f, 0});
  Picture moved = Draw();
  EXPECT_TRUE(shadedAt(moved, right, left)) << "the shadow stayed behind";
  roof->SetActive(false);
  Picture gone = Draw();
  EXPECT_FALSE(shadedAt(gone, right, left)) << "the shadow outlived its caster";
  AddBox({-3, 2.0f, 0}, {0.9f, 0.9f, 0.9f, 1}, {2.0f, 0.2f, 2.0f});
  EXPECT_TRUE(shadedAt(Draw(), left, right)) << "a new caster threw no shadow";
}

TEST_F(RendererTest, SkyIsAGradientByDayAndStarryByNightWhereLampsLightTheGround) {
  Light* sun = AddSun(0.8f);
  Camera* cam = AddCamera({0, 2, 0}, {0, 6, 10});  // looking up at the sky
  Picture day = Draw();
  glm::vec3 high = day.At(kWidth / 2, 5), low = day.At(kWidth / 2, kHeight - 5);
  EXPECT_GT(glm::length(high - low), 0.05f) << "the sky is one flat colour: it was not drawn";

  RenderSettings::Of(engine.world()).skybox = SkyMaterial::Night();
  sun->intensity = 0.2f;
  Picture night = Draw();
  int stars = 0;
  for (int y = 0; y < kHeight / 2; ++y)
    for (int x = 0; x < kWidth; ++x) stars += night.At(x, y).r > 0.5f ? 1 : 0;
  EXPECT_GT(stars, 3);

  // A lamp brightens the ground below it.
  cam->transform().SetPosition({0, 6, -6});
  cam->transform().LookAt({0, 0, 0});
  AddBox({0, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 1}, {30.0f, 1.0f, 30.0f});
  GameObject* lampObject = engine.world().CreateObject("Lamp");
  lampObject->transform().SetPosition({-3, 1.5f, 0});
  Light* lamp = lampObject->AddComponent<Light>();
  lamp->type = LightType::Point;
  lamp->range = 4.0f;
  glm::vec3 near = cam->WorldToScreenPoint({-3, 0, 0}, kWidth, kHeight), far = cam->WorldToScreenPoint({3, 0, 0}, kWidth, kHeight);
  Picture lit = Draw();
  EXPECT_GT(lit.At(int(near.x), int(near.y)).r, lit.At(int(far.x), int(far.y)).r + 0.2f);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheirRects) {
  AddSun();
  Camera* main = AddCamera({0, 0, -6}, {0, 0, 0});
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  Camera* inset = AddCamera({0, 0, -6}, {0, 0, 0});
  inset->depth = 1;
  inset->clearFlags = CameraClear::SolidColor;
  inset->backgroundColor = {0, 1, 0, 1};
  inset->rect = {0.5f, 0.0f, 0.5f, 1.0f};
  inset->cullingMask = 0;  // draws nothing but its clear colour
  Picture both = Draw();
  EXPECT_GT(both.At(kWidth / 4, kHeight / 2).r, 0.3f);     // the main camera's box, left half
  EXPECT_GT(both.At(kWidth * 3 / 4, kHeight / 2).g, 0.9f);  // the inset's green, right half
  main->gameObject().SetActive(false);
  inset->rect = {0, 0, 1, 1};
  EXPECT_GT(Draw().At(kWidth / 4, kHeight / 2).g, 0.9f);
}

TEST_F(RendererTest, OwnMaterialRecoloursOnlyItsObject) {
  AddSun();
  AddCamera({0, 0, -8}, {0, 0, 0});
  auto shared = Material::Make({1, 1, 1, 1});
  GameObject* left = AddBox({-1.5f, 0, 0}, {1, 1, 1, 1});
  GameObject* right = AddBox({1.5f, 0, 0}, {1, 1, 1, 1});
  left->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
  right->GetComponent<MeshRenderer>()->SetSharedMaterial(shared);
  Camera* cam = engine.world().FindObjectOfType<Camera>();
  glm::vec3 l = cam->WorldToScreenPoint({-1.5f, 0, -0.5f}, kWidth, kHeight);
  glm::vec3 r = cam->WorldToScreenPoint({1.5f, 0, -0.5f}, kWidth, kHeight);
  left->GetComponent<MeshRenderer>()->material()->color = {0, 0, 1, 1};
  Picture picture = Draw();
  EXPECT_LT(picture.At(int(l.x), int(l.y)).r, 0.1f);
  EXPECT_GT(picture.At(int(r.x), int(r.y)).r, 0.3f);
}

TEST_F(RendererTest, WarmUpDrawsOnlyInItsCornerAndLeavesNothingToBuild) {
  Renderer fresh;
  ASSERT_TRUE(fresh.Init());
  RenderWarmUp warmUp(fresh);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (int step = 0; step < 1000 && warmUp.Step(kWidth, kHeight, 5.0); ++step) {
  }
  EXPECT_TRUE(warmUp.done());
  EXPECT_FALSE(fresh.PrepareNextProgram()) << "a program was left to build in the game";
  EXPECT_TRUE(ArtKit::Get().allPainted());
  const Picture picture{gl_.context->ReadPixels()};
  const glm::vec3 clear(0.2f, 0.4f, 0.6f);
  int changedInCorner = 0, changedElsewhere = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool corner = x < 4 && y >= kHeight - 4;  // the bottom left, in rows from the top
      const bool changed = glm::distance(picture.At(x, y), clear) > 0.02f;
      (corner ? changedInCorner : changedElsewhere) += changed ? 1 : 0;
    }
  EXPECT_GT(changedInCorner, 0) << "the warm-up drew nothing";
  EXPECT_EQ(changedElsewhere, 0);
  fresh.Shutdown();
}

// What the camera cannot see costs no draw: things behind it, things faded out, small props past
// their distance; far houses are drawn in their far form.
TEST_F(RendererTest, CulledFadedAndFarThingsIssueNoDraw) {
  AddCamera({0, 2, 0}, {0, 2, 10});  // no sun: only the view draws
  AddBox({0, 2, 8}, {1, 0, 0, 1});
  Draw();
  const RenderStats alone = gl_.renderer->stats();
  ASSERT_EQ(alone.instances, 1);
  for (int i = 0; i < 50; ++i) AddBox({(i % 10) - 5.0f, 2, -5.0f - i}, {0, 1, 0, 1});  // behind the camera
  GameObject* faded = AddBox({0, 2, 6}, {0, 0, 1, 0});
  faded->GetComponent<MeshRenderer>()->material()->transparent = true;
  ArtKit& kit = ArtKit::Get();
  GameObject* fence = AddMeshObject(engine.world(), "Fence", kit.FindMesh("fence"), kit.SharedMaterial(glm::vec4(1)));
  fence->transform().SetPosition({0, 0, 300});
  Draw();
  EXPECT_EQ(gl_.renderer->stats().instances, alone.instances);
  EXPECT_EQ(gl_.renderer->stats().drawCalls, alone.drawCalls);

  GameObject* house = AddMeshObject(engine.world(), "House", kit.FindMesh("house"), kit.SharedMaterial(glm::vec4(1)));
  house->transform().SetPosition({0, 0, 20});
  Draw();
  const int near = gl_.renderer->stats().triangles;
  house->transform().SetPosition({0, 0, 200});
  Draw();
  const int far = gl_.renderer->stats().triangles;
  EXPECT_LT(far - alone.triangles, (near - alone.triangles) / 2) << "the far house is drawn in full";
  EXPECT_GT(far, alone.triangles) << "the far house is not drawn at all";
}

// Still casters go into their map once; while only moving things move (and the camera), that map
// is kept and the small one of the moving casters is drawn instead, with their shadows in place.
TEST_F(RendererTest, StillShadowsAreDrawnOnceWhileMovingOnesFollow) {
  Light* sun = AddSun();
  sun->transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
  Camera* cam = AddCamera({0, 8, -8}, {0, 0, 0});
  AddBox({0, -0.5f, 0}, {0.5f, 0.5f, 0.5f, 1}, {30.0f, 1.0f, 30.0f});
  GameObject* roof = AddBox({-3, 2.0f, 0}, {0.9f, 0.9f, 0.9f, 1}, {2.0f, 0.2f, 2.0f});
  GameObject* kite = AddBox({3, 2.0f, 0}, {0.9f, 0.9f, 0.9f, 1}, {1.5f, 0.2f, 1.5f});
  Draw();
  EXPECT_EQ(gl_.renderer->stats().staticShadowDraws, 1);
  auto green = [&](const Picture& p, const glm::vec3& world) {
    const glm::vec3 s = cam->WorldToScreenPoint(world, kWidth, kHeight);
    return p.At(int(s.x), int(s.y)).g;
  };
  for (int frame = 0; frame < 6; ++frame) {
    const float z = -1.0f + 0.4f * frame;
    kite->transform().SetPosition({3, 2.0f, z});
    cam->transform().SetPosition({0.1f * frame, 8, -8});
    const Picture p = Draw();
    // Its first move takes the kite out of the still casters' map, once.
    EXPECT_EQ(gl_.renderer->stats().staticShadowDraws, frame == 0 ? 1 : 0) << "frame " << frame;
    EXPECT_EQ(gl_.renderer->stats().movingShadowDraws, 1) << "frame " << frame;
    EXPECT_LT(green(p, {3, 0, z}), green(p, {0, 0, z}) * 0.8f) << "no shadow under the moving kite, frame " << frame;
    EXPECT_LT(green(p, {-3, 0, 0}), green(p, {0, 0, 0}) * 0.8f) << "the roof's kept shadow is gone, frame " << frame;
  }
  roof->transform().SetPosition({-3, 2.5f, 0});
  Draw();
  EXPECT_EQ(gl_.renderer->stats().staticShadowDraws, 1) << "a still caster moved and its map was kept";
}

// Drawn at half the size the view still fills its rect of the target, in the same place, and
// leaves the rest of the target alone (the interface is drawn there at full size).
TEST_F(RendererTest, AScaledViewFillsItsRectInPlace) {
  AddSun();
  Camera* cam = AddCamera({0, 0, -6}, {0, 0, 0});
  AddBox({0, 0, 0}, {1, 0, 0, 1});
  const Picture full = Draw();
  gl_.renderer->SetRenderScale(0.5f);
  const Picture scaled = Draw();
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  cam->rect = {0.0f, 0.0f, 0.5f, 1.0f};
  const Picture half = Draw();
  gl_.renderer->SetRenderScale(0.0f);
  EXPECT_FLOAT_EQ(gl_.renderer->stats().renderScale, 0.5f);
  const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, -0.5f}, kWidth * 0.5f, kHeight);
  EXPECT_GT(half.At(int(centre.x), int(centre.y)).r, 0.3f) << "the box moved";
  EXPECT_GT(half.At(2, 2).b, half.At(2, 2).g) << "a corner of the view is not sky";
  EXPECT_GT(half.At(kWidth * 3 / 4, kHeight / 2).g, 0.9f) << "the view spilled out of its rect";
  EXPECT_LT(glm::distance(full.At(2, kHeight - 3), scaled.At(2, kHeight - 3)), 0.05f) << "the sky changed colour";
  EXPECT_GT(scaled.At(kWidth / 2, kHeight / 2).r, 0.3f) << "the box moved";
  // Frames that run long make the next ones smaller.
  for (int i = 0; i < 30; ++i) gl_.renderer->FrameFinished(40.0);
  EXPECT_LT(gl_.renderer->renderScale(), 1.0f);
  for (int i = 0; i < 120; ++i) gl_.renderer->FrameFinished(1.0);
  EXPECT_FLOAT_EQ(gl_.renderer->renderScale(), 1.0f);
}

TEST_F(RendererTest, ArtKitTexturesHaveUiIds) {
  EXPECT_NE(gl_.renderer->TextureId("coin"), 0u);
  EXPECT_EQ(gl_.renderer->TextureId("coin"), gl_.renderer->TextureId("coin"));
  EXPECT_NE(gl_.renderer->TextureId("kite12"), gl_.renderer->TextureId("avatar3"));
  EXPECT_EQ(gl_.renderer->TextureId("nothing by this name"), 0u);
}

}  // namespace
}  // namespace kf
