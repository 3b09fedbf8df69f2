// The game-side rendering data: own material copies, cameras' projections, the registry.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/graphics/Graphics.h"

namespace kf {
namespace {

// Asking a renderer for material() detaches it from the shared one: the first call makes a copy
// and later calls return the same pointer, so a colour written through it reaches A alone. B is
// read through sharedMaterial(), since material() would give B a copy of its own.
TEST(GraphicsMaterial, RendererOwnCopyLeavesOthersAlone) {
  Engine engine;
  World& world = engine.world();
  auto shared = Material::Make({1, 1, 1, 1});
  GameObject* a = AddMeshObject(world, "A", nullptr, shared);
  GameObject* b = AddMeshObject(world, "B", nullptr, shared);
  Material* own = a->GetComponent<MeshRenderer>()->material();
  own->SetColor("_Color", {0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_EQ(a->GetComponent<MeshRenderer>()->material(), own);  // the copy is made once
  EXPECT_EQ(shared->color, glm::vec4(1.0f));
  EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
  EXPECT_FLOAT_EQ(own->GetColor("_Color").a, 0.5f);
}

TEST(GraphicsSky, RotationProperty) {
  auto sky = SkyMaterial::Night();
  sky->SetFloat("_Rotation", 42.0f);
  EXPECT_FLOAT_EQ(sky->rotation, 42.0f);
  EXPECT_EQ(sky->kind, SkyKind::Night);
}

// The camera keeps its default place and rotation, so the axis ahead must land in the middle of a
// 1280 by 720 screen, at (640, 360), with the depth in z.
TEST(GraphicsCamera, ScreenPointsFollowTheAxes) {
  Engine engine;
  World& world = engine.world();
  GameObject* o = world.CreateObject("Cam");
  auto* cam = o->AddComponent<Camera>();
  // Looking along +z: +x is right, +y is up (screen y grows downwards).
  glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 10}, 1280, 720);
  EXPECT_NEAR(ahead.x, 640.0f, 0.5f);
  EXPECT_NEAR(ahead.y, 360.0f, 0.5f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({2, 0, 10}, 1280, 720).x, 700.0f);
  EXPECT_LT(cam->WorldToScreenPoint({0, 2, 10}, 1280, 720).y, 300.0f);
  glm::vec3 origin, direction;
  cam->ScreenPointToRay({640, 360}, 1280, 720, origin, direction);
  EXPECT_NEAR(direction.z, 1.0f, 1e-4f);
  // Round trip through an off-centre pixel: a point 25 along its ray must project back to within
  // half a pixel.
  cam->ScreenPointToRay({1000, 200}, 1280, 720, origin, direction);
  glm::vec3 back = cam->WorldToScreenPoint(origin + direction * 25.0f, 1280, 720);
  EXPECT_NEAR(back.x, 1000.0f, 0.5f);
  EXPECT_NEAR(back.y, 200.0f, 0.5f);
}

TEST(GraphicsRegistry, FollowsActiveEnabledAndDestroyed) {
  Engine engine;
  World& world = engine.world();
  GameObject* a = AddMeshObject(world, "A", nullptr, nullptr);
  GameObject* b = AddMeshObject(world, "B", nullptr, nullptr);
  GameObject* cam = world.CreateObject("Main");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  GraphicsSystem& g = world.System<GraphicsSystem>();
  EXPECT_EQ(g.renderers().size(), 2u);
  a->SetActive(false);
  EXPECT_EQ(g.renderers().size(), 1u);
  b->GetComponent<MeshRenderer>()->SetEnabled(false);
  EXPECT_TRUE(g.renderers().empty());
  // A is switched on again before it is destroyed, so the empty list afterwards is owed to Destroy
  // and not to A being inactive. B stays disabled throughout.
  a->SetActive(true);
  world.Destroy(a);
  engine.AdvanceFrame(1 / 60.0f);
  EXPECT_TRUE(g.renderers().empty());
  EXPECT_EQ(Camera::Main(world), cam->GetComponent<Camera>());
  cam->SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(GraphicsSettings, SceneLoadResetsTheSky) {
  Engine engine;
  World& world = engine.world();
  world.RegisterScene("Night", 0, [](World& w) { RenderSettings::Of(w).skybox = SkyMaterial::Night(); });
  // This scene sets no sky, so the gradient seen after loading it can only come from the load
  // itself.
  world.RegisterScene("Plain", 1, [](World&) {});
  world.LoadSceneNow("Night");
  EXPECT_EQ(RenderSettings::Of(world).skybox->kind, SkyKind::Night);
  world.LoadSceneNow("Plain");
  EXPECT_EQ(RenderSettings::Of(world).skybox->kind, SkyKind::Gradient);
}

}  // namespace
}  // namespace kf
