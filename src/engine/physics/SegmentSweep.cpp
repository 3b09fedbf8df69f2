#include "engine/physics/SegmentSweep.h"

#include <algorithm>

namespace kf {
namespace {

// The smallest stride as a fraction of the step; it bounds the work of one pair.
constexpr int kMostStrides = 1024;

glm::vec3 Between(const glm::vec3& from, const glm::vec3& to, float t) { return from + (to - from) * t; }

float FasterEnd(const Segment& from, const Segment& to) {
  return std::max(glm::length(to.a - from.a), glm::length(to.b - from.b));
}

}  // namespace

void ClosestPoints(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2,
                   glm::vec3& onFirst, glm::vec3& onSecond) {
  constexpr float kPoint = 1e-12f;  // a segment shorter than this (squared) is a point
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kPoint && e <= kPoint) {
    // both points
  } else if (a <= kPoint) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kPoint) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;  // 0 for parallel segments: any s will do
      s = denominator > 0.0f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onFirst = p1 + d1 * s;
  onSecond = p2 + d2 * t;
}

bool SegmentsMeet(const Segment& fromA, const Segment& toA, const Segment& fromB, const Segment& toB,
                  glm::vec3& where) {
  const float reach = std::min(fromA.radius, toA.radius) + std::min(fromB.radius, toB.radius);
  const float bound = FasterEnd(fromA, toA) + FasterEnd(fromB, toB);
  const float slack = bound / kMostStrides;
  float t = 0.0f;
  for (int stride = 0; stride <= kMostStrides + 1; ++stride) {
    glm::vec3 onA, onB;
    ClosestPoints(Between(fromA.a, toA.a, t), Between(fromA.b, toA.b, t), Between(fromB.a, toB.a, t),
                  Between(fromB.b, toB.b, t), onA, onB);
    const float distance = glm::length(onA - onB);
    if (distance <= reach + slack) {
      where = 0.5f * (onA + onB);
      return true;
    }
    if (bound <= 0.0f) return false;
    // Until then the gap cannot have closed, even with both segments racing toward each other.
    t += (distance - reach) / bound;
    if (t > 1.0f) return false;
  }
  return false;
}

}  // namespace kf
