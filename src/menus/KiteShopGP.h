#pragma once
// The kite shop of the gameplay scene: kites only, paid through the gameplay manager's wallet so
// that every price test in the scene sees the same balance, and the flying kite changes at once.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class KiteTextures;
class SPGameManager;

class KiteShopGP : public Component {
 public:
  /// The catalogue: entry i is kite i (see menus/ShopCatalogue.h).
  std::vector<Ref<Button>> kites;
  /// Prices in coins, by kite index.
  std::vector<int> kitePrice;
  /// A kite was unlocked.
  Ref<GameObject> kitePurchasedMenu;
  /// The coin balance read when a kite was last bought.
  int coin = 0;

  // --- the rest of this game's shop ---
  /// The gameplay manager: its wallet and its not-enough message.
  Ref<SPGameManager> manager;
  /// The player's kite, which wears the choice at once.
  Ref<KiteTextures> playerKite;
  /// The balance the shop pays from.
  Ref<Text> coinText;

  /// Refreshes the list.
  void Start() override;
  /// Keeps the balance on show.
  void LateUpdate() override;

  /// Chooses an owned kite and puts it on the flying kite.
  void Kite(int kite);
  void KitePurchase(int kiteShoppingNumber);
  /// Unlock after a rewarded advertisement (called by the ad manager); nothing is charged.
  void KitePurchaseAd(int kiteShoppingNumber);

 private:
  void RefreshList();
  void ShowBalance();
};

}  // namespace kf
