#include "engine/character/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/character/CharacterBehaviour.h"
#include "engine/character/OrbitCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"
#include "engine/scene/WalkingCharacter.h"

namespace kf {
namespace {
/// The ground part of a direction, unit length, or zero when it has none.
glm::vec3 Flat(const glm::vec3& d) {
  const glm::vec3 flat(d.x, 0.0f, d.z);
  const float length = glm::length(flat);
  return length > 1e-5f ? flat / length : glm::vec3(0.0f);
}
// The probe reaches a little beyond the capsule, so a step the capsule is pressed against is found.
constexpr float kProbeShare = 1.15f;
// Feet within this of the ground stand on it, even when the character was not standing before.
constexpr float kStandTolerance = 0.05f;
// The second probe, straight down the character's middle, when the first met a high edge.
constexpr float kThinProbe = 0.05f;
// How far beyond a contact the surface is looked for.
constexpr float kSurfaceNudge = 0.03f;
// A contact normal this close to straight up is level ground (within about 2.5 degrees).
constexpr float kLevel = 0.999f;
}  // namespace

// --- parts ---------------------------------------------------------------------------------------

Rigidbody* CharacterController::body() const {
  if (!body_) body_ = GetComponent<Rigidbody>();
  return body_.get();
}

CapsuleCollider* CharacterController::capsule() const {
  if (!capsule_) capsule_ = GetComponent<CapsuleCollider>();
  return capsule_.get();
}

Animator* CharacterController::animator() const {
  if (!animator_) animator_ = GetComponent<Animator>();
  return animator_.get();
}

GameObject* CharacterController::cameraObject() const {
  OrbitCamera* camera = camera_.get();
  return camera ? &camera->gameObject() : nullptr;
}

void CharacterController::FitCapsule(float height) {
  CapsuleCollider* shape = capsule();
  if (!shape) return;
  // The rounded bottom's centre stands high enough that the steepest slope it stands on passes
  // below it, and not below a step, so a step's edge never meets the straight side.
  const float bottomCentre = std::max(stepHeight, shape->radius / std::cos(glm::radians(maxSlopeAngle)));
  const float bottom = bottomCentre - shape->radius;
  shape->height = std::max(height - bottom, 2.0f * shape->radius);
  shape->center = {0.0f, bottom + shape->height * 0.5f, 0.0f};
}

void CharacterController::SetOrbitCamera(OrbitCamera* camera) {
  camera_ = camera;
  if (camera) camera->target = &gameObject();
  if (started_) Register();
}

void CharacterController::Register() { world().System<WalkingCharacter>().Set(&gameObject(), cameraObject()); }

// --- input -------------------------------------------------------------------------------------

bool CharacterController::IsSprinting() const { return sprintHeld_ && IsMoving(); }

float CharacterController::InputMagnitude() const { return std::min(1.0f, glm::length(glm::vec2(h_, v_))); }

glm::vec3 CharacterController::InputDirection() const {
  const glm::vec3 d = world().System<WalkingCharacter>().MoveDirection(h_, v_);
  const float length = glm::length(d);
  return length > 1.0f ? d / length : d;
}

float CharacterController::WantedSpeed() const {
  const float push = InputMagnitude();
  if (push <= 0.0f) return 0.0f;
  if (IsSprinting()) return sprintSpeed;
  if (push <= walkDeflection) return walkSpeed * push / std::max(walkDeflection, 1e-3f);
  const float runShare = (push - walkDeflection) / std::max(1.0f - walkDeflection, 1e-3f);
  return walkSpeed + (runSpeed - walkSpeed) * runShare;
}

void CharacterController::ReadInput() {
  if (!TakesWalkingInput()) {
    h_ = v_ = 0.0f;
    sprintHeld_ = false;
    return;
  }
  h_ = Input::GetAxis("Horizontal");
  v_ = Input::GetAxis("Vertical");
  sprintHeld_ = sprintRequested;
  for (const std::string& key : sprintKeys) sprintHeld_ = sprintHeld_ || Input::GetKey(key);
}

// --- turning -------------------------------------------------------------------------------------

void CharacterController::TurnToward(const glm::vec3& direction) {
  const glm::quat now = transform().rotation();
  transform().SetRotation(Slerp(now, LookRotationOr(direction, now), turnSmoothing));
}

void CharacterController::Reposition() {
  glm::vec3 heading = Flat(lastDirection);
  if (heading == glm::vec3(0.0f)) heading = Flat(transform().forward());
  if (heading == glm::vec3(0.0f)) heading = {0.0f, 0.0f, 1.0f};
  TurnToward(heading);
}

// --- the frame ---------------------------------------------------------------------------------

void CharacterController::Start() {
  started_ = true;
  Register();
}

bool CharacterController::CastProbe(float radius, RaycastHit& hit) const {
  Physics* physics = world().FindSystem<Physics>();
  if (!physics) return false;
  // Down past the feet from a step above them: the sphere's bottom starts `stepHeight` up, so the
  // top of any step the character may climb is met on the way down.
  const glm::vec3 from = transform().position() + glm::vec3(0.0f, stepHeight + radius, 0.0f);
  return physics->CastSphere(from, radius, {0.0f, -1.0f, 0.0f}, stepHeight + snapDistance, hit, groundLayers, false,
                             body());
}

glm::vec3 CharacterController::SurfaceNormal(const RaycastHit& hit) const {
  // Level ground is the common case and needs no second look.
  if (hit.normal.y >= kLevel) return hit.normal;
  // A sweep that meets an edge reports the edge's rounded normal; the surface is what a short ray
  // finds just beyond the contact, away from the character.
  const glm::vec3 away = Flat(hit.point - transform().position());
  RaycastHit surface;
  Physics* physics = world().FindSystem<Physics>();
  if (physics && physics->CastRay(hit.point + away * kSurfaceNudge + glm::vec3(0.0f, kSurfaceNudge, 0.0f),
                                  {0.0f, -1.0f, 0.0f}, kSurfaceNudge * 2.0f, surface, groundLayers))
    return surface.normal;
  return hit.normal;
}

void CharacterController::ProbeGround() {
  const bool wasGrounded = ground_.grounded;
  const glm::vec3 feet = transform().position();
  // Steps are measured from the level it stands on (a push against an edge may have lifted it).
  const float level = wasGrounded ? feet.y - ground_.offset : feet.y;
  ground_ = GroundInfo{};
  const CapsuleCollider* shape = capsule();
  if (!shape) return;
  RaycastHit hit;
  if (!CastProbe(shape->radius * kProbeShare * transform().lossyScale().x, hit)) return;
  // The edge of something higher than a step, reached by the side of the probe as the capsule
  // presses against it, is a wall: the ground is what lies under the character itself.
  if (hit.point.y - level > stepHeight && (!CastProbe(kThinProbe, hit) || hit.point.y - level > stepHeight)) return;
  const float slopeCosine = std::cos(glm::radians(maxSlopeAngle));
  const glm::vec3 n = SurfaceNormal(hit);
  ground_.normal = n;
  ground_.point = hit.point;
  // The touched surface carried on under the feet: a slope's height there, a step's own level.
  const glm::vec3 across = feet - hit.point;
  const float height = hit.point.y - (n.x * across.x + n.z * across.z) / std::max(n.y, slopeCosine);
  ground_.offset = feet.y - height;
  // A standing character follows the ground down steps and slopes; a falling one lands on it.
  const bool near = ground_.offset <= kStandTolerance || wasGrounded;
  ground_.grounded = n.y >= slopeCosine && near;
}

void CharacterController::GuardFall() {
  const glm::vec3 at = transform().position();
  if (ground_.grounded) {
    lastStood_ = at;
    hasStood_ = true;
    return;
  }
  if (!hasStood_ || at.y > lastStood_.y - fallLimit) return;
  Log::Warning(Str("\"", gameObject().name, "\" fell out of the world at (", at.x, ", ", at.y, ", ", at.z,
                   "): put back where it last stood"));
  transform().SetPosition(lastStood_);
  if (Rigidbody* b = body()) b->SetVelocity(glm::vec3(0.0f));
}

void CharacterController::FixedUpdate() {
  ProbeGround();
  GuardFall();
  CharacterBehaviour* moving = registry_.Moving();
  // Whatever a behaviour changed of the camera's limits does not outlast its turn.
  if (moving != lastMoving_.get()) {
    if (OrbitCamera* camera = camera_.get()) camera->ResetMaxVerticalAngle();
    lastMoving_ = moving;
  }
  registry_.FixedStep(Time::fixedDeltaTime());
}

void CharacterController::FeedAnimator() {
  Animator* a = animator();
  if (!a || !a->enabled()) return;
  // Only the parameters its state machine has, so an animator without them logs nothing.
  if (a->controller() != fedController_) {
    fedController_ = a->controller();
    speedParameter_ = a->HasParameter("Speed") ? Animator::StringToHash("Speed") : 0;
    groundedParameter_ = a->HasParameter("Grounded") ? Animator::StringToHash("Grounded") : 0;
  }
  if (speedParameter_) {
    const Rigidbody* b = body();
    const glm::vec3 v = b ? b->velocity() : glm::vec3(0.0f);
    a->SetFloat(speedParameter_, glm::length(glm::vec2(v.x, v.z)));
  }
  if (groundedParameter_) a->SetBool(groundedParameter_, ground_.grounded);
}

void CharacterController::Update() {
  ReadInput();
  FeedAnimator();
  AfterInput();
}

}  // namespace kf
