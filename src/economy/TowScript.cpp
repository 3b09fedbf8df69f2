#include "economy/TowScript.h"

#include <algorithm>

#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
}  // namespace

void TowScript::LateUpdate() {
  GameObject* vehicle = tractor.get();
  GameObject* hitch = towPoint.get();
  const float dt = Time::deltaTime();
  if (!vehicle || !hitch || dt <= 0.0f) return;
  Transform& trailer = transform();
  const Transform& pulling = vehicle->transform();
  const Transform& point = hitch->transform();

  const float share = std::clamp(towSpeed * dt, 0.0f, 1.0f);
  trailer.SetPosition(Lerp(trailer.position(), point.position(), share));

  if (glm::dot(point.forward(), trailer.forward()) > 1.0f - alignmentThreshold) return;
  const float step = turnSpeed * dt;
  // Toward the vehicle: a full step each frame, whichever way closes the angle.
  const glm::vec3 toVehicle = ProjectOnPlane(pulling.position() - trailer.position(), kUp);
  const float offVehicle = SignedAngle(toVehicle, ProjectOnPlane(trailer.forward(), kUp), kUp);
  trailer.Rotate(kUp, offVehicle < step ? step : -step);
  // And with the vehicle's own turn away from the hitch's heading.
  const float turned = SignedAngle(point.forward(), pulling.forward(), kUp);
  trailer.Rotate(kUp, std::clamp(turned, -step, step));
}

}  // namespace kf
