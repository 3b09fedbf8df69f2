/*
 * Each frame optionally glides to the offset point, then turns from the position just reached;
 * velocity carries the glide from one frame to the next.
 */
#include "behaviours/FollowTargetCamera.h"

#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {

void FollowTargetCamera::Awake() { myPlacement = &transform(); }

void FollowTargetCamera::Update() {
  if (!TargetObject || !Enabled || !myPlacement) return;
  const Transform& target = TargetObject->transform();
  const float dt = Time::deltaTime();
  if (isMoveCamera)
    myPlacement->SetPosition(
        SmoothDamp(myPlacement->position(), target.TransformPoint(Offset), velocity, MoveSmoothTime, dt));
  if (RotationSpeed > 0.0f) {
    const glm::quat look = LookRotationOr(target.position() - myPlacement->position(), myPlacement->rotation());
    // Closes a share of the remaining turn: 0.02 s at speed 6 gives 12% of it, so the turn slows
    // as it nears the target.
    myPlacement->SetRotation(Slerp(myPlacement->rotation(), look, dt * RotationSpeed));
  }
}

}  // namespace kf
