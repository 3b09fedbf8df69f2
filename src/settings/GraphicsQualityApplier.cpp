/*
 * Switches the scene's lights, cameras and render scale between two settings. It can do so
 * repeatedly because shadows and culling masks are worked out from values recorded when a light or
 * camera was first met, not from the current ones.
 */
#include "settings/GraphicsQualityApplier.h"

#include <algorithm>

#include "engine/graphics/GraphicsOptions.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "settings/GameOptions.h"

namespace kf {

void GraphicsQualityApplier::MarkFarScenery(GameObject& root) {
  root.layer = kFarSceneryLayer;
  for (Transform* child : root.transform().children()) MarkFarScenery(child->gameObject());
}

void GraphicsQualityApplier::Start() { Apply(); }

void GraphicsQualityApplier::Apply() {
  const bool high = GameOptions::Quality() == GraphicsQuality::High;
  GraphicsOptions::SetRenderScale(high ? 0.0f : kLowRenderScale);
  for (Light* light : world().FindObjectsOfType<Light>(true)) {
    auto known = std::find_if(lights_.begin(), lights_.end(), [light](const LightAsBuilt& l) { return l.light == light; });
    // Recorded before the write below. Read afresh after a low pass, shadows would be false and
    // high could not bring them back.
    if (known == lights_.end()) known = lights_.insert(lights_.end(), {light, light->shadows});
    light->shadows = known->shadows && high;
  }
  const uint32_t farBit = 1u << kFarSceneryLayer;
  for (Camera* camera : world().FindObjectsOfType<Camera>(true)) {
    auto known =
        std::find_if(cameras_.begin(), cameras_.end(), [camera](const CameraAsBuilt& c) { return c.camera == camera; });
    if (known == cameras_.end()) known = cameras_.insert(cameras_.end(), {camera, camera->cullingMask});
    // At low only bit 12 is cleared: a mask of 0xFFFFFFFF becomes 0xFFFFEFFF.
    camera->cullingMask = high ? known->cullingMask : known->cullingMask & ~farBit;
  }
  Log::Info(Str("graphics quality ", high ? "high" : "low"));
}

}  // namespace kf
