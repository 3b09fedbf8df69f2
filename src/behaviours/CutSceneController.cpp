/*
 * Both the timer and a direct PlayGame call end in the same scene load. The clock is set running
 * first because the routine's wait counts game time.
 */
#include "behaviours/CutSceneController.h"

#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace kf {

void CutSceneController::Start() {
  Time::setTimeScale(1.0f);
  StartRoutine(kLengthSeconds, [this] { PlayGame(); });
}

void CutSceneController::PlayGame() {
  if (LoadingObj) LoadingObj->SetActive(true);
  world().LoadScene(kMenuBuildIndex);
}

}  // namespace kf
