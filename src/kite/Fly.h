#pragma once
// A keyboard-driven kite: w climbs, s dives, a and d bank, and the let-out and pull-in controls
// move it along the line between the shortest and the longest length.
#include "engine/scene/Component.h"

namespace kf {

class Rigidbody;

enum class ControlType { Keyboard = 0, Joystick = 1, Touch = 2 };

class fly : public Component {
 public:
  ControlType control = ControlType::Touch;

 private:
  Ref<Rigidbody> rb;

 public:
  /// Bank rate, degrees a second.
  float changeRate = 45.0f;
  /// Dive rate, degrees a second.
  float downRate = 100.0f;

 private:
  glm::quat myRot{1, 0, 0, 0};

 public:
  /// Line speed, units a second.
  float speed = 0.0f;

 private:
  bool isDheel = false;
  bool isKheench = false;

 public:
  /// The line's hand end.
  Ref<GameObject> RoprePoint;
  float minRopeDistance = 0.0f;
  float MaxRopeDistance = 0.0f;

 private:
  float range = 0.0f;

 public:
  void Start() override;
  void Update() override;
  void Dheel(bool check) { isDheel = check; }
  void Kheench(bool check) { isKheench = check; }

 private:
  void MoveTo(const glm::vec3& position);
  void Upp();
  void Ddown(float dt);
  void Rright(float dt);
  void Lleft(float dt);
  /// Moves by `distance` along the line from the hand (toward it when negative, never past it).
  void AlongLine(float distance);
};

}  // namespace kf
