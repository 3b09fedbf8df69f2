#include "kite/KiteViewFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Time.h"

namespace kf {
namespace {
constexpr float kHeadHeight = 1.7f;
/// The head stays just inside the bottom edge, while the view eases after a moving kite.
constexpr float kHeadMargin = 0.9f;

/// How far back along `ahead` a view aimed at the origin must stand for `offset` to lie inside a
/// picture whose half-height is `tanHalf` at unit distance (the narrower side on a wide screen).
float DistanceToShow(const glm::vec3& offset, const glm::vec3& ahead, float tanHalf) {
  const float along = glm::dot(offset, ahead);
  const float across = glm::length(offset - ahead * along);
  return tanHalf > 1e-4f ? across / tanHalf - along : 0.0f;
}
}  // namespace

void KiteViewFraming::OnEnable() {
  placed_ = false;
  Frame(1.0f);
}

void KiteViewFraming::LateUpdate() {
  // Real time, so the view settles in the pause and game-over screens as well.
  Frame(1.0f - std::exp(-easing * Time::unscaledDeltaTime()));
}

void KiteViewFraming::Frame(float blend) {
  if (!character) return;
  const Transform& body = character->transform();
  const glm::vec3 baseFrom = body.TransformPoint(from);
  const glm::vec3 baseAt = body.TransformPoint(at);
  glm::vec3 back = baseFrom - baseAt;
  float wantedDistance = glm::length(back);
  back = wantedDistance > 1e-4f ? back / wantedDistance : glm::vec3(0.0f, 0.0f, -1.0f);
  glm::vec3 wantedAim = baseAt;
  if (kite) {
    const glm::vec3 head = body.position() + glm::vec3(0.0f, kHeadHeight, 0.0f);
    wantedAim = glm::mix(head, kite->transform().position(), towardsKite);
    // The kite well inside the picture; the character may stand at its bottom edge, so a long line
    // does not send the view back into the hedges.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    wantedDistance = std::max(wantedDistance, DistanceToShow(kite->transform().position() - wantedAim, -back, tanHalf * margin));
    wantedDistance = std::max(wantedDistance, DistanceToShow(head - wantedAim, -back, tanHalf * kHeadMargin));
  }
  if (!placed_) {
    aim_ = wantedAim;
    distance_ = wantedDistance;
    placed_ = true;
  } else {
    aim_ = glm::mix(aim_, wantedAim, blend);
    distance_ = glm::mix(distance_, wantedDistance, blend);
  }
  transform().SetPosition(aim_ + back * distance_);
  transform().LookAt(aim_);
}

}  // namespace kf
