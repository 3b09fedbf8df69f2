#pragma once
// The player's walking character: the art kit's person with walking legs, on a capsule and rigid
// body driven by the character controller, and the orbit camera that follows it.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

class CharacterController;
class OrbitCamera;
struct AnimationClip;

/// A person's legs and arms swinging in opposition, one stride per clip, the body rising over each
/// foot by `hipBounce` (the player, the woodcutter and the villagers walk with it).
std::shared_ptr<const AnimationClip> PersonGait(const std::string& name, float legDegrees, float armDegrees,
                                                float seconds, float hipBounce);

/// The scene values of the player character; one place to tune how walking feels.
struct PlayerCharacterValues {
  glm::vec3 position{0.0f};  // the feet
  float heading = 0.0f;      // degrees about +y, 0 = facing +z; the camera starts behind it
  int look = 0;              // PersonLook::Variant
  // Names the game's Parts find it by: zones look for a collider whose object is named "Player",
  // cut kites for the tag "TPSPlayer"; the walking camera is the gameplay manager's PlayerCamera.
  std::string name = "Player";
  std::string tag = "TPSPlayer";
  std::string cameraName = "PlayerCamera";

  float mass = 60.0f;           // kilograms; only pushes between bodies feel it
  float capsuleRadius = 0.3f;   // a shoulder's width: fits through the village's gaps
  float height = 1.85f;         // the person model's height, feet to the top of the hair
  float stepHeight = 0.35f;     // kerbs, porch steps and fence footings are walked over
  float walkSpeed = 1.8f;       // metres per second, a gentle push of the stick
  float runSpeed = 4.2f;        // the stick pushed all the way, or the keyboard
  float sprintSpeed = 6.5f;     // with shift held: crossing the village quickly
  float turnSmoothing = 0.2f;   // a quarter turn takes about a fifth of a second

  float cameraFieldOfView = 55.0f;
  float cameraPitch = 12.0f;       // degrees down at the start: the character and the sky ahead
  float cameraNearClip = 0.1f;     // close to the head when a wall pulls the camera in
  float cameraMaxPitch = 40.0f;    // looking down on the character
  float cameraMinPitch = -35.0f;   // looking up at the kites
  glm::vec3 pivotOffset{0.0f, 1.3f, 0.0f};   // chest height
  glm::vec3 camOffset{0.5f, 0.55f, -4.6f};   // over the right shoulder, a few steps behind: the
                                             // whole character in the lower half of the view
};

/// What the builder made.
struct PlayerCharacter {
  GameObject* character = nullptr;
  CharacterController* controller = nullptr;
  GameObject* camera = nullptr;
  OrbitCamera* orbit = nullptr;
};

/// Adds the controller to the character's object; a game that extends the controller with hooks
/// of its own passes its class here.
using CharacterControllerFactory = std::function<CharacterController*(GameObject&)>;

/// Builds the character and its camera in the scene being built. The camera is tagged
/// "MainCamera" and is the character's walking camera.
PlayerCharacter BuildPlayerCharacter(World& world, const PlayerCharacterValues& values = {},
                                     const CharacterControllerFactory& addController = nullptr);

}  // namespace kf
