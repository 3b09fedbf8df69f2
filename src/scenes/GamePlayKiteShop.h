#pragma once
// The gameplay scene's kite shop: the paged kite list over the dimmed scene, the balance it pays
// from, and the message of a kite unlocked.
#include "engine/ui/UI.h"
#include "scenes/ShopValues.h"

namespace kf {

class KiteShopGP;
class SPGameManager;

/// Builds the shop as the manager's KiteShopPanel (hidden) and returns its component; the caller
/// hands it the player's kite.
KiteShopGP* BuildGamePlayKiteShop(Widget& screens, SPGameManager& manager, const ShopValues& values);

}  // namespace kf
