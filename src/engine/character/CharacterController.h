#pragma once
// The third-person character the player walks with: a capsule on a rigid body that stands on the
// ground, read from the named axes, moved by pluggable behaviours, and followed by an orbit camera.
//
// Frame order, as the engine runs it:
//   - every physics step (fixed update): the ground under the capsule is probed, then the step of
//     the behaviour that moves the character runs (BehaviourRegistry: the latest override, else
//     the current behaviour, else the default walking);
//   - every frame (update): the controller's input step reads h ("Horizontal") and v
//     ("Vertical") and the sprint keys, then feeds the animator (its "Speed", the ground speed in
//     metres per second, and "Grounded", when its state machine has them), then calls
//     AfterInput(), the place for a game's own per-frame hooks: they always see this frame's h and v.
// The physics steps of a frame come before its updates, so a step uses the input of the frame
// before, as every step of a frame does.
//
// The object carries the controller, a Rigidbody, a CapsuleCollider and (optionally) an Animator;
// the object's origin is at the feet. The capsule stands clear of the ground (FitCapsule): its
// rounded bottom clears every slope it may stand on and its straight side starts no lower than a
// step, so lower edges pass under it while the walking behaviour holds the feet on the ground the
// probe finds, and walls meet its side. On Start it registers itself and its camera with the
// scene's WalkingCharacter.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/character/BehaviourRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"

namespace kf {

class Animator;
struct AnimatorController;
class CapsuleCollider;
class OrbitCamera;
class Rigidbody;

/// What the probe found under the character at the last physics step.
struct GroundInfo {
  bool grounded = false;
  /// Height of the feet above the ground (negative: the ground rose above them, a step up).
  float offset = 0.0f;
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec3 point{0.0f};
};

class CharacterController : public Component {
 public:
  // --- speeds, metres per second ---
  float walkSpeed = 1.8f;    // a light push of the stick
  float runSpeed = 4.2f;     // the stick pushed all the way, or a key
  float sprintSpeed = 6.5f;  // running with a sprint key held
  /// The stick's deflection (0..1) up to which the character walks; beyond it it speeds up to a run.
  float walkDeflection = 0.5f;
  /// The part of the way to the wanted heading the character turns in one physics step.
  float turnSmoothing = 0.2f;
  /// The keys held to sprint, and a flag the game's own sprint control may set.
  std::vector<std::string> sprintKeys{"left shift", "right shift"};
  bool sprintRequested = false;

  // --- the ground ---
  /// Steps up to this height are climbed.
  float stepHeight = 0.35f;
  /// Ground up to this far below the feet pulls a walking character down (slopes, steps down).
  float snapDistance = 0.3f;
  /// Steeper ground than this (degrees) does not hold the character: it slides.
  float maxSlopeAngle = 50.0f;
  /// Layers the ground and the walls are on.
  int groundLayers = Physics::kAllLayers;
  /// A character that has fallen this far below where it last stood (through a gap in the
  /// world's ground) is put back there.
  float fallLimit = 50.0f;

  /// Where the character last meant to go, on the ground or in the air; unit length.
  glm::vec3 lastDirection{0.0f, 0.0f, 1.0f};

  // --- this frame's input (read by the input step) ---
  float horizontal() const { return h_; }
  float vertical() const { return v_; }
  /// Either axis off centre.
  bool IsMoving() const { return h_ != 0.0f || v_ != 0.0f; }
  /// A sprint key (or the sprint flag) held while moving.
  bool IsSprinting() const;
  /// How far the axes are pushed together, 0..1.
  float InputMagnitude() const;
  /// The ground direction the axes ask for, relative to the camera's heading; length 0..1.
  glm::vec3 InputDirection() const;
  /// The ground speed for this frame's input.
  float WantedSpeed() const;

  // --- the parts ---
  Rigidbody* body() const;
  CapsuleCollider* capsule() const;
  Animator* animator() const;
  OrbitCamera* orbitCamera() const { return camera_.get(); }
  /// The camera that follows the character; registers the pair with the WalkingCharacter.
  void SetOrbitCamera(OrbitCamera* camera);
  /// The walking camera object (the camera's own object), or nullptr.
  GameObject* cameraObject() const;

  BehaviourRegistry& behaviours() { return registry_; }
  const BehaviourRegistry& behaviours() const { return registry_; }
  const GroundInfo& ground() const { return ground_; }
  bool IsGrounded() const { return ground_.grounded; }

  /// Sizes the capsule (keeping its radius) to reach from clear of the ground to `height` above
  /// the feet.
  void FitCapsule(float height);

  // --- used by behaviours ---
  /// Turns the character part of the way (turnSmoothing) toward facing `direction`.
  void TurnToward(const glm::vec3& direction);
  /// Stands the character upright again, turning part of the way toward `lastDirection` laid on
  /// the ground (after flying, or when no input asks for a heading).
  void Reposition();

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 protected:
  /// A game's per-frame hooks: runs every frame right after the input step.
  virtual void AfterInput() {}
  /// Whether the walking axes reach the character this frame; while a game holds them off (its
  /// hands are busy elsewhere) the input step reads h = v = 0 and no sprint.
  virtual bool TakesWalkingInput() const { return true; }

 private:
  void ReadInput();
  void ProbeGround();
  /// Sweeps a sphere of `radius` down from the capsule's bottom, past the feet.
  bool CastProbe(float radius, RaycastHit& hit) const;
  /// The normal of the surface a probe touched (not of the edge it may have met).
  glm::vec3 SurfaceNormal(const RaycastHit& hit) const;
  void FeedAnimator();
  void Register();
  /// Remembers where it stands; puts it back there after a fall out of the world.
  void GuardFall();

  BehaviourRegistry registry_;
  GroundInfo ground_;
  Ref<OrbitCamera> camera_;
  mutable Ref<Rigidbody> body_;
  mutable Ref<CapsuleCollider> capsule_;
  mutable Ref<Animator> animator_;
  Ref<CharacterBehaviour> lastMoving_;
  glm::vec3 lastStood_{0.0f};
  bool hasStood_ = false;
  float h_ = 0.0f, v_ = 0.0f;
  bool sprintHeld_ = false;
  bool started_ = false;
  const AnimatorController* fedController_ = nullptr;
  int speedParameter_ = 0, groundedParameter_ = 0;
};

}  // namespace kf
