// The player character: walking where the camera faces, standing on slopes and steps, the orbit
// camera kept out of walls and the ground, the behaviour registry's rules and walking to a place
// with a script.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "engine/animation/Animator.h"
#include "engine/character/CharacterBehaviour.h"
#include "engine/character/CharacterController.h"
#include "engine/character/OrbitCamera.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/WalkingCharacter.h"
#include "scenes/CharacterYard.h"
#include "scenes/PlayerCharacterBuilder.h"

namespace kf {
namespace {

float GroundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// A lawn with the player standing on it; pieces of scenery are added by the tests.
class CharacterTest : public test::GameTest {
 protected:
  CharacterTest() { Slab("Lawn", {0, -0.5f, 0}, {200, 1, 200}); }

  GameObject* Slab(const std::string& name, glm::vec3 center, glm::vec3 size, glm::vec3 angles = glm::vec3(0)) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(center);
    o->transform().SetEulerAngles(angles);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  PlayerCharacter& Player(glm::vec3 at = glm::vec3(0), float heading = 0.0f,
                          const CharacterControllerFactory& make = nullptr) {
    PlayerCharacterValues values;
    values.position = at;
    values.heading = heading;
    player = BuildPlayerCharacter(world(), values, make);
    Frames(2);
    return player;
  }
  void Hold(float h, float v, double seconds) {
    Input::SetAxisSource("Horizontal", "script", h);
    Input::SetAxisSource("Vertical", "script", v);
    Seconds(seconds);
    Input::SetAxisSource("Horizontal", "script", 0);
    Input::SetAxisSource("Vertical", "script", 0);
  }
  glm::vec3 Feet() const { return player.character->transform().position(); }

  PlayerCharacter player;
};

TEST_F(CharacterTest, StandsStillOnFlatGround) {
  Player({0, 0, 0});
  Seconds(2);
  EXPECT_NEAR(Feet().y, 0.0f, 0.02f);
  EXPECT_LT(GroundDistance(Feet(), {0, 0, 0}), 0.01f);
  EXPECT_TRUE(player.controller->IsGrounded());
}

TEST_F(CharacterTest, WalksWhereTheCameraFacesAndTurnsThatWay) {
  Player();
  // The camera's heading and the axes held; the way it should go as a compass heading in degrees
  // (0 = +z, 90 = +x).
  struct Case {
    float cameraYaw, h, v, expectedHeading;
  } cases[] = {
      {0, 0, 1, 0},     {0, 1, 0, 90},     {0, -1, 0, -90},   {0, 0, -1, 180},
      {90, 0, 1, 90},   {90, 1, 0, 180},   {180, 0, 1, 180},  {180, -1, 0, 90},
      {-135, 0, 1, -135}, {-135, 1, 1, -90}, {30, 0.3f, 0, 120}, {30, 0, 0.3f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.cameraYaw << ", axes " << c.h << " " << c.v);
    player.orbit->SetAngles(c.cameraYaw, 10);
    Frames(1);
    const glm::vec3 from = Feet();
    Hold(c.h, c.v, 1.0);
    const glm::vec3 moved = Feet() - from;
    const glm::vec3 expected(std::sin(glm::radians(c.expectedHeading)), 0, std::cos(glm::radians(c.expectedHeading)));
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0, moved.z)), expected), 0.995f);
    const float push = std::min(1.0f, glm::length(glm::vec2(c.h, c.v)));
    const float speed = push < 1.0f ? player.controller->walkSpeed * push / player.controller->walkDeflection
                                    : player.controller->runSpeed;
    EXPECT_NEAR(GroundDistance(moved, glm::vec3(0)), speed, speed * 0.1f) << "about a second at its speed";
    EXPECT_NEAR(Feet().y, 0.0f, 0.02f) << "on the ground all the way";
    EXPECT_GT(glm::dot(player.character->transform().forward(), expected), 0.99f) << "facing the way it went";
  }
}

/// Where the ground under `p` is along a straight down ray, or -inf.
float GroundHeightAt(World& world, glm::vec3 p, const Rigidbody* skip) {
  RaycastHit hit;
  if (!world.System<Physics>().CastSphere(p + glm::vec3(0, 5, 0), 0.01f, {0, -1, 0}, 20, hit, Physics::kAllLayers, false, skip))
    return -INFINITY;
  return hit.point.y;
}

TEST_F(CharacterTest, KeepsItsFeetOnSlopesAndStepsAndClimbsOnlyLowOnes) {
  enum Kind { kSlope, kSteps, kLedge };
  struct Case {
    Kind kind;
    float size;  // the slope's degrees, a step's rise, the ledge's height
    float top;   // where the feet should end, walking toward +z
  } cases[] = {
      {kSlope, 20, 3.42f},  // 10 m of slope
      {kSlope, 35, 5.74f},
      {kSlope, 60, 0.0f},    // too steep to stand on: it stays at the foot
      {kSteps, 0.2f, 0.8f},  // four steps
      {kSteps, 0.3f, 1.2f},
      {kLedge, 0.45f, 0.0f},  // higher than a step: a wall to walk into
      {kLedge, 0.6f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.size);
    std::vector<GameObject*> pieces;
    if (c.kind == kSlope) {
      // The slope's top face rises from the lawn at z = 2; a landing 20 m long at its top.
      const glm::quat tilt = EulerToQuat({-c.size, 0, 0});
      pieces.push_back(Slab("Ramp", glm::vec3(0, 0, 2) + tilt * glm::vec3(0, -0.5f, 5), {4, 1, 10}, {-c.size, 0, 0}));
      pieces.push_back(Slab("Landing", glm::vec3(0, 0, 2) + tilt * glm::vec3(0, 0, 10) + glm::vec3(0, -0.5f, 10), {4, 1, 20}));
    } else if (c.kind == kSteps) {
      for (int i = 0; i < 4; ++i)
        pieces.push_back(Slab("Step", {0, c.size * (i + 1) * 0.5f, 2.3f + 0.6f * i}, {4, c.size * (i + 1), 0.6f}));
      pieces.push_back(Slab("Landing", {0, c.size * 2, 14.4f}, {4, c.size * 4, 20}));
    } else {
      pieces.push_back(Slab("Ledge", {0, c.size * 0.5f, 12}, {4, c.size, 20}));
    }
    Player({0, 0, 0});
    float worst = 0;  // the farthest the feet got from the ground while standing on it
    Input::SetAxisSource("Vertical", "script", 1);
    for (int frame = 0; frame < 60 * 5 && Feet().z < 14; ++frame) {
      Frames(1);
      if (player.controller->IsGrounded())
        worst = std::max(worst, std::abs(Feet().y - GroundHeightAt(world(), Feet(), player.controller->body())));
    }
    Input::SetAxisSource("Vertical", "script", 0);
    if (c.kind == kSlope && c.top == 0.0f) {
      EXPECT_LT(Feet().y, 0.5f);
      EXPECT_LT(Feet().z, 3.0f);
    } else if (c.kind == kLedge) {
      EXPECT_NEAR(Feet().y, 0.0f, 0.05f) << "pressed against the edge, at most nudged up";
      EXPECT_LT(Feet().z, 2.0f - player.controller->capsule()->radius + 0.05f) << "stopped by the ledge";
    } else {
      EXPECT_GE(Feet().z, 14.0f);
      EXPECT_NEAR(Feet().y, c.top, 0.03f);
      EXPECT_LT(worst, c.kind == kSlope ? 0.06f : c.size + 0.02f) << "the feet keep to the ground";
      // Left standing halfway up, it stays there.
      player.character->transform().SetPosition({0, GroundHeightAt(world(), {0, 0, 5}, nullptr), 5});
      Seconds(0.5);
      const glm::vec3 settled = Feet();
      Seconds(3);
      EXPECT_LT(glm::length(Feet() - settled), 0.01f) << "it does not slide";
      EXPECT_TRUE(player.controller->IsGrounded());
    }
    for (GameObject* piece : pieces) world().Destroy(piece);
    world().Destroy(player.character);
    world().Destroy(player.camera);
    Frames(1);
  }
}

}  // namespace
}  // namespace kf
