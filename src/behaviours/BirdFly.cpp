/*
 * Scales the turn by frame time: at speed 30, one full circle takes 12 seconds.
 */
#include "behaviours/BirdFly.h"

#include "engine/scene/Time.h"

namespace kf {

void BirdFly::Update() {
  if (!RopePoint) return;
  transform().RotateAround(RopePoint->transform().position(), -transform().up(), speed * Time::deltaTime());
}

}  // namespace kf
