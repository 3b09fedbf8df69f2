#pragma once
// The kite and thread shop of the menu: kites bought with coins, threads with gems, either
// unlocked by a rewarded advertisement or won on the spin wheel; the player picks the kite and
// the thread the next flight uses. Ownership lives in the settings store ("Kite3", "Threads2"),
// the choice in the profile (KiteTexture, ThreadTexture).
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class MainMenu;

class KiteSelection : public Component {
 public:
  /// The tab of the page shown, and the other.
  static constexpr glm::vec4 kOpenTab{1.0f, 0.478f, 0.235f, 1.0f};
  static constexpr glm::vec4 kOtherTab{0.45f, 0.55f, 0.72f, 1.0f};

  /// The menu's main page, shown again when the player leaves the shop.
  Ref<GameObject> mainMenu;
  /// The balance is too small.
  Ref<GameObject> notEnoughMenu;
  /// A kite was unlocked, and a thread.
  Ref<GameObject> kitePurchasedMenu;
  Ref<GameObject> ThreadPurchaseMenu;
  /// The two tabs over the pages.
  Ref<Button> ThreadsButton, KitesButton;
  /// The thread page.
  Ref<GameObject> ThreadShop;
  /// The whole shop.
  Ref<GameObject> parentShop;
  /// The kite page.
  Ref<GameObject> KitesPanel;
  /// The shop's first page, from which the kite or thread page is chosen.
  Ref<GameObject> ShopParent;
  /// The prize of a spin-wheel kite or thread.
  Ref<GameObject> KiteWinPanel;
  /// The catalogues: entry i is item i (see menus/ShopCatalogue.h).
  std::vector<Ref<Button>> kites;
  std::vector<Ref<Button>> Threads;
  /// The coin balance read when a kite was last bought, and the gem balance for a thread.
  int coin = 0;
  int Gems = 0;
  /// Prices in coins and in gems, by item index.
  std::vector<int> kitePrice;
  std::vector<int> ThreadPrice;
  /// Set when the shop is opened from the menu.
  bool isShop = false;
  /// The picture of the item won on the spin wheel.
  Ref<Image> WinImgToShow;

  // --- the rest of this game's shop ---
  /// The menu, for its level select and its gem balance.
  Ref<MainMenu> menu;
  /// The not-enough message's line: coins or gems.
  Ref<Text> notEnoughText;
  /// "Owned 3 / 36" on each page.
  Ref<Text> kitesOwnedText, threadsOwnedText;

  /// Refreshes both lists and hides the two messages.
  void Start() override;
  /// Refreshes both lists, so an unlock from any path shows within a frame.
  void LateUpdate() override;

  /// Chooses an owned kite or thread for the next flight.
  void Kite(int kite);
  void Thread(int Thread);
  void KitePurchase(int kiteShoppingNumber);
  void ThreadPurchase(int ThreadShoppingNumber);
  /// Unlock after a rewarded advertisement (called by the ad manager); nothing is charged.
  void KitePurchaseAd(int kiteShoppingNumber);
  void ThreadPurchaseAd(int ThreadShoppingNumber);
  /// The spin wheel's prizes: the first kite (thread) not owned yet; nothing when all are.
  void SpinWheelKitePurchase();
  void SpinWheelThreadPurchase();
  void KiteOkPress();
  /// Opens the kite page, and the thread page.
  void IndianFighterMenu();
  void ThreadButtonPress();
  /// Leaves the shop for the menu's main page.
  void BackToMenu();
  /// Closes the prize panel and the unlock messages under it.
  void CloseWinPanel();

 private:
  void RefreshLists();
  void ShowTooPoor(const char* textKey);
  void ShowPage(bool kitePage);
  void ColourTabs(bool kitePage, bool threadPage);

  /// The settings store's change count at the last look at the keys.
  unsigned long long storeSeen_ = ~0ull;
};

}  // namespace kf
