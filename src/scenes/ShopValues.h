#pragma once
// What the kite and thread shops sell and how their catalogues are laid out (reference pixels of
// the 1280 x 720 screen), for the menu's shop and the gameplay scene's kite shop alike.
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "render/ArtKit.h"

namespace kf {

struct ShopValues {
  // --- content ---
  int kiteCount = ArtKit::kKiteCount;      // every kite face of the art kit, in its order
  int threadCount = ArtKit::kThreadCount;  // every thread of the art kit
  /// Coins for each kite: kite 0 is every player's first kite, then six tiers of six.
  std::vector<int> kitePrices = DefaultKitePrices();
  /// Kites a rewarded advertisement unlocks instead of coins (their price stands unused).
  std::vector<int> adKites{4, 9, 14, 19, 24, 29, 34};
  /// Gems for each thread: thread 0 is every player's first; threads 1 and up make stronger lines.
  std::vector<int> threadPrices{0, 20, 40, 60, 80, 100, 150, 200};
  std::vector<int> adThreads{5};

  // --- layout ---
  glm::vec2 kiteCell{176, 220};
  glm::vec2 threadCell{220, 220};
  float cellGap = 14;
  float gridPadding = 12;
  int rows = 2;
  int visibleKiteColumns = 5;       // a page of the kite list
  float cardMargin = 16;            // between the list's card and its scrolled view
  float cardTop = 200;              // the list's card, from the top of the screen
  glm::vec2 arrow{96, 150};         // page arrows beside the card
  glm::vec2 buyButton{160, 72};     // the price under a locked item: a thumb's width at 800 x 480
  glm::vec2 tab{230, 72};
  glm::vec2 pageTile{420, 330};     // the two ways in on the shop's first page

  static std::vector<int> DefaultKitePrices() {
    const int tiers[6][2] = {{500, 500}, {4000, 1000}, {10000, 2000}, {25000, 5000}, {60000, 10000},
                             {125000, 25000}};  // first price, step
    std::vector<int> prices{0};
    for (int kite = 1; kite < ArtKit::kKiteCount; ++kite) {
      const int tier = std::min((kite - 1) / 6, 5), place = (kite - 1) % 6;
      prices.push_back(tiers[tier][0] + tiers[tier][1] * place);
    }
    return prices;
  }
};

}  // namespace kf
