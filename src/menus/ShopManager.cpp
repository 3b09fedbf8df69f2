/*
 * Trades gems for spins or coins in the player's profile. Each purchase goes through Exchange,
 * which checks the balance, changes the record, saves it and then updates the counts on screen. An
 * offer's unused reward is 0, so one path serves both kinds.
 */
#include "menus/ShopManager.h"

#include <cstdint>

#include "core/PlayerDataManager.h"
#include "core/SetScore.h"
#include "engine/scene/Log.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanels.h"

namespace kf {

namespace {
/// Adds like the 32-bit counter it is, wrapping instead of overflowing undefined.
int Plus(int value, int amount) { return static_cast<int>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount)); }
}  // namespace

void ShopManager::OnEnable() { RefreshGems(); }

void ShopManager::BuyCoinsWithGem(int index) {
  if (index < 0 || index >= static_cast<int>(kCoinOffers.size())) return;
  Exchange(kCoinOffers[static_cast<size_t>(index)]);
}

void ShopManager::Exchange(const Offer& offer) {
  PlayerData& record = PlayerDataManager::Record();
  // Returning here leaves the record unchanged and keeps the subtraction below from going
  // negative.
  if (record.Gems < offer.gems) {
    ShowPanel(NotEnoughGemsPanel, true);
    return;
  }
  record.Gems -= offer.gems;
  record.Spin = Plus(record.Spin, offer.spins);
  record.Score = Plus(record.Score, offer.coins);
  // One save after all three changes stores price and reward together.
  PlayerDataManager::SaveData();
  Log::Info(Str("ShopManager: ", offer.gems, " gems for ", offer.spins, " spins and ", offer.coins, " coins"));
  RefreshGems();
  if (wallet) wallet->UpdateCoins();
}

void ShopManager::RefreshGems() {
  if (MenuScript) MenuScript->RefreshGems();
  if (gemsText) gemsText->text = std::to_string(PlayerDataManager::Record().Gems);
}

}  // namespace kf
