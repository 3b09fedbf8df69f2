/*
 * Each frame aims at the target, if one is set, and works out the sky angle from total time
 * instead of adding to it: at speed 2, 30 seconds give 60 degrees.
 */
#include "behaviours/FollowPlayer.h"

#include "engine/graphics/Graphics.h"
#include "engine/scene/Time.h"

namespace kf {

void FollowPlayer::Update() {
  if (Target) transform().LookAt(Target->transform().position());
  if (const SkyMaterialPtr& sky = RenderSettings::Of(world()).skybox)
    sky->SetFloat("_Rotation", static_cast<float>(Time::time()) * SkyRotateSpeed);
}

}  // namespace kf
