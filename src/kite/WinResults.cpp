/*
 * Fills the result panel once, when the component starts: avatar and name come from the saved
 * profile, the outcome from the two scores the gameplay manager holds at that moment. Without a
 * manager nothing is filled in. The two buttons leave by loading a scene.
 */
#include "kite/WinResults.h"

#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void WinResults::Start() {
  if (!manager) {
    Log::Warning("WinResults: no gameplay manager; the result is not shown");
    return;
  }
  ShowAvatar();
  if (PlayerName) PlayerName->text = PlayerDataManager::Record().PlayerName;
  ShowOutcome();
}

void WinResults::ShowAvatar() {
  const std::vector<std::string>& avatars = manager->AvatarSprite;
  if (!playerImg || avatars.empty()) return;
  const int chosen = PlayerDataManager::Record().PlayerAvatar;
  size_t index = static_cast<size_t>(chosen);
  // The sign is tested on the int, because -1 cast to size_t would be a huge index.
  if (chosen < 0 || index >= avatars.size()) {
    Log::Warning(Str("WinResults: PlayerAvatar ", chosen, " is not one of the ", avatars.size(),
                     " avatars; the first one is shown"));
    index = 0;
  }
  playerImg->sprite = avatars[index];
}

void WinResults::ShowOutcome() {
  // The player's side of the comparison is TargetEnemy. The three tests exclude one another: 3
  // against 2 shows PlayerWinImg alone, 2 against 2 MatchTieText alone.
  const int player = manager->TargetEnemy;
  const int opponent = manager->OpScore;
  Show(PlayerWinImg, player > opponent);
  Show(OpponenWinImg, player < opponent);
  Show(MatchTieText, player == opponent);
}

void WinResults::ReMatch() { world().LoadScene(world().activeSceneIndex()); }

void WinResults::MainMenu() { world().LoadScene(kSplashBuildIndex); }

}  // namespace kf
