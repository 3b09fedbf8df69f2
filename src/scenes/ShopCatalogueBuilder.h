#pragma once
// The catalogue cards of the shops and the paged, sideways-scrolling list that holds them, shared
// by the menu's kite and thread shop and the gameplay scene's kite shop.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "scenes/ShopValues.h"

namespace kf::shop_scene {

/// One item's card: the item's picture on its select button, its lock overlay with the price (or
/// the advertisement that unlocks it) and the line that tells whether it is in use.
struct ItemCard {
  /// "Kite" or "Thread": names the card's parts ("Kite(3)", "KiteLock[3]", "KitePurchase(3)").
  std::string kind;
  int index = 0;
  std::string picture;
  glm::vec2 size{176, 220};
  /// The price; its icon ("coin" or "gem").
  int price = 0;
  std::string currency;
  /// Unlocked by an advertisement instead of a price.
  bool byAdvertisement = false;
  /// Available without a key: no lock at all.
  bool free = false;
  /// A second line under the picture ("Strength 200"), or empty.
  std::string subtitle;
  std::function<void()> select, buy, watchAd;
};

/// A card priced from `prices` (an item without a price stays locked), or unlocked by an
/// advertisement when its index is in `byAdvertisement`; free at a price of 0.
ItemCard PricedCard(const std::string& kind, const std::string& picture, int index, glm::vec2 size,
                    const std::vector<int>& prices, const std::vector<int>& byAdvertisement,
                    const std::string& currency);

/// Builds the card as an entry of `content` (see menus/ShopCatalogue.h) and returns its button.
Button* BuildItemCard(Widget& content, const ItemCard& card, const ShopValues& values);

/// A card holding a sideways list of `count` cells of `cell`, `columns` by `values.rows` to a
/// page, with page arrows beside it (hidden when the list fits). The items fill each page row by
/// row, in index order: `buildItem(content, i)` makes item i's card in `content`. Returns the card.
Panel* BuildCatalogue(Widget& parent, const std::string& name, int count, glm::vec2 cell, int columns,
                      glm::vec2 anchor, glm::vec2 offset, const ShopValues& values,
                      const std::function<void(Widget& content, int index)>& buildItem);

/// What a shop does with kite i's card.
struct KiteActions {
  std::function<void(int)> select, buy, watchAd;
};
/// Kite i's card in a shop selling `values`.
ItemCard KiteCard(int kite, const ShopValues& values, const KiteActions& actions);

}  // namespace kf::shop_scene
