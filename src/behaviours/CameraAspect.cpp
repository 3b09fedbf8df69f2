/*
 * Start overwrites whatever time scale was left behind with 1; each LateUpdate then polls the back
 * key.
 */
#include "behaviours/CameraAspect.h"

#include "engine/input/Input.h"
#include "engine/os/Device.h"
#include "engine/scene/Time.h"

namespace kf {

void CameraAspect::Start() { Time::setTimeScale(1.0f); }

void CameraAspect::LateUpdate() {
  if (Input::BackPressed()) Device::Quit();
}

}  // namespace kf
