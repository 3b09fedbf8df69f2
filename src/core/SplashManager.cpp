#include "core/SplashManager.h"

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace kf {

void SplashManager::Start() {
  // The splash can be reached from a paused screen (the result panel loads build index 0); its
  // six seconds are game time, so it would wait for ever.
  Time::setTimeScale(1.0f);
  // The in-game timed reward counts per run of the game; the next save of any screen writes this.
  PlayerData& record = PlayerDataManager::Record();
  record.FifteenMinRewardCollected = 0;
  record.TwintyMinRewardCollected = 0;
  StartRoutine(5.0f, [this] { StartRoutine(1.0f, [this] { world().LoadScene(kMenuScene); }); });
}

}  // namespace kf
