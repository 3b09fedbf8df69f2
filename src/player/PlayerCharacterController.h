#pragma once
// The player's walking character with the game's own hooks on the character controller: the
// boundary walls show while the character touches them, the kite shop's button is offered while it
// stands in the shop's zone, a money bag's panel while it stands at the bag; and every frame after
// the controller has read the walking input, the footsteps keep pace, and moving keeps the pet
// following and advances the walk-through's first step.
//
// While the kite is out (from the launch until the walk button) the character ignores the walking
// axes: the player's hands are on the line, and a walking hook must not fire behind the kite's
// controls.
#include "engine/character/CharacterController.h"
#include "engine/graphics/Graphics.h"

namespace kf {

class PlayerFootsteps;
class SPGameManager;

class PlayerCharacterController : public CharacterController {
 public:
  /// The material of the boundary wall touched last (the wall renderer's own copy).
  MaterialPtr bounryWallMat;
  /// The footsteps: their sound source and clips.
  Ref<PlayerFootsteps> footsteps;
  /// The gameplay manager of the scene (the running one when unset).
  Ref<SPGameManager> GMScript;
  /// The ground opponent whose kite the player cut last.
  Ref<GameObject> OpponentPlayerOnPach;

  /// A boundary wall's opacity while the character touches it, and after it has left it.
  static constexpr float kWallTouched = 0.5f;
  static constexpr float kWallLeft = 0.1f;

  /// The alpha of `mat`'s "_Color", its red, green and blue kept.
  static void ChangeBounryColor(Material* mat, float alphaVal);

  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;

 protected:
  void AfterInput() override;
  bool TakesWalkingInput() const override;

 private:
  SPGameManager* Manager() const;
  void TouchWall(GameObject& wall, float alpha);
  void ShowShopButton(bool shown);
  void ShowMoneyBagPanel(GameObject& bag, bool shown);
  static void VibrateOnce();
};

/// Puts the player character controller on a character (the character builder's factory).
CharacterController* AddPlayerCharacterController(GameObject& character);

}  // namespace kf
