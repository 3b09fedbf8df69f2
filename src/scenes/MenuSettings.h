#pragma once
// The menu's settings and what goes with them: the settings button at the top right, the settings
// screen (with the intro and the profile statistics a tap away), the music holder, the scene's
// sound object, the back key (it quits) and the graphics quality.
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace kf {

void AddMenuSettings(World& world, Widget& canvas);

}  // namespace kf
