/*
 * Changes the profile's balance and mirrors it in TotalScore and a label. A grant updates the
 * record first, then saves it, then writes the label. LateUpdate rewrites the label from the
 * record, so changes made elsewhere show up too.
 */
#include "core/SetScore.h"

#include "core/CoinMath.h"
#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "engine/scene/World.h"

namespace kf {

InstanceRef<SetScore> SetScore::instance;

void SetScore::Start() { instance = this; }

void SetScore::LateUpdate() { UpdateCoins(); }

std::string SetScore::ScoreShow(int) {
  TotalScore = PlayerDataManager::Record().Score;
  return AbbreviateNumber(TotalScore);
}

void SetScore::UpdateCoins() {
  TotalScore = PlayerDataManager::Record().Score;
  if (bestScoreLabel) bestScoreLabel->text = ScoreShow(TotalScore);
}

void SetScore::GiveCoins(int coins) {
  PlayerData& record = PlayerDataManager::Record();
  record.Score = SaturatingAdd(record.Score, coins);
  TotalScore = record.Score;
  PlayerDataManager::SaveData();
  if (bestScoreLabel) bestScoreLabel->text = AbbreviateNumber(TotalScore);
}

void SetScore::AddCoins() {
  PlayerData& record = PlayerDataManager::Record();
  // A balance of 2147483600 stops at 2147483647 here instead of wrapping to a negative number.
  record.Score = SaturatingAdd(record.Score, 500);
  TotalScore = record.Score;
  PlayerDataManager::SaveData();
  if (bestScoreLabel) bestScoreLabel->text = std::to_string(TotalScore);
  // Runs last, so listeners find the new balance already in the record.
  for (auto& listener : coinsAddedListeners) listener();
}

}  // namespace kf
