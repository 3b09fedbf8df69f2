/*
 * Runs the gameplay scene's kite shop on the same shop helpers and ownership keys as the menu's
 * shop, but takes payment through the gameplay manager. Buying or being granted a kite only
 * unlocks it; Kite then makes it the choice, saves that and updates the flying kite. The list is
 * refreshed at the start and after each of these actions, while the balance is rewritten every
 * frame.
 */
#include "menus/KiteShopGP.h"

#include "ads/AdOperations.h"

#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "engine/scene/Log.h"
#include "kite/KiteTextures.h"
#include "kite/SPGameManager.h"
#include "menus/MenuPanels.h"
#include "menus/ShopCard.h"
#include "menus/ShopCatalogue.h"

namespace kf {

void KiteShopGP::Start() {
  // The ad manager grants a watched-for kite through this.
  AdOperations::Register(*this, "KiteShopGP.KitePurchaseAd", [this](int kite) { KitePurchaseAd(kite); });
  RefreshList();
}

void KiteShopGP::LateUpdate() { ShowBalance(); }

void KiteShopGP::ShowBalance() {
  if (coinText) coinText->text = AbbreviateNumber(PlayerDataManager::Record().Score);
}

void KiteShopGP::RefreshList() {
  ShowBalance();
  shop::Refresh(kites, shop::KiteKey);
  ShowChoice(kites, shop::Clamped(PlayerDataManager::Record().KiteTexture, kites.size()));
}

void KiteShopGP::Kite(int kite) {
  if (!shop::Available(kites, shop::KiteKey, kite)) {
    Log::Warning(Str("KiteShopGP: kite ", kite, " is not owned; the choice stays"));
    return;
  }
  PlayerDataManager::Record().KiteTexture = kite;
  PlayerDataManager::SaveData();
  if (playerKite) playerKite->UpdateKiteTexute();
  RefreshList();
}

void KiteShopGP::KitePurchase(int kiteShoppingNumber) {
  SPGameManager* wallet = manager.get();
  // Tested before the sale begins, because the payment callback and the not-enough message both
  // use this pointer unchecked.
  if (!wallet) {
    Log::Warning("KiteShopGP: no gameplay manager to pay through; nothing is sold");
    return;
  }
  coin = PlayerDataManager::Record().Score;
  const shop::Sale sale = shop::Sell(
      kites, kitePrice, shop::KiteKey, kiteShoppingNumber, coin,
      [this, wallet](int price) {
        // The manager does the deduction, so the balance is read back from the profile and not
        // computed here as coin minus price.
        wallet->DeductScore(price);
        coin = PlayerDataManager::Record().Score;
      },
      Str("kite ", kiteShoppingNumber));
  if (sale == shop::Sale::TooPoor) ShowPanel(wallet->NotEnoughCashMenu, true);
  if (sale != shop::Sale::Sold) return;
  ShowPanel(kitePurchasedMenu, true);
  RefreshList();
}

void KiteShopGP::KitePurchaseAd(int kiteShoppingNumber) {
  if (!shop::Grant(kites.size(), shop::KiteKey, kiteShoppingNumber, Str("kite ", kiteShoppingNumber))) return;
  ShowPanel(kitePurchasedMenu, true);
  RefreshList();
}

}  // namespace kf
