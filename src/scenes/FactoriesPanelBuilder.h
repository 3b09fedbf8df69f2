#pragma once
// The factories panel of the gameplay scene, on a canvas of its own just under the gameplay
// screens (so the not-enough-coins message shows over it): a dimmed screen with a card of three
// tabs - the kite factory's figures and its seven upgrade rows, the forest's regrow button, the hay
// factory's figures and its two vehicle upgrades - a close button and the kite shop's, wired to
// the FactoriesManagerUI on the screen, which becomes the gameplay manager's
// FactoriesManagerUIPanel.
#include "engine/scene/World.h"
#include "scenes/EconomyValues.h"

namespace kf {

class FactoriesManagerUI;
class SPGameManager;

FactoriesManagerUI* BuildFactoriesPanel(World& world, SPGameManager& manager, const FactoriesPanelValues& values);

}  // namespace kf
