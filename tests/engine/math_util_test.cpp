// The steering helpers: a table of plain values, then directions, rotations and the damped approach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/MathUtil.h"
#include "engine/scene/Transform.h"

namespace kf {
namespace {

const glm::vec3 kUp(0, 1, 0), kRight(1, 0, 0), kForward(0, 0, 1);

// A positive angle turns forward towards right: Yaw(90) * kForward is kRight.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

TEST(MathUtilTest, NumbersAndAngles) {
  struct Case {
    const char* what;
    float got, want;
  };
  // MoveTowardsAngle does not wrap its result: from 350 towards 20 the short way is +30, so a step
  // of 15 gives 365, while a step of 45 covers the gap and returns the target as it was given, 20
  // and not 380. The falling range works out as (12.5 - 20) / (10 - 20) = 0.75. The tiny angle is
  // about 0.0057 degrees, well above the tolerance; an arccosine of the float dot product, which
  // rounds to 1 there, would give 0 and fail.
  const Case cases[] = {
      {"lerp clamps above 1", Lerp(2, 4, 1.5f), 4},
      {"lerp clamps below 0", Lerp(2, 4, -1), 2},
      {"unclamped lerp runs on", LerpUnclamped(2, 4, 1.5f), 5},
      {"inverse lerp", InverseLerp(10, 20, 12.5f), 0.25f},
      {"inverse lerp of an empty range", InverseLerp(3, 3, 5), 0},
      {"inverse lerp of a falling range", InverseLerp(20, 10, 12.5f), 0.75f},
      {"move towards steps", MoveTowards(1, 5, 1.5f), 2.5f},
      {"move towards never passes", MoveTowards(1, 2, 5), 2},
      {"move towards downwards", MoveTowards(1, -5, 2), -1},
      {"move towards with a negative step stays", MoveTowards(1, 5, -2), 1},
      {"delta angle wraps forward", DeltaAngle(350, 10), 20},
      {"delta angle wraps back", DeltaAngle(10, 350), -20},
      {"delta angle across several turns", DeltaAngle(0, 725), 5},
      {"move towards angle goes the short way", MoveTowardsAngle(350, 20, 15), 365},
      {"move towards angle lands on the target", MoveTowardsAngle(350, 20, 45), 20},
      {"angle of opposite directions", Angle(kRight, -kRight), 180},
      {"angle with a zero vector", Angle(glm::vec3(0), kRight), 0},
      {"tiny angle keeps its size", Angle(kForward, glm::vec3(0.0001f, 0, 1)), glm::degrees(0.0001f)},
      // The bank of a kite heading right of where it should go: cross(target, heading) points down.
      {"signed angle, turning right about up", SignedAngle(kForward, kRight, kUp), 90},
      {"signed angle, turning left about up", SignedAngle(kRight, kForward, kUp), -90},
      {"signed angle ignores the axis length", SignedAngle(kForward, kRight, 5.0f * kUp), 90},
      {"angle between rotations", Angle(Yaw(10), Yaw(-30)), 40},
      {"angle between rotations the short way", Angle(Yaw(170), Yaw(-170)), 20},
  };
  // EXPECT lets the loop go on after a failure, so one run reports each wrong row by its text.
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(MathUtilTest, DirectionsAndEquality) {
  struct Case {
    const char* what;
    glm::vec3 got, want;
  };
  const glm::vec3 a(1, 2, 3);
  // RotateTowards takes a limit in degrees and then a limit on the change of length: turning 90
  // degrees towards a vector of length 3 with a length step of 1 ends at length 2. The plane's
  // normal has length 2 on purpose, as the projection must not depend on it.
  const Case cases[] = {
      {"move towards a point", MoveTowards(glm::vec3(0), glm::vec3(10, 0, 0), 4), glm::vec3(4, 0, 0)},
      {"move towards stops on the point", MoveTowards(a, a + glm::vec3(0, 0, 1), 4), a + glm::vec3(0, 0, 1)},
      {"clamp magnitude", ClampMagnitude(glm::vec3(3, 4, 0), 2.5f), glm::vec3(1.5f, 2, 0)},
      {"clamp magnitude leaves short ones", ClampMagnitude(glm::vec3(0.3f, 0.4f, 0), 2.5f), glm::vec3(0.3f, 0.4f, 0)},
      {"project on the ground", ProjectOnPlane(glm::vec3(3, 7, -2), 2.0f * kUp), glm::vec3(3, 0, -2)},
      {"rotate a direction by a step", RotateTowards(kForward, kRight, 45, 0),
       glm::vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f))},
      {"rotate a direction and grow it", RotateTowards(kForward, 3.0f * kRight, 90, 1), 2.0f * kRight},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(glm::length(c.got - c.want), 0.0f, 1e-5f) << c.what;
  }
  // Opposite vectors have a zero cross product and so no axis of their own. Which side the turn
  // takes is left open; it must only be a full 90 degrees and keep the length.
  const glm::vec3 sideways = RotateTowards(kForward, -kForward, 90, 0);
  EXPECT_NEAR(glm::dot(sideways, kForward), 0.0f, 1e-5f) << "an opposite target still gets a turn";
  EXPECT_NEAR(glm::length(sideways), 1.0f, 1e-5f);
  EXPECT_TRUE(ApproximatelyEqual(a, a + glm::vec3(0, 0.9f * kSamePointDistance, 0)));
  EXPECT_FALSE(ApproximatelyEqual(a, a + glm::vec3(0, 1.5f * kSamePointDistance, 0)));
  // Floats near a million are 0.0625 apart, so a difference of 0.5 is only eight steps there.
  EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f)) << "relative at large values";
  EXPECT_FALSE(Approximately(1.0f, 1.0001f));
  EXPECT_TRUE(Approximately(0.0f, 1e-7f)) << "absolute near zero";
}

TEST(MathUtilTest, RotationsTurnByBoundedStepsAndKeepTheirHeadingWithoutATarget) {
  const glm::quat start = Yaw(0), goal = Yaw(100);
  glm::quat q = start;
  int steps = 0;
  // The loop ends only if the last, shorter step brings the angle to exactly 0. The cap of 100
  // keeps a turn that never lands from hanging the test.
  while (Angle(q, goal) > 0 && steps < 100) {
    const glm::quat next = RotateTowards(q, goal, 30);
    EXPECT_LE(Angle(q, next), 30.0f + 1e-3f);
    q = next;
    ++steps;
  }
  EXPECT_EQ(steps, 4) << "30 + 30 + 30 + 10";
  // From 170 to -170 is 20 degrees through 180, so a step of 5 gives 175 and the halfway point is
  // 180.
  EXPECT_NEAR(Angle(RotateTowards(Yaw(170), Yaw(-170), 5), Yaw(175)), 0.0f, 1e-3f) << "the short way round";
  EXPECT_NEAR(Angle(Slerp(Yaw(170), Yaw(-170), 0.5f), Yaw(180)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(Nlerp(Yaw(0), Yaw(90), 0.5f), Yaw(45)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(Nlerp(Yaw(0), Yaw(90), 7), Yaw(90)), 0.0f, 1e-3f) << "t is clamped";

  const glm::quat heading = Yaw(63);
  // A vector too short to hold a direction must return the fallback unchanged, hence the exact
  // comparison.
  EXPECT_EQ(LookRotationOr(glm::vec3(0), heading), heading);
  EXPECT_EQ(LookRotationOr(glm::vec3(0, 1e-8f, 0), heading), heading);
  const glm::quat look = LookRotationOr(kRight, heading);
  // Forward alone would leave the roll free; checking up as well pins the whole rotation.
  EXPECT_NEAR(glm::length(look * kForward - kRight), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(look * kUp - kUp), 0.0f, 1e-5f);
}

// The camera's follow and other eased moves: about the same path at 30 and at 120 frames a second,
// no overshoot, the speed limit holds.
TEST(MathUtilTest, SmoothDampSettlesWithoutOvershootAtAnyFrameRate) {
  // Eases from 0 towards 10 for one second. SmoothDamp carries its state between calls in `v`, so
  // each run starts with a fresh one; `fastest` returns the greatest average speed of a single
  // step.
  auto run = [](float dt, float maxSpeed, float& fastest) {
    float x = 0, v = 0;
    fastest = 0;
    // The small slack stops a rounded sum just below 1 from adding an extra step.
    for (float t = 0; t < 1.0f - 1e-4f; t += dt) {
      const float next = SmoothDamp(x, 10, v, 0.3f, dt, maxSpeed);
      EXPECT_LE(next, 10.0f);
      fastest = std::max(fastest, (next - x) / dt);
      x = next;
    }
    return x;
  };
  float fastest = 0;
  // A limit of 1e9 is as good as none, which leaves the frame rate as the only difference between
  // these two runs.
  const float slow = run(1.0f / 30, 1e9f, fastest);
  const float quick = run(1.0f / 120, 1e9f, fastest);
  EXPECT_GT(slow, 9.0f) << "most of the way after a bit more than three smooth times";
  EXPECT_NEAR(slow, quick, 0.1f);
  run(1.0f / 60, 5, fastest);
  EXPECT_LE(fastest, 5.0f + 1e-3f);

  glm::vec3 velocity(0);
  glm::vec3 p(0);
  const glm::vec3 target(4, 0, 3);
  // Ten seconds of frames, over thirty smooth times, to cover a distance of 5.
  for (int i = 0; i < 600; ++i) p = SmoothDamp(p, target, velocity, 0.3f, 1.0f / 60);
  EXPECT_NEAR(glm::length(p - target), 0.0f, 1e-4f);
  EXPECT_EQ(SmoothDamp(p, target, velocity, 0.3f, 0), p) << "no time, no move";
}

}  // namespace
}  // namespace kf
