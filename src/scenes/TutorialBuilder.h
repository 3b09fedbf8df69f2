#pragma once
// The gameplay scene's walk-through: the instruction card with the player's avatar, the count of
// the guided fight beside the cut button, the pointing arrow, and the nine controls it introduces
// taken from the HUD.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenes/GamePlayHud.h"

namespace kf {

class TutorialManagerGP;

struct TutorialValues {
  /// The instructions: 0 to 7 the steps (walk, launch, let out, swoop, the camera view there and
  /// back, pull in, walk again, open the farm), 8 done, 9 the kite touched the ground, 10 the
  /// guided fight. The buttons' own labels are named in them.
  std::vector<std::string> instructions = {
      "Welcome! Drag the joystick to walk around.",
      "Well done! Now press Fly to launch your kite.",
      "Hold Let out until your line is as long as it goes.",
      "Now hold Swoop to make your kite circle.",
      "Press View to see from afar, then press it again to come back.",
      "Hold Pull in until your kite is reeled all the way in.",
      "Press Walk to put your kite away and walk again.",
      "Last step: press Farm to see what your coins can buy.",
      "Well done, you are ready to fly! The game starts in a moment.",
      "Oh no, your kite touched the ground! Keep it up high. Let's try again.",
      "Your lines have crossed! Press Cut! seven times to cut the other kite loose.",
  };
  /// The card, from the top centre: under the greeting, left of the flying controls' top right row
  /// and right of the farm and shop buttons, so it lies on no control walking or flying.
  glm::vec2 cardOffset{-100, 216};
  glm::vec2 cardSize{584, 136};
  float avatarSize = 104;
  /// Three lines of this fit the card; a longer language's text shrinks down to the minimum.
  float fontSize = 32;
  float minFontSize = 24;
  /// The count of the guided fight: left of the cut button's arrow, level with the button.
  glm::vec2 badgeSize{130, 120};
  float badgeFromRight = 24 + 280 + 10 + 84 + 12;  // the cut button's margin and width, the arrow
  float badgeCentreFromBottom = 24 + 80;           // the cut button's middle
  float countFontSize = 64;
  /// Over the controls and under the screens (a pause or settings panel covers the card); the
  /// closing words come over the factories panel that ends the walk-through. The card takes no
  /// touches, so nothing under it is out of reach.
  int sortingOrder = 15;
};

/// Builds the tutorial hidden (the gameplay manager shows it for a new player) and makes it the
/// manager's `Tutorial`. Call it once the HUD has its kite and fight controls.
TutorialManagerGP* BuildTutorial(World& world, const GamePlayHud& hud, const TutorialValues& values = {});

/// The pointing arrow, pointing down until it stands beside its control.
GameObject* BuildTutorialArrow(World& world);

}  // namespace kf
