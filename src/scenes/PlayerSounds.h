#pragma once
// The sounds of the player's character and line in the gameplay scene: footsteps at the pace of
// the gait, the rub of crossed lines through a fight and the snap of the cut.
#include "scenes/PlayerKiteBuilder.h"

namespace kf {

class PlayerFootsteps;

/// Footsteps on the walking character (its animator sets the pace, its hooks tell it of moving).
PlayerFootsteps* AddFootsteps(GameObject& character);
/// The fight's rub and the cut, on a child of the kite so they outlast the kite's own sound.
void AddLineSounds(PlayerKite& kite);

}  // namespace kf
