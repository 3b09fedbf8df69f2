/*
 * Checks amounts and balance, then leaves the booking to the gameplay manager. Charge goes through
 * CanAfford first and only then looks for the manager, so a refused price touches no coins.
 */
#include "economy/Wallet.h"

#include "core/PlayerDataManager.h"
#include "engine/scene/Log.h"
#include "kite/SPGameManager.h"

namespace kf::wallet {
namespace {

SPGameManager* Manager(const char* what, int coins) {
  SPGameManager* manager = SPGameManager::instance.get();
  if (!manager) Log::Info(Str("wallet: no SPGameManager running; ", coins, " coins are not ", what));
  return manager;
}

}  // namespace

bool CanAfford(int price) {
  const int balance = PlayerDataManager::Record().Score;
  // The copy is refreshed even when the price turns out too high.
  if (SPGameManager* manager = SPGameManager::instance.get()) manager->TotalsScore = balance;
  // A price equal to the balance passes and leaves 0.
  return price > 0 && balance >= price;
}

void Pay(int coins, CoinSource source) {
  if (coins <= 0) {
    Log::Warning(Str("wallet: a payment of ", coins, " coins (", CoinSourceName(source), ") is not made"));
    return;
  }
  if (SPGameManager* manager = Manager("paid", coins)) manager->UpdateScore(coins, source);
}

bool Charge(int price, CoinSource source) {
  if (!CanAfford(price)) return false;
  SPGameManager* manager = Manager("charged", price);
  // Without a manager the charge fails even though the balance covers it.
  if (!manager) return false;
  manager->DeductScore(price, source);
  return true;
}

void ShowNotEnoughCash() {
  SPGameManager* manager = SPGameManager::instance.get();
  GameObject* menu = manager ? manager->NotEnoughCashMenu.get() : nullptr;
  if (!menu) {
    Log::Info("wallet: no NotEnoughCashMenu in the scene; the shortfall is not shown");
    return;
  }
  menu->SetActive(true);
}

}  // namespace kf::wallet
