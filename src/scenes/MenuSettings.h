#pragma once
// The menu's settings and what goes with them: the settings screen (with the intro and the profile
// statistics a tap away), the music holder, the scene's sound object, the back key (it quits) and
// the graphics quality. The menu's own strip has the button that opens the screen.
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace kf {

/// Returns the settings screen, hidden.
GameObject* AddMenuSettings(World& world, Widget& canvas);

}  // namespace kf
