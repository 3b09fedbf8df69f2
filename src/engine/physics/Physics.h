#pragma once
// The physics world: colliders, rigid bodies and spring joints on Bullet, stepped once per fixed
// step, with contact callbacks and ray casts.
//
// Contact rules:
//   - a pair needs at least one side with a rigid body (kinematic counts); colliders of one body
//     never touch each other;
//   - a trigger pair reports enter, stay on every fixed step, and exit; a solid pair where one side
//     is dynamic reports enter;
//   - callbacks go to every enabled component of the collider's object and, when it differs, of
//     its rigid body's object; trigger reports name the other collider's object, collision reports
//     name the other's rigid body object when it has one (the thing that was hit);
//   - disabling a collider, deactivating or destroying its object ends its contacts without an
//     exit; enabled again inside another collider it reports a fresh enter;
//   - two colliders meet only when their objects' layers do (SetLayersCollide; every pair of
//     layers meets until told otherwise). Layers that do not meet are filtered in the broadphase:
//     their pairs are never made, cost nothing and push nothing;
//   - a solid collider on another layer than its rigid body's object does not join the body's
//     shape: it stands alone, follows its transform, reports as part of the body and never moves
//     it (a kite's line segments, on a line layer, under the kite's body).
// Thin boxes (a length at least four times their width, the shape of a line segment) that code
// moves are swept: a trigger pair of two such segments also touches when their centre lines met at
// some moment between two steps, the ends taken to move in straight lines. A line that swoops
// through another within one step therefore reports enter (and exit the step after), up to 10
// units a step (an end that jumps farther was put there, as a teleport, and is not swept). This
// holds for segments that are their own collision object (a trigger, a collider without a body, a
// collider standing alone on its layer, or the only collider of a kinematic body).
// Contacts are gathered after the Bullet step and sent afterwards over a snapshot, so callbacks may
// destroy, disable or move anything.
#include <memory>

#include "engine/scene/World.h"

namespace kf {

class Collider;
class Rigidbody;
class SpringJoint;

/// What a ray cast found.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;    // its attached body, if any
};

class Physics : public EngineSystem {
 public:
  /// Objects on this layer are never hit by ray casts.
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = ~0;
  /// Layers are 0 to 31; an object on a layer outside that range meets nothing and no ray hits it.
  static constexpr int kLayerCount = 32;
  static constexpr float kGravity = -9.81f;

  explicit Physics(World& world);
  ~Physics() override;

  int order() const override { return -100; }
  /// Reads moved transforms, steps Bullet, writes dynamic bodies back, sends contacts.
  void FixedStep(float dt) override;

  /// The nearest collider along the ray in the current world. Layer 2 is always skipped, other
  /// layers by `layerMask`; triggers are skipped unless `hitTriggers`.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kAllLayers, bool hitTriggers = false);
  /// The same in this physics world.
  bool CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               int layerMask = kAllLayers, bool hitTriggers = false);
  /// The first collider that a sphere of `radius` meets when swept from `origin` along
  /// `direction`, with the ray cast's layer and trigger rules; the colliders of the body `ignore`
  /// are passed through (a character looking past itself). `hit.distance` is how far the centre
  /// travelled, `hit.point` where the sphere touched. A sphere that starts inside a collider meets
  /// it at distance 0.
  bool CastSphere(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  RaycastHit& hit, int layerMask = kAllLayers, bool hitTriggers = false,
                  const Rigidbody* ignore = nullptr);
  /// Reads moved transforms and changed fields into Bullet now (steps and ray casts do it first).
  void SyncTransforms();

  /// Whether colliders on layers a and b meet (symmetric). Takes effect at once: pairs that may no
  /// longer meet end with an exit at the next step.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  /// Colliders in the physics world.
  size_t colliderCount() const;
  /// Pairs touching as of the last step.
  size_t touchingPairCount() const;
  /// Pairs the broadphase holds: boxes overlap, and kinds and layers can meet.
  size_t candidatePairCount() const;

  // --- used by the physics components ---
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(SpringJoint& joint);
  void Unregister(SpringJoint& joint);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kf
