#include "behaviours/ProfileUpdater.h"

#include <string>

#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "core/SetScore.h"

namespace kf {
namespace {
void Show(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}
}  // namespace

void ProfileUpdater::OnEnable() {
  const PlayerData& record = PlayerDataManager::Record();
  Show(TotalKiteCutTxt, std::to_string(record.TotalKiteCut));
  Show(UnlockedManagersTxt, std::to_string(record.UnlockedManagers));
  Show(UnlockedFactoriesTxt, std::to_string(record.UnlockedFactories));
  // The menu's wallet formats the balance; a scene without one formats it the same way here.
  SetScore* wallet = SetScore::instance.get();
  Show(NetWorthTxt, wallet ? wallet->ScoreShow(record.Score) : AbbreviateNumber(record.Score));
}

}  // namespace kf
