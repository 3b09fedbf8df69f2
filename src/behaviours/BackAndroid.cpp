/*
 * Polls the back key each frame and tests for the quit name first; that branch returns early, so
 * "Quit" never reaches LoadScene as a scene name.
 */
#include "behaviours/BackAndroid.h"

#include "engine/input/Input.h"
#include "engine/os/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {

void BackAndroid::Update() {
  if (!Input::BackPressed()) return;
  if (ParentLeveleName == kQuit) {
    Log::Info("back key: quitting");
    Device::Quit();
    return;
  }
  Log::Info(Str("back key: loading ", ParentLeveleName));
  world().LoadScene(ParentLeveleName);
}

}  // namespace kf
