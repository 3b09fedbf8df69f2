#pragma once
// The menu's play-time reward: the play-time strip, the gem count, the reward panel with its
// collect buttons, and the exit panel's countdown and reward button, wired to GamePlayReward.
#include <glm/glm.hpp>

#include "engine/ui/UI.h"

namespace kf {

class GamePlayReward;
class MainMenu;

struct PlayTimeRewardValues {
  /// The plain collect button's value: 1 pays 500 coins or 5 gems (the advertisement's pays 2).
  int collectValue = 1;
  glm::vec2 stripSize{330, 70};     // the play-time strip, bottom right (the sky is the kites')
  glm::vec2 gemStripSize{300, 84};  // the gem count, above the play-time strip
  glm::vec2 cardSize{720, 470};     // the reward and exit cards
  glm::vec2 buttonSize{280, 110};
  float attentionPulse = 0.08f;     // the collect button swells by this share while a reward waits
  float attentionSeconds = 0.9f;
};

/// Builds the widgets on `canvas` and the component on an object of its own; `menu` gets the
/// exit panel and takes the advertisement button.
GamePlayReward* BuildPlayTimeReward(Canvas& canvas, MainMenu& menu, const PlayTimeRewardValues& values = {});

}  // namespace kf
