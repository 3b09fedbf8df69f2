#pragma once
// The gameplay scene's share of the settings: the music holder, the scene's sound object, the back
// key (to the menu), the graphics quality and the cut button's repeat for cut by holding. The
// settings screen itself is the HUD's (its controls come from BuildSettingControls).
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "kite/PlayerRope.h"

namespace kf {

void AddGamePlaySettings(World& world, Button* cutButton, PlayerRope* line);

}  // namespace kf
