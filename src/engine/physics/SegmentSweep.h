#pragma once
// The swept test of thin moving segments (internal to the physics library). Kite lines are boxes a
// few centimetres thin that code re-lays every step; at a fast swoop a line moves many times its
// own width in one step, so two lines can pass through each other between steps without ever
// overlapping at a step. This test finds such a crossing.
#include <glm/glm.hpp>

namespace kf {

/// A thin box reduced to its centre line and a radius: the capsule around the line lies inside the
/// box, so a meeting of two such capsules is a meeting of the boxes.
struct Segment {
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.0f;
  bool operator==(const Segment&) const = default;
};

/// Two segments whose ends move in straight lines from `fromA` to `toA` and from `fromB` to `toB`
/// over one step. True when they come within the sum of their radii at some moment of the step;
/// `where` is then the middle of their closest points at that moment.
///
/// Conservative advancement: no point of either segment moves faster than its faster end, so the
/// distance between them changes by at most the sum of those two speeds. Each stride jumps ahead by
/// the time the distance needs to close at that rate, so no moment of contact is ever skipped;
/// a crossing of the centre lines is always found. The stride never drops below 1/1024 of the step,
/// so a pair that slides past within a hair's breadth of touching (under 1/1024 of the distance
/// the ends moved) may count as touching.
bool SegmentsMeet(const Segment& fromA, const Segment& toA, const Segment& fromB, const Segment& toB,
                  glm::vec3& where);

/// The closest points of two segments (ends included).
void ClosestPoints(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                   glm::vec3& onFirst, glm::vec3& onSecond);

}  // namespace kf
