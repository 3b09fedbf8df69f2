// Swept spheres: what a camera or a character's feet see along a path, with the ray cast's rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

class SweepTest : public ::testing::Test {
 protected:
  SweepTest() {
    Box("Step", {0, 0.15f, 2.3f}, {4, 0.3f, 0.6f});  // a step whose near edge runs along z = 2 at y = 0.3
    engine.AdvanceFrame(Time::kFixedStep);
  }
  GameObject* Box(const std::string& name, glm::vec3 at, glm::vec3 size) {
    GameObject* o = engine.world().CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  Physics& physics() { return engine.world().System<Physics>(); }

  Engine engine;
};

TEST_F(SweepTest, ASphereMeetsAnEdgeItsSidePassesNotOnlyWhatItsCentreCrosses) {
  // A sphere of radius 0.35 dropped beside the step's edge: its centre line misses the step, its
  // side does not. Where it touches follows from the geometry: the centre stops sqrt(r² - x²)
  // above the edge, x being its distance from the edge across.
  const float r = 0.35f;
  for (float x : {0.05f, 0.15f, 0.25f, 0.34f}) {
    SCOPED_TRACE(x);
    RaycastHit hit;
    ASSERT_TRUE(physics().CastSphere({0, 1.0f, 2.0f - x}, r, {0, -1, 0}, 2.0f, hit));
    EXPECT_EQ(hit.gameObject->name, "Step");
    EXPECT_NEAR(hit.distance, 1.0f - 0.3f - std::sqrt(r * r - x * x), 0.02f);
    EXPECT_NEAR(hit.point.z, 2.0f, 0.02f);
  }
  RaycastHit hit;
  EXPECT_FALSE(physics().CastSphere({0, 1.0f, 2.0f - r - 0.05f}, r, {0, -1, 0}, 2.0f, hit)) << "passes beside it";
}

TEST_F(SweepTest, PassesThroughTheIgnoredBodyAndWhatItStartsIn) {
  GameObject* walker = Box("Walker", {0, 1.0f, 0}, {0.6f, 2.0f, 0.6f});
  auto* body = walker->AddComponent<Rigidbody>();
  body->isKinematic = true;
  Box("Wall", {0, 1.0f, -3.0f}, {4, 2, 0.4f});
  engine.AdvanceFrame(Time::kFixedStep);
  RaycastHit hit;
  // From the walker's middle backwards: its own box is passed, the wall behind is met.
  ASSERT_TRUE(physics().CastSphere({0, 1.5f, 0}, 0.2f, {0, 0, -1}, 10.0f, hit, Physics::kAllLayers, false, body));
  EXPECT_EQ(hit.gameObject->name, "Wall");
  EXPECT_NEAR(hit.distance, 3.0f - 0.2f - 0.2f, 0.02f);
  // Without the exception a sphere starting inside the walker meets it at once.
  ASSERT_TRUE(physics().CastSphere({0, 1.5f, 0}, 0.2f, {0, 0, -1}, 10.0f, hit));
  EXPECT_EQ(hit.gameObject->name, "Walker");
  EXPECT_NEAR(hit.distance, 0.0f, 0.01f);
}

}  // namespace
}  // namespace kf
