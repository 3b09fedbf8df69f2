#pragma once
// The character the player walks with, as its controller registers it, so that scripts, cameras
// and the game's hooks find "the player" without guessing by tag.
//
// The controller reads the named axes each frame: "Horizontal" moves the character along the
// right of its view (the walking camera) and "Vertical" along the view's forward, both flattened
// onto the ground; without a view, along world +x and +z.
#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

class WalkingCharacter : public EngineSystem {
 public:
  explicit WalkingCharacter(World&) {}

  /// Called by the controller when it starts (and again when its view changes).
  void Set(GameObject* character, GameObject* view = nullptr);
  /// Empty when no character is registered or it has been destroyed.
  GameObject* character() const { return character_.get(); }

  /// The ground direction the axes (h, v) ask for, not normalised.
  glm::vec3 MoveDirection(float horizontal, float vertical) const;
  /// The axes (h, v) that move the character along the ground direction `direction`, as a unit
  /// vector; zero when the direction has no ground part.
  glm::vec2 AxesToward(const glm::vec3& direction) const;

 private:
  /// The view's right and forward on the ground, unit length.
  void GroundFrame(glm::vec3& right, glm::vec3& forward) const;

  Ref<GameObject> character_;
  Ref<GameObject> view_;
};

}  // namespace kf
