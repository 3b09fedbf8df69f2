#pragma once
// Free flight of the player character: a behaviour of its controller that a touch button toggles.
// While it flies the character goes where the camera looks up and the sticks push, gravity off.
#include <string>

#include "engine/character/CharacterBehaviour.h"

namespace kf {

class CapsuleCollider;

class kiteController : public CharacterBehaviour {
 public:
  /// The touch button that toggles flight.
  std::string flyButton = "Fly";
  float flySpeed = 4.0f;
  float sprintFactor = 2.0f;
  /// The camera's tilt limit while flying, degrees.
  float flyMaxVerticalAngle = 60.0f;

 private:
  int flyBool = 0;
  bool fly = false;
  Ref<CapsuleCollider> col;

 public:
  void Start() override;
  void Update() override;
  void StepWhileCurrent(float dt) override;
  void OnOverridden() override;

  bool flying() const { return fly; }

 private:
  void StopFlying();
};

}  // namespace kf
