#pragma once
// The intro cut scene: a kite circles over the village, the view turning after it, while the story
// is told in two lines; then the menu opens (after 25 s, or at once with Skip or the back key).
#include "engine/scene/World.h"

namespace kf {

void BuildIntroScene(World& world);

}  // namespace kf
