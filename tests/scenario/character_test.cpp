// The player character: walking where the camera faces, standing on slopes and steps, the orbit
// camera kept out of walls and the ground, the behaviour registry's rules and walking to a place
// with a script.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "app/ScriptWalk.h"
#include "engine/animation/Animator.h"
#include "engine/character/CharacterBehaviour.h"
#include "engine/character/CharacterController.h"
#include "engine/character/OrbitCamera.h"
#include "engine/graphics/Graphics.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/WalkingCharacter.h"
#include "scenes/CharacterYard.h"
#include "scenes/PlayerCharacterBuilder.h"

namespace kf {
namespace {

// Height is left out: from (0, 5, 0) to (3, 0, 4) is 5. Passing a displacement with a zero vector
// gives that displacement's length on the ground.
float GroundDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// A lawn with the player standing on it; pieces of scenery are added by the tests.
class CharacterTest : public test::GameTest {
 protected:
  // The lawn is 1 m thick and centred at y = -0.5, so its top lies at y = 0. The tests rely on
  // that when they compare the height of the feet with 0.
  CharacterTest() { Slab("Lawn", {0, -0.5f, 0}, {200, 1, 200}); }

  // `center` is the middle of the box, not its top: a 1 m thick slab whose top should be at 5 m
  // goes in at 4.5. The size is set on the collider, and the angles turn the box about its centre.
  GameObject* Slab(const std::string& name, glm::vec3 center, glm::vec3 size, glm::vec3 angles = glm::vec3(0)) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(center);
    o->transform().SetEulerAngles(angles);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // Builds the character and its camera, keeps them in `player` and runs two frames, so both have
  // been updated before the test looks at them. A second call overwrites `player` without
  // destroying the earlier pair; tests that build one in each round of a loop destroy the old
  // character and camera themselves.
  PlayerCharacter& Player(glm::vec3 at = glm::vec3(0), float heading = 0.0f,
                          const CharacterControllerFactory& make = nullptr) {
    PlayerCharacterValues values;
    values.position = at;
    values.heading = heading;
    player = BuildPlayerCharacter(world(), values, make);
    Frames(2);
    return player;
  }
  // The axes keep their value until they are set again, so both are put back to 0 at the end;
  // otherwise the push would go on through whatever the test simulates next.
  void Hold(float h, float v, double seconds) {
    Input::SetAxisSource("Horizontal", "script", h);
    Input::SetAxisSource("Vertical", "script", v);
    Seconds(seconds);
    Input::SetAxisSource("Horizontal", "script", 0);
    Input::SetAxisSource("Vertical", "script", 0);
  }
  // The character's transform sits at its soles, so standing on the lawn means a y of about 0.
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

TEST_F(CharacterTest, AFallThroughAGapInTheGroundEndsWhereItLastStood) {
  Slab("Ledge", {0, 4.5f, 0}, {4, 1, 4});  // its top at 5 m, with no lawn under the far side
  // The lawn comes from the fixture's constructor and has to go here, or it would catch the fall.
  // The frame after it lets the removal take effect before the player is built.
  world().Destroy(world().Find("Lawn"));
  Frames(1);
  Player({0, 5, 0});
  player.controller->fallLimit = 20;
  Hold(0, 1, 1.0);  // off the ledge's edge and down
  // Proves that the character really left the ledge; without this, never having walked off would
  // also pass the checks below.
  EXPECT_FALSE(player.controller->IsGrounded());
  Seconds(3);
  EXPECT_TRUE(Log::Contains("\"Player\" fell out of the world"));
  EXPECT_GT(Feet().y, 4.9f) << "back on the ledge";
  // The ledge reaches 2 m from its centre, so 2.5 allows half a metre around the edge for the spot
  // where it last stood.
  EXPECT_LT(GroundDistance(Feet(), {0, 0, 0}), 2.5f) << "at its edge, where it stepped off";
}

TEST_F(CharacterTest, WalksWhereTheCameraFacesAndTurnsThatWay) {
  Player();
  // The camera's heading and the axes held; the way it should go as a compass heading in degrees
  // (0 = +z, 90 = +x).
  struct Case {
    // The expected heading is the camera's yaw plus the direction of the stick: yaw 90 with h = 1
    // gives 90 + 90 = 180, and yaw -135 with both axes at 1 gives -135 + 45 = -90.
    float cameraYaw, h, v, expectedHeading;
  } cases[] = {
      {0, 0, 1, 0},     {0, 1, 0, 90},     {0, -1, 0, -90},   {0, 0, -1, 180},
      {90, 0, 1, 90},   {90, 1, 0, 180},   {180, 0, 1, 180},  {180, -1, 0, 90},
      {-135, 0, 1, -135}, {-135, 1, 1, -90}, {30, 0.3f, 0, 120}, {30, 0, 0.3f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera " << c.cameraYaw << ", axes " << c.h << " " << c.v);
    player.orbit->SetAngles(c.cameraYaw, 10);
    // One frame lets the camera take up its new angles before the walk, which is steered by them,
    // begins.
    Frames(1);
    // The character is not put back between cases; each walk starts where the last one ended, so
    // only the displacement is judged.
    const glm::vec3 from = Feet();
    Hold(c.h, c.v, 1.0);
    const glm::vec3 moved = Feet() - from;
    // With 0 degrees along +z, the sine gives x and the cosine gives z: 90 degrees becomes (1, 0,
    // 0).
    const glm::vec3 expected(std::sin(glm::radians(c.expectedHeading)), 0, std::cos(glm::radians(c.expectedHeading)));
    // A dot product of 0.995 allows about 5.7 degrees between the path and the expected heading.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(moved.x, 0, moved.z)), expected), 0.995f);
    // Both axes at 1 have a length of 1.41, which is capped at 1, so a diagonal push is expected
    // to be no faster than a straight one.
    const float push = std::min(1.0f, glm::length(glm::vec2(c.h, c.v)));
    // Below a full push the expected speed grows in proportion to it and equals `walkSpeed` at
    // `walkDeflection`. The table's only partial push is 0.3; a full push runs.
    const float speed = push < 1.0f ? player.controller->walkSpeed * push / player.controller->walkDeflection
                                    : player.controller->runSpeed;
    // The walk lasts one second, so the metres covered can be compared directly with the speed;
    // the 10% leaves room for getting up to it.
    EXPECT_NEAR(GroundDistance(moved, glm::vec3(0)), speed, speed * 0.1f) << "about a second at its speed";
    EXPECT_NEAR(Feet().y, 0.0f, 0.02f) << "on the ground all the way";
    EXPECT_GT(glm::dot(player.character->transform().forward(), expected), 0.99f) << "facing the way it went";
  }
}

/// Where the ground under `p` is along a straight down ray, or -inf.
float GroundHeightAt(World& world, glm::vec3 p, const Rigidbody* skip) {
  RaycastHit hit;
  // The cast starts 5 m above `p` and is 20 m long, so it finds ground down to 15 m below it, but
  // also takes anything hanging less than 5 m overhead for ground. `skip` keeps it from stopping
  // on the character's own body.
  if (!world.System<Physics>().CastSphere(p + glm::vec3(0, 5, 0), 0.01f, {0, -1, 0}, 20, hit, Physics::kAllLayers, false, skip))
    return -INFINITY;
  return hit.point.y;
}

TEST_F(CharacterTest, KeepsItsFeetOnSlopesAndStepsAndClimbsOnlyLowOnes) {
  enum Kind { kSlope, kSteps, kLedge };
  struct Case {
    Kind kind;
    float size;  // the slope's degrees, a step's rise, the ledge's height
    // For a slope this is its length times the sine of its angle, 10 * sin(20°) = 3.42; for steps
    // it is four rises, 4 * 0.2 = 0.8. A slope with a top of 0 is checked as one that cannot be
    // climbed.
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
      // The offset runs from the lower edge of the top face to the box's centre and is turned with
      // the slope, so that edge stays at y = 0, z = 2 whatever the angle.
      pieces.push_back(Slab("Ramp", glm::vec3(0, 0, 2) + tilt * glm::vec3(0, -0.5f, 5), {4, 1, 10}, {-c.size, 0, 0}));
      // Starts exactly where the slope ends, its top level with the slope's upper edge: at 20
      // degrees that is z = 11.4 and y = 3.42.
      pieces.push_back(Slab("Landing", glm::vec3(0, 0, 2) + tilt * glm::vec3(0, 0, 10) + glm::vec3(0, -0.5f, 10), {4, 1, 20}));
    } else if (c.kind == kSteps) {
      // Each step is a box standing on the lawn, one rise taller than the one before. They are 0.6
      // m deep and 0.6 m apart, so they join without gaps from z = 2 to z = 4.4, where the landing
      // begins.
      for (int i = 0; i < 4; ++i)
        pieces.push_back(Slab("Step", {0, c.size * (i + 1) * 0.5f, 2.3f + 0.6f * i}, {4, c.size * (i + 1), 0.6f}));
      pieces.push_back(Slab("Landing", {0, c.size * 2, 14.4f}, {4, c.size * 4, 20}));
    } else {
      pieces.push_back(Slab("Ledge", {0, c.size * 0.5f, 12}, {4, c.size, 20}));
    }
    Player({0, 0, 0});
    float worst = 0;  // the farthest the feet got from the ground while standing on it
    Input::SetAxisSource("Vertical", "script", 1);
    // Stops after five seconds or on reaching z = 14, which lies on the landing of every piece
    // that can be climbed. Where the way is blocked, the character pushes for the whole time.
    for (int frame = 0; frame < 60 * 5 && Feet().z < 14; ++frame) {
      Frames(1);
      // Moments in the air are not measured. If it claimed to be grounded with nothing beneath it,
      // the height of -inf would make `worst` infinite and fail the check below.
      if (player.controller->IsGrounded())
        worst = std::max(worst, std::abs(Feet().y - GroundHeightAt(world(), Feet(), player.controller->body())));
    }
    Input::SetAxisSource("Vertical", "script", 0);
    if (c.kind == kSlope && c.top == 0.0f) {
      EXPECT_LT(Feet().y, 0.5f);
      EXPECT_LT(Feet().z, 3.0f);
    } else if (c.kind == kLedge) {
      EXPECT_NEAR(Feet().y, 0.0f, 0.05f) << "pressed against the edge, at most nudged up";
      // The ledge's face is at z = 2, and the middle of the capsule can come no nearer to it than
      // its radius.
      EXPECT_LT(Feet().z, 2.0f - player.controller->capsule()->radius + 0.05f) << "stopped by the ledge";
    } else {
      EXPECT_GE(Feet().z, 14.0f);
      EXPECT_NEAR(Feet().y, c.top, 0.03f);
      // On steps the gap may be as large as one rise, because the cast looks at a single point
      // under the feet while the capsule can still rest on the edge beside it. A slope has no such
      // jumps, so 6 cm is enough there.
      EXPECT_LT(worst, c.kind == kSlope ? 0.06f : c.size + 0.02f) << "the feet keep to the ground";
      // Left standing halfway up, it stays there.
      player.character->transform().SetPosition({0, GroundHeightAt(world(), {0, 0, 5}, nullptr), 5});
      Seconds(0.5);
      // Half a second has passed since it was placed by hand, so settling onto the surface does
      // not count as sliding.
      const glm::vec3 settled = Feet();
      Seconds(3);
      EXPECT_LT(glm::length(Feet() - settled), 0.01f) << "it does not slide";
      EXPECT_TRUE(player.controller->IsGrounded());
    }
    // Scenery, character and camera all go before the next case, and the frame afterwards
    // completes the removal; otherwise the next character would start among the old pieces.
    for (GameObject* piece : pieces) world().Destroy(piece);
    world().Destroy(player.character);
    world().Destroy(player.camera);
    Frames(1);
  }
}

/// How far `p` lies outside an upright box (0 inside it).
float OutsideBox(glm::vec3 p, glm::vec3 center, glm::vec3 size) {
  // On each axis only the part beyond the half size counts. For a wall centred at z = -1.2 and 0.4
  // thick, a point level with its middle at z = -0.5 is 0.7 - 0.2 = 0.5 m outside. The axes are
  // not turned, so this does not suit tilted slabs.
  const glm::vec3 d = glm::max(glm::abs(p - center) - size * 0.5f, glm::vec3(0));
  return glm::length(d);
}

TEST_F(CharacterTest, TheCameraStaysOutOfWallsAndAboveTheGroundAllAroundTheCharacter) {
  // A corner of two walls close behind and to the left of the character, and a low roof ahead.
  struct Piece {
    glm::vec3 center, size;
  } pieces[] = {{{0, 1.5f, -1.2f}, {8, 3, 0.4f}}, {{-1.0f, 1.5f, 2}, {0.4f, 3, 8}}, {{2, 2.6f, 2.5f}, {3, 0.3f, 3}}};
  // The wall behind has its near face at z = -1, the one to the left at x = -0.8, and the roof's
  // underside is at 2.45 m.
  for (const Piece& p : pieces) Slab("Wall", p.center, p.size);
  Player();
  const float radius = player.orbit->collisionRadius;
  for (float pitch : {player.orbit->minVerticalAngle, 0.0f, 20.0f, player.orbit->maxVerticalAngle}) {
    for (float yaw = 0; yaw < 360; yaw += 30) {
      SCOPED_TRACE(testing::Message() << "yaw " << yaw << ", pitch " << pitch);
      player.orbit->SetAngles(yaw, pitch);
      Frames(2);
      const glm::vec3 camera = player.camera->transform().position();
      // The camera counts as a ball of `collisionRadius`, so its centre must keep that far from
      // each surface, less 2 cm of tolerance.
      for (const Piece& p : pieces) ASSERT_GE(OutsideBox(camera, p.center, p.size), radius - 0.02f);
      ASSERT_GE(camera.y, radius - 0.02f) << "above the ground";
      // Nothing between the character's head and the camera.
      RaycastHit hit;
      // Uses only the height of the pivot offset, so the line of sight starts straight above the
      // feet.
      const glm::vec3 head = Feet() + glm::vec3(0, player.orbit->pivotOffset.y, 0);
      ASSERT_FALSE(world().System<Physics>().CastRay(head, camera - head, glm::length(camera - head), hit,
                                                     Physics::kAllLayers, false))
          << "hidden behind " << hit.gameObject->name;
    }
  }
}

bool Shown(GameObject* character) {
  // One disabled renderer is enough to count the character as hidden.
  for (MeshRenderer* r : character->GetComponentsInChildren<MeshRenderer>())
    if (!r->enabled()) return false;
  return true;
}

TEST_F(CharacterTest, TheCameraIsPulledInFrontOfAWallAndEasesBackOutWhenItIsGone) {
  struct Case {
    float wallBehind;  // the wall's near face, metres behind the character
    bool shown;        // a camera squeezed into the character's body does not show it from inside
  } cases[] = {{1.8f, true}, {0.35f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wallBehind);
    // The wall is 0.4 m thick, so its centre goes 0.2 m beyond the wanted face: for 1.8 it fills z
    // from -2.2 to -1.8.
    GameObject* wall = Slab("Wall", {0, 1.5f, -c.wallBehind - 0.2f}, {8, 3, 0.4f});
    Player();
    Frames(2);
    const glm::vec3 pulled = player.camera->transform().position();
    EXPECT_GT(pulled.z, -c.wallBehind + player.orbit->collisionRadius - 0.02f) << "in front of the wall";
    EXPECT_LT(pulled.z, -c.wallBehind + player.orbit->collisionRadius + 0.3f) << "as far back as the wall allows";
    EXPECT_EQ(Shown(player.character), c.shown);
    world().Destroy(wall);
    Frames(1);
    const float full = glm::length(player.orbit->camOffset);
    const float justAfter = glm::distance(player.camera->transform().position(), player.orbit->pivot());
    // One frame after the wall is gone the camera must still be at least half a metre short of its
    // full distance; a second and a half later it has to be back to within a centimetre.
    EXPECT_LT(justAfter, full - 0.5f) << "it eases out, it does not jump";
    Seconds(1.5);
    EXPECT_NEAR(glm::distance(player.camera->transform().position(), player.orbit->pivot()), full, 0.01f);
    EXPECT_TRUE(Shown(player.character));
    world().Destroy(player.character);
    world().Destroy(player.camera);
    Frames(1);
  }
}

TEST_F(CharacterTest, DraggingTheViewOrbitsWithinTheTiltLimits) {
  Player({0, 0, 0}, 30);
  EXPECT_FLOAT_EQ(player.orbit->yaw(), 30) << "starts behind the character";
  Input::AddViewDrag({0.5f, 0});  // half a screen height to the right
  Frames(1);
  // A drag is measured in screen heights, so the sensitivity is the degrees turned for a drag of
  // one whole height.
  EXPECT_NEAR(player.orbit->yaw(), 30 + 0.5f * player.orbit->horizontalSensitivity, 1e-3f);
  const glm::vec3 forward = player.camera->transform().forward();
  // Takes the heading from the camera's real direction instead of the stored yaw. The result lies
  // between -180 and 180, so the comparison needs a yaw within that range.
  const float heading = glm::degrees(std::atan2(forward.x, forward.z));
  EXPECT_NEAR(heading, player.orbit->yaw(), 0.5f) << "the view turned right with the drag";
  Input::AddViewDrag({0, 5});  // far down: looking down on the character, up to the limit
  Frames(1);
  EXPECT_FLOAT_EQ(player.orbit->pitch(), player.orbit->maxVerticalAngle);
  Input::AddViewDrag({0, -10});
  Frames(1);
  EXPECT_FLOAT_EQ(player.orbit->pitch(), player.orbit->minVerticalAngle);
  Frames(1);
  EXPECT_FLOAT_EQ(player.orbit->pitch(), player.orbit->minVerticalAngle) << "a drag lasts one frame";
}

TEST_F(CharacterTest, TheCameraEasesToCustomOffsetsAndBackToItsOwn) {
  Player();
  OrbitCamera& orbit = *player.orbit;
  // These are copies, not references, so they still hold the original offsets when the test
  // compares with them later.
  const glm::vec3 ownCam = orbit.camOffset, ownPivot = orbit.pivotOffset;
  orbit.customOffset = true;
  orbit.targetCamOffset = {0, 1, -8};
  orbit.targetPivotOffset = {0, 3, 0};
  Seconds(2);
  // With yaw and pitch at 0 the offsets simply add up: the pivot's 3 m and the camera's 1 m give a
  // height of 4, and z is -8.
  orbit.SetAngles(0, 0);
  Frames(1);
  EXPECT_NEAR(player.camera->transform().position().z, -8, 0.05f);
  EXPECT_NEAR(player.camera->transform().position().y, 4, 0.05f);
  EXPECT_EQ(orbit.camOffset, ownCam) << "the defaults are kept";
  orbit.customOffset = false;
  Seconds(2);
  // Switching the custom offset off sets the targets back to the camera's own offsets, so the
  // caller need not restore them.
  EXPECT_EQ(orbit.targetCamOffset, ownCam);
  EXPECT_EQ(orbit.targetPivotOffset, ownPivot);
  EXPECT_NEAR(player.camera->transform().position().z, ownCam.z, 0.05f);
}

/// A behaviour that counts its steps and the overrides it was told of.
class Recorder : public CharacterBehaviour {
 public:
  int steps = 0, overridden = 0;
  float tilt = 0;  // a camera tilt limit it sets while it moves the character, as a flight view does
  void Awake() override { SubscribeToController(); }
  void StepWhileCurrent(float) override {
    ++steps;
    // Writes straight to the camera and never restores the old limit; that is left to the code
    // that takes the character back. A tilt of 0 leaves the camera alone.
    if (tilt > 0) controller()->orbitCamera()->maxVerticalAngle = tilt;
  }
  void OnOverridden() override { ++overridden; }
};

class RegistryTest : public CharacterTest {
 protected:
  RegistryTest() {
    Player();
    a = player.character->AddComponent<Recorder>();
    b = player.character->AddComponent<Recorder>();
    // Has to be read before a test registers A or B: with neither registered, the behaviour that
    // moves the character is the default walking one.
    walking = player.controller->behaviours().Moving();
  }
  CharacterBehaviour* Named(const std::string& who) { return who == "A" ? a : who == "B" ? b : walking; }
  std::string NameOf(const CharacterBehaviour* behaviour) {
    return behaviour == a ? "A" : behaviour == b ? "B" : behaviour == walking ? "walk" : "none";
  }
  // Advances by exactly one fixed step, so the behaviour in charge adds one to its count for each
  // call.
  void Step() { engine.AdvanceFrame(Time::kFixedStep); }

  Recorder* a = nullptr;
  Recorder* b = nullptr;
  CharacterBehaviour* walking = nullptr;
};

TEST_F(RegistryTest, OneBehaviourMovesTheCharacterByTheRegistrationOverrideAndLockRules) {
  struct Op {
    const char* what;
    const char* who;
    bool ok;
    const char* moving;  // the behaviour whose step runs afterwards
    bool overriding;
    const char* why;
  } ops[] = {
      {"register", "A", true, "A", false, ""},
      {"register", "B", false, "A", false, "another behaviour is current"},
      {"override", "B", true, "B", true, ""},
      {"lock", "A", false, "B", true, "it does not move the character"},
      {"revoke", "B", true, "A", false, ""},
      {"lock", "A", true, "A", false, ""},
      {"override", "B", false, "A", false, "another behaviour holds the lock"},
      {"unregister", "A", true, "walk", false, ""},  // its lock goes with it
      {"register", "B", true, "B", false, ""},
      {"override", "A", true, "A", true, ""},
      {"unregister", "B", true, "A", true, ""},  // the override stays in force
      {"revoke", "A", true, "walk", false, ""},
      {"lock", "walk", true, "walk", false, ""},
      {"register", "A", false, "walk", false, "another behaviour holds the lock"},
      {"release", "walk", true, "walk", false, ""},
      {"register", "A", true, "A", false, ""},
  };
  // The operations share one registry and each row starts from the state left by the row before,
  // so adding, removing or moving a row changes what the later ones should expect.
  BehaviourRegistry& registry = player.controller->behaviours();
  for (const Op& op : ops) {
    SCOPED_TRACE(testing::Message() << op.what << " " << op.who);
    // Without this, the reason logged for an earlier refusal could satisfy the check of a later
    // one.
    Log::Clear();
    const int code = Named(op.who)->behaviourCode();
    const std::string what = op.what;
    // Unregistering, revoking and releasing report no result here, so their rows must expect true.
    bool ok = true;
    if (what == "register") ok = registry.Register(code);
    if (what == "unregister") registry.Unregister(code);
    if (what == "override") ok = registry.Override(code);
    if (what == "revoke") registry.RevokeOverride(code);
    if (what == "lock") ok = registry.LockTemporarily(code);
    if (what == "release") registry.ReleaseTemporaryLock(code);
    EXPECT_EQ(ok, op.ok);
    if (!op.ok) {
      EXPECT_TRUE(Log::Contains(op.why)) << "refusals say why";
    }
    EXPECT_EQ(NameOf(registry.Moving()), op.moving);
    EXPECT_EQ(registry.IsOverriding(), op.overriding);
    // The counts are compared as differences over one step, which shows that only the behaviour in
    // charge ran; when walking moves the character, neither recorder may count.
    const int stepsA = a->steps, stepsB = b->steps;
    Step();
    EXPECT_EQ(a->steps - stepsA, std::string(op.moving) == "A" ? 1 : 0);
    EXPECT_EQ(b->steps - stepsB, std::string(op.moving) == "B" ? 1 : 0);
  }
  // B's second attempt to override A is refused because of A's lock, and a refused override must
  // not be reported to the behaviour it was aimed at.
  EXPECT_EQ(a->overridden, 1) << "told once, when B began to override it";
  EXPECT_EQ(b->overridden, 1) << "and B when A overrode it";
  EXPECT_TRUE(registry.IsCurrent(a->behaviourCode()));
  EXPECT_FALSE(registry.IsTemporarilyLocked(walking->behaviourCode()));
}

TEST_F(RegistryTest, AGoneBehaviourGivesTheCharacterBackAndItsCameraLimitIsUndone) {
  BehaviourRegistry& registry = player.controller->behaviours();
  const float ownTilt = player.orbit->maxVerticalAngle;
  a->tilt = 60;
  ASSERT_TRUE(registry.Register(a->behaviourCode()));
  // The lock is taken so that the registration of B at the end would be refused if the lock
  // outlived its owner.
  ASSERT_TRUE(registry.LockTemporarily(a->behaviourCode()));
  Step();
  EXPECT_EQ(player.orbit->maxVerticalAngle, 60);
  world().Destroy(a);
  Step();  // gone at the end of this frame
  Step();
  EXPECT_EQ(registry.Moving(), walking);
  EXPECT_EQ(player.orbit->maxVerticalAngle, ownTilt);
  EXPECT_TRUE(registry.Register(b->behaviourCode())) << "the gone behaviour's lock is gone with it";
}

/// The game's hooks, added to the controller as a game does: they see this frame's input.
class HookedController : public CharacterController {
 public:
  std::vector<float> seen;

 protected:
  // Adds one entry a frame, so the list shows both the values and the frame in which each arrived.
  void AfterInput() override { seen.push_back(horizontal()); }
};

TEST_F(CharacterTest, TheGamesHooksRunAfterTheInputStepOfTheSameFrame) {
  HookedController* hooked = nullptr;
  // The factory keeps the pointer as well as returning it, so the next check can tell that the
  // builder used this controller and did not make its own.
  Player({0, 0, 0}, 0, [&](GameObject& o) { return hooked = o.AddComponent<HookedController>(); });
  ASSERT_EQ(player.controller, hooked);
  // Building the player has already run two frames, and their entries would come before the ones
  // wanted.
  hooked->seen.clear();
  for (float h : {0.5f, -1.0f, 0.0f}) {
    Input::SetAxisSource("Horizontal", "script", h);
    Frames(1);
  }
  // A hook that ran before the input step would be one frame late and see 0, 0.5, -1 instead.
  EXPECT_EQ(hooked->seen, (std::vector<float>{0.5f, -1.0f, 0.0f}));
}

TEST_F(CharacterTest, TheLegsWalkAndRunWithTheSpeedAndRestStandingStill) {
  Player();
  Animator* legs = player.controller->animator();
  EXPECT_TRUE(legs->GetCurrentState().IsName("Idle"));
  Input::SetAxisSource("Vertical", "script", 0.3f);
  // Each change of push gets half a second, time for the animator to move into the new state
  // before it is read.
  Seconds(0.5);
  EXPECT_TRUE(legs->GetCurrentState().IsName("Walk"));
  Input::SetAxisSource("Vertical", "script", 1);
  Seconds(0.5);
  EXPECT_TRUE(legs->GetCurrentState().IsName("Run"));
  Input::SetAxisSource("Vertical", "script", 0);
  Seconds(0.5);
  EXPECT_TRUE(legs->GetCurrentState().IsName("Idle"));
  EXPECT_FALSE(Log::Contains("unknown parameter")) << "the controller feeds only what the animator has";
}

/// The yard the game's character tries out walking in, with its navigation mesh.
class YardTest : public test::GameTest {
 protected:
  YardTest() {
    BuildCharacterYard(world(), yard);
    // The navigation mesh is made from the yard, so the yard has to be built first. The frames
    // after it let the controller register its character, which is read last.
    world().System<Navigation>().Rebuild();
    Frames(2);
    character = world().System<WalkingCharacter>().character();
  }
  /// Runs a script headless; the character's feet every frame go to `trail`.
  int Run(const std::string& text, std::string& message) {
    // Returns the script's exit code, or -1 if the text does not load or the script is still
    // running after 3600 frames. The script steps before each frame, so its input acts in that
    // frame. Positions are added to `trail`, which is not cleared here.
    ScriptRunner script;
    if (!script.LoadText(text, "t")) return -1;
    for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 60 * 60; ++frame) {
      engine.AdvanceFrame(Engine::kHeadlessFrame);
      trail.push_back(character->transform().position());
    }
    message = script.message();
    return script.status() == ScriptStatus::Running ? -1 : script.exitCode();
  }

  CharacterYardValues yard;
  GameObject* character = nullptr;
  std::vector<glm::vec3> trail;
};

TEST_F(YardTest, WalkToTakesTheCharacterAroundTheHouseWhicheverWayTheCameraFaces) {
  ASSERT_NE(character, nullptr) << "the controller registered the character";
  auto* orbit = world().FindObjectOfType<OrbitCamera>();
  for (float yaw : {0.0f, 100.0f, -150.0f}) {
    SCOPED_TRACE(yaw);
    // Walking is relative to the camera, so the script has to turn its route into different axis
    // values for each yaw.
    orbit->SetAngles(yaw, 10);
    std::string message;
    ASSERT_EQ(Run("teleport Start\nwalk-to Well\n", message), 0) << message;
    EXPECT_LE(GroundDistance(character->transform().position(), yard.well), ScriptWalk::kReach + 0.05f);
    // A point is inside only if it is within the limits on both axes, a rectangle of 7 by 6 m
    // around the house's centre; passing 4 m to its side is fine at any z.
    for (const glm::vec3& p : trail)
      ASSERT_FALSE(std::abs(p.x - yard.house.x) < 3.5f && std::abs(p.z - yard.house.z) < 3.0f)
          << "walked into the house at " << p.x << ", " << p.z;
    for (const glm::vec3& p : trail) ASSERT_NEAR(p.y, 0.0f, 0.05f) << "on the lawn all the way";
    // Each run is judged by its own positions, so those of the previous yaw have to go.
    trail.clear();
  }
}

}  // namespace
}  // namespace kf
