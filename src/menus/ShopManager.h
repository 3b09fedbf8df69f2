#pragma once
// The gem exchange of the menu: gems for spins of the prize wheel or for coins, at fixed rates.
// An exchange takes the gems and grants what they buy in the profile together, then saves once,
// so no moment exists at which one has happened without the other; the gem and coin counts on
// screen follow at once.
#include <array>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class MainMenu;
class SetScore;

class ShopManager : public Component {
 public:
  struct Offer {
    int gems;
    int spins;
    int coins;
  };
  static constexpr Offer kOneSpin{12, 1, 0};
  static constexpr Offer kThreeSpins{29, 3, 0};
  static constexpr std::array<Offer, 5> kCoinOffers{
      {{12, 0, 1500}, {48, 0, 4000}, {120, 0, 12000}, {240, 0, 25000}, {490, 0, 60000}}};

  /// The menu, whose gem count follows every exchange.
  Ref<MainMenu> MenuScript;
  /// Says that the gem balance is too small.
  Ref<GameObject> NotEnoughGemsPanel;

  // --- the rest of this game's exchange ---
  /// The wallet whose coin count follows a coin exchange.
  Ref<SetScore> wallet;
  /// The exchange's own gem count.
  Ref<Text> gemsText;

  void OnEnable() override;

  void Buy1LuckySpin() { Exchange(kOneSpin); }
  void Buy3LuckySpin() { Exchange(kThreeSpins); }
  /// One of the five coin offers; any other index does nothing.
  void BuyCoinsWithGem(int index);

 private:
  void Exchange(const Offer& offer);
  void RefreshGems();
};

}  // namespace kf
