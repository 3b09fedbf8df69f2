/*
 * Sells, gives away and selects kites and threads, the two halves mirroring each other. Items
 * become owned through shop::Sell or shop::Grant, after which a panel opens and RefreshLists
 * brings the buttons, the marked choice and the owned counts up to date. LateUpdate runs the same
 * refresh, so changes made elsewhere show too. Selecting is separate from owning: it only writes
 * the profile, once the item is known to be available.
 */
#include "menus/KiteSelection.h"

#include "ads/AdOperations.h"

#include "core/PlayerDataManager.h"
#include "core/SetScore.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "menus/MainMenu.h"
#include "menus/MenuPanels.h"
#include "menus/MenuTexts.h"
#include "menus/ShopCard.h"
#include "menus/ShopCatalogue.h"

namespace kf {
namespace {
// A reference into the live profile, so an assignment changes it in memory at once; the callers
// follow it with SaveData.
PlayerData& Record() { return PlayerDataManager::Record(); }

/// After a refresh every owned entry takes touches.
void ShowOwned(const Ref<Text>& label, const std::vector<Ref<Button>>& entries) {
  if (!label) return;
  int owned = 0;
  // A null entry adds nothing to the owned count but stays in the total: 36 entries, 3 of them
  // touchable, read 3 / 36.
  for (const auto& entry : entries) owned += entry && entry->interactable;
  label->text = Str(MenuText("OwnedCount"), " ", owned, " / ", entries.size());
}
}  // namespace

void KiteSelection::Start() {
  // The ad manager grants watched-for kites and threads through these.
  AdOperations::Register(*this, "KiteSelection.KitePurchaseAd", [this](int kite) { KitePurchaseAd(kite); });
  AdOperations::Register(*this, "KiteSelection.ThreadPurchaseAd", [this](int thread) { ThreadPurchaseAd(thread); });
  RefreshLists();
  ShowPanel(kitePurchasedMenu, false);
  ShowPanel(notEnoughMenu, false);
}

void KiteSelection::LateUpdate() { RefreshLists(); }

void KiteSelection::RefreshLists() {
  // The keys are looked at again only when the store has changed since: an unlock still shows
  // within the frame, and an idle shop costs no reads.
  if (const unsigned long long changes = SettingsStore::Changes(); changes != storeSeen_) {
    shop::Refresh(kites, shop::KiteKey);
    shop::Refresh(Threads, shop::ThreadKey);
    storeSeen_ = changes;
  }
  // The choice lives in the profile, not behind these keys, so it is marked again on every call,
  // even when the store has not changed.
  ShowChoice(kites, shop::Clamped(Record().KiteTexture, kites.size()));
  ShowChoice(Threads, shop::Clamped(Record().ThreadTexture, Threads.size()));
  ShowOwned(kitesOwnedText, kites);
  ShowOwned(threadsOwnedText, Threads);
}

// --- choosing ---

void KiteSelection::Kite(int kite) {
  // Refused before anything is written, so the saved choice stays the previous one.
  if (!shop::Available(kites, shop::KiteKey, kite)) {
    Log::Warning(Str("KiteSelection: kite ", kite, " is not owned; the choice stays"));
    return;
  }
  Record().KiteTexture = kite;
  PlayerDataManager::SaveData();
  RefreshLists();
}

void KiteSelection::Thread(int Thread) {
  if (!shop::Available(Threads, shop::ThreadKey, Thread)) {
    Log::Warning(Str("KiteSelection: thread ", Thread, " is not owned; the choice stays"));
    return;
  }
  Record().ThreadTexture = Thread;
  PlayerDataManager::SaveData();
  RefreshLists();
}

// --- buying ---

void KiteSelection::KitePurchase(int kiteShoppingNumber) {
  // The balance is read once, and both the price test and the charge use this copy: 500 coins and
  // a price of 120 leave 380.
  coin = Record().Score;
  const shop::Sale sale = shop::Sell(
      kites, kitePrice, shop::KiteKey, kiteShoppingNumber, coin,
      [this](int price) {
        Record().Score = coin - price;
        PlayerDataManager::SaveData();
        coin = Record().Score;
        // The coin display belongs to another object that may be absent; the sale does not depend
        // on it.
        if (SetScore* wallet = SetScore::instance.get()) wallet->UpdateCoins();
      },
      Str("kite ", kiteShoppingNumber));
  if (sale == shop::Sale::TooPoor) ShowTooPoor("NotEnoughCoins");
  // Anything but Sold ends here, so the unlock message and the refresh follow only a completed
  // sale.
  if (sale != shop::Sale::Sold) return;
  ShowPanel(kitePurchasedMenu, true);
  RefreshLists();
}

// Follows the same path as KitePurchase, but charges gems, whose display belongs to the menu;
// hence RefreshGems in place of the wallet's update.
void KiteSelection::ThreadPurchase(int ThreadShoppingNumber) {
  Gems = Record().Gems;
  const shop::Sale sale = shop::Sell(
      Threads, ThreadPrice, shop::ThreadKey, ThreadShoppingNumber, Gems,
      [this](int price) {
        Record().Gems = Gems - price;
        PlayerDataManager::SaveData();
        Gems = Record().Gems;
        if (menu) menu->RefreshGems();
      },
      Str("thread ", ThreadShoppingNumber));
  if (sale == shop::Sale::TooPoor) ShowTooPoor("NotEnoughGems");
  if (sale != shop::Sale::Sold) return;
  ShowPanel(ThreadPurchaseMenu, true);
  RefreshLists();
}

void KiteSelection::ShowTooPoor(const char* textKey) {
  if (notEnoughText) notEnoughText->text = MenuText(textKey);
  ShowPanel(notEnoughMenu, true);
}

// --- given away ---

void KiteSelection::KitePurchaseAd(int kiteShoppingNumber) {
  // A refused grant leaves without a message, so the panel never announces an unlock that did not
  // happen.
  if (!shop::Grant(kites.size(), shop::KiteKey, kiteShoppingNumber, Str("kite ", kiteShoppingNumber))) return;
  ShowPanel(kitePurchasedMenu, true);
  RefreshLists();
}

void KiteSelection::ThreadPurchaseAd(int ThreadShoppingNumber) {
  if (!shop::Grant(Threads.size(), shop::ThreadKey, ThreadShoppingNumber, Str("thread ", ThreadShoppingNumber)))
    return;
  ShowPanel(ThreadPurchaseMenu, true);
  RefreshLists();
}

void KiteSelection::SpinWheelKitePurchase() {
  // With kites 0, 1 and 3 owned the prize is 2. The negative result has to be caught before the
  // prize is used as an index below.
  const int prize = shop::FirstNotOwned(kites.size(), shop::KiteKey);
  if (prize < 0) return;  // every kite is owned: the prize is nothing
  shop::Grant(kites.size(), shop::KiteKey, prize, Str("kite ", prize));
  ShowPanel(kitePurchasedMenu, true);
  RefreshLists();
  // The unlock message and the prize panel are both open now; CloseWinPanel closes them together.
  ShowPanel(KiteWinPanel, true);
  if (WinImgToShow && kites[static_cast<size_t>(prize)]) WinImgToShow->sprite = kites[static_cast<size_t>(prize)]->icon;
}

void KiteSelection::SpinWheelThreadPurchase() {
  const int prize = shop::FirstNotOwned(Threads.size(), shop::ThreadKey);
  if (prize < 0) return;
  shop::Grant(Threads.size(), shop::ThreadKey, prize, Str("thread ", prize));
  ShowPanel(ThreadPurchaseMenu, true);
  RefreshLists();
  ShowPanel(KiteWinPanel, true);
  if (WinImgToShow && Threads[static_cast<size_t>(prize)])
    WinImgToShow->sprite = Threads[static_cast<size_t>(prize)]->icon;
}

// --- pages and messages ---

void KiteSelection::KiteOkPress() {
  ShowPanel(kitePurchasedMenu, false);
  ShowPanel(notEnoughMenu, false);
}

void KiteSelection::IndianFighterMenu() { ShowPage(true); }

void KiteSelection::ThreadButtonPress() { ShowPage(false); }

// One flag drives both pages, so opening one closes the other, and the first page goes in either
// case.
void KiteSelection::ShowPage(bool kitePage) {
  if (menu) menu->ShopBackPress();  // the level select goes
  ShowPanel(KitesPanel, kitePage);
  ShowPanel(ThreadShop, !kitePage);
  ShowPanel(ShopParent, false);
  ColourTabs(kitePage, !kitePage);
}

void KiteSelection::ColourTabs(bool kitePage, bool threadPage) {
  if (KitesButton) KitesButton->color = kitePage ? kOpenTab : kOtherTab;
  if (ThreadsButton) ThreadsButton->color = threadPage ? kOpenTab : kOtherTab;
}

// ShopParent is left alone here: the menu's ShowShopFirstPage turns it on again at the next
// opening.
void KiteSelection::BackToMenu() {
  ShowPanel(KitesPanel, false);
  ShowPanel(ThreadShop, false);
  ShowPanel(kitePurchasedMenu, false);
  ShowPanel(ThreadPurchaseMenu, false);
  ShowPanel(mainMenu, true);
  ShowPanel(parentShop, false);
  ColourTabs(false, false);  // the shop opens again on its first page
}

void KiteSelection::CloseWinPanel() {
  ShowPanel(KiteWinPanel, false);
  ShowPanel(kitePurchasedMenu, false);
  ShowPanel(ThreadPurchaseMenu, false);
}

}  // namespace kf
