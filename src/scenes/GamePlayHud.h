#pragma once
// The gameplay scene's controls and screens, and the gameplay manager that drives them: coin strip
// with its "+N" pop-up, cut counter, pause and settings, walking and kite-flying controls, the
// line-fight place, and the pause, game over, level-complete and message panels.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UI.h"
#include "kite/SPGameManager.h"

namespace kf {

struct GamePlayHudValues {
  /// Kites to cut in each level the level select offers (100 levels, from 0): 1 at first, one
  /// more every fourth level, so a level is a few minutes of flying.
  std::vector<int> levelTargets = DefaultLevelTargets();
  /// The opponent's score on the result panel; nothing in the game changes it.
  int opponentScore = 0;
  /// Avatar pictures, indexed by the profile's PlayerAvatar.
  std::vector<std::string> avatarSprites = {"avatar0", "avatar1", "avatar2", "avatar3",
                                            "avatar4", "avatar5", "avatar6", "avatar7"};
  /// A thumb-sized control: at 800 x 480 this is still well over a centimetre.
  glm::vec2 bigButton{280, 130};
  glm::vec2 smallButton{200, 96};
  /// The walking joystick: a thumb's sweep, two centimetres across even at 800 x 480.
  glm::vec2 joystick{320, 320};
  /// Distance of every control from the screen edge, reference pixels.
  float edge = 24;

  static std::vector<int> DefaultLevelTargets();
};

/// What the builder made that the world's builders and the kite's components take over.
struct GamePlayHud {
  SPGameManager* manager = nullptr;
  /// KiteControllsAry[0]: the hold controls of the kite go here (bottom right is theirs).
  Widget* kiteControlPanel = nullptr;
  /// Back to walking, shown by the kite controller while the kite hangs at its shortest line.
  Button* PlayerMoveBtn = nullptr;
  /// The line length ("123 MT").
  Text* DistanceText = nullptr;
  /// The fight's controls, hidden until a line fight begins: the cut button and the strength bar.
  Widget* fightControls = nullptr;
  Button* PeachButton = nullptr;
  /// The strength bar: an image filled from the left.
  Image* playerHealth = nullptr;
  /// The joystick's place among the walking controls (bottom left), and the joystick filling it.
  Widget* joystickPlace = nullptr;
  Joystick* joystick = nullptr;
};

/// Builds the controls and screens on a canvas of their own and the manager wired to them. The
/// world's objects (player, camera, pets, lamps, light, skies, tutorial) are the caller's to set.
GamePlayHud BuildGamePlayHud(World& world, const GamePlayHudValues& values);

}  // namespace kf
