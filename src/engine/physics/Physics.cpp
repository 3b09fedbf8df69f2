#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SegmentSweep.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

constexpr int kAllMask = -1;

// What the user pointer of a Bullet object is.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

// A solid pair starts touching at this depth and stays touching while its manifold holds a point:
// resting contacts hover around zero, and must not report a fresh enter every few steps.
constexpr float kSolidTouch = 0.01f;
constexpr float kMaxRayLength = 1e6f;
// A box at least this many times longer than its widest side is a line segment, swept between steps.
constexpr float kThinRatio = 4.0f;
// A segment whose end jumps farther than this in one step (500 units a second) was put somewhere
// new, not moved there: it is not swept along the jump.
constexpr float kLongestSweep = 10.0f;

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Pairs that can never report anything are never made: at least one side needs a rigid body, one
// side must be a trigger or a dynamic body, and the colliders of one body never meet. (The
// broadphase already skips most such pairs by kind, and every pair of layers that must not meet;
// this is the exact rule.)
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (p0->m_collisionFilterMask == 0 || p1->m_collisionFilterMask == 0) return false;
    int both = p0->m_collisionFilterGroup | p1->m_collisionFilterGroup;
    if (!(both & kBodyBit) || !(both & (kTriggerBit | kDynamicBit))) return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return a->getUserIndex2() == 0 || a->getUserIndex2() != b->getUserIndex2();
  }
};

// Drag as a fraction per second, the way Bullet damps: v *= (1 - d)^dt. A drag of k slows a body
// as v' = -k v would over one fixed step.
float DampingFor(float drag) {
  if (drag <= 0) return 0;
  float perStep = 1.0f / (1.0f + drag * Time::kFixedStep);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / Time::kFixedStep), 0.0f, 1.0f);
}

int FactorBits(const Rigidbody& rb) {
  return rb.constraints | (rb.freezeRotation ? kFreezeRotation : 0);
}

int LongestAxis(const glm::vec3& v) { return v.x >= v.y ? (v.x >= v.z ? 0 : 2) : (v.y >= v.z ? 1 : 2); }

bool IsThin(const ColliderShape& shape) {
  if (shape.kind != ColliderShape::Kind::Box) return false;
  const int k = LongestAxis(shape.extents);
  const float width = std::max(shape.extents[(k + 1) % 3], shape.extents[(k + 2) % 3]);
  return shape.extents[k] >= kThinRatio * width;
}

// A solid collider joins its body's shape only on the body's layer; any other stands alone.
bool JoinsBody(const Collider& c, const Rigidbody* rb) {
  return rb && !c.isTrigger && c.gameObject().layer == rb->gameObject().layer;
}

}  // namespace

struct Physics::Impl {
  enum class EventKind { Enter, Stay, Exit, Collision };
  struct Touch {
    uint64_t key;
    Collider* a;
    Collider* b;
    uint32_t idA, idB;
    bool trigger;
    glm::vec3 point;
  };
  struct Event {
    EventKind kind;
    Touch touch;
  };

  explicit Impl(World& w) : world(w) {
    dynamics.setGravity(btVector3(0, kGravity, 0));
    dynamics.getPairCache()->setOverlapFilterCallback(&filter);
  }

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  PhysicsBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::vector<SpringJoint*> joints;
  std::unordered_map<uint32_t, Collider*> live;
  std::unordered_map<const GameObject*, Rigidbody*> bodyOf;
  std::vector<Touch> touching;  // sorted by key, as of the last step
  std::vector<Touch> current;
  std::vector<Event> events;
  uint32_t nextColliderId = 1;
  uint32_t nextBodyId = 1;
  uint64_t stepCount = 0;
  bool anySwept = false;  // a segment moved this step
  bool boxesStale = false;  // something moved since the broadphase last saw it

  // --- finding -------------------------------------------------------------------------------

  Rigidbody* BodyFor(const GameObject& object) const {
    if (bodyOf.empty()) return nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
      auto it = bodyOf.find(&t->gameObject());
      if (it != bodyOf.end()) return it->second;
    }
    return nullptr;
  }

  static Collider* ColliderOf(const btCollisionObject* object, int child) {
    if (object->getUserIndex() == kColliderTag) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    auto* rb = static_cast<Rigidbody*>(object->getUserPointer());
    if (child >= 0 && static_cast<size_t>(child) < rb->members_.size()) return rb->members_[static_cast<size_t>(child)];
    return rb->members_.size() == 1 ? rb->members_.front() : nullptr;
  }

  bool Live(const Collider* c, uint32_t id) const {
    auto it = live.find(id);
    return it != live.end() && it->second == c && !c->destroyPending();
  }

  static btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center)));
  }

  // A thin box as its centre line and the radius of the capsule that fits inside it.
  static Segment CentreLine(const Collider& c) {
    // Bullet has the pose already of a collider standing alone or being its body's whole shape.
    if (c.btObject_) return CentreLine(c, c.btObject_->getWorldTransform());
    if (c.inCompound_ && c.placedBody_->direct_) return CentreLine(c, c.placedBody_->btBody_->getWorldTransform());
    return CentreLine(c, ColliderPose(c));
  }
  static Segment CentreLine(const Collider& c, const btTransform& pose) {
    const glm::vec3& half = c.shape_.extents;
    const int k = LongestAxis(half);
    Segment line;
    line.radius = std::min(half[(k + 1) % 3], half[(k + 2) % 3]);
    const glm::vec3 along = ToGlm(pose.getBasis().getColumn(k)) * (half[k] - line.radius);
    const glm::vec3 middle = ToGlm(pose.getOrigin());
    line.a = middle - along;
    line.b = middle + along;
    return line;
  }

  // The collision object a segment is swept as: its own, or that of the kinematic body whose only
  // collider it is. Null when it cannot be swept (one of several in a compound, or dynamic).
  static btCollisionObject* SweptObject(const Collider& c) {
    if (c.btObject_) return c.btObject_.get();
    const Rigidbody* rb = c.placedBody_;
    const bool wholeShape = c.inCompound_ && rb && rb->inWorld_ && rb->members_.size() == 1;
    return wholeShape && rb->placedKinematic_ ? rb->btBody_.get() : nullptr;
  }

  // --- broadphase boxes ----------------------------------------------------------------------
  // A step recomputes every box; a ray cast between steps must see what code moved since.

  template <class T>
  void MarkBoxStale(T& item) {
    item.boxStale_ = true;
    boxesStale = true;
  }

  void RefreshStaleBoxes() {
    if (!boxesStale) return;
    boxesStale = false;
    for (Collider* c : colliders) {
      if (!c->boxStale_) continue;
      c->boxStale_ = false;
      if (c->btObject_) dynamics.updateSingleAabb(c->btObject_.get());
    }
    for (Rigidbody* rb : bodies) {
      if (!rb->boxStale_) continue;
      rb->boxStale_ = false;
      if (rb->inWorld_) dynamics.updateSingleAabb(rb->btBody_.get());
    }
  }

  // --- colliders -----------------------------------------------------------------------------

  void Place(Collider& c) {
    Rigidbody* rb = BodyFor(c.gameObject());
    c.scale_ = c.transform().lossyScale();
    c.shape_ = c.Describe(c.scale_);
    c.btShape_ = c.Build(c.shape_);
    c.placedBody_ = rb;
    c.placedTrigger_ = c.isTrigger;
    c.placedLayer_ = c.gameObject().layer;
    c.placedCenter_ = c.center;
    c.seenVersion_ = c.transform().version();
    c.thin_ = IsThin(c.shape_);
    if (c.thin_) c.sweepFrom_ = c.sweepTo_ = CentreLine(c, ColliderPose(c));  // no sweep from where it was
    c.sweptStep_ = 0;
    c.lineMoved_ = false;
    if (JoinsBody(c, rb)) {
      c.inCompound_ = true;
      rb->members_.push_back(&c);
      rb->membersDirty_ = true;
      return;
    }
    c.inCompound_ = false;
    c.btObject_ = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.btObject_;
    o.setCollisionShape(c.btShape_.get());
    o.setWorldTransform(ColliderPose(c));
    o.setUserPointer(&c);
    o.setUserIndex(kColliderTag);
    o.setUserIndex2(rb ? static_cast<int>(rb->id_) : 0);
    o.setUserIndex3(c.placedLayer_);
    int flags = rb ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    int group = (rb ? kBodyBit : 0) | (c.isTrigger ? kTriggerBit : 0);
    dynamics.addCollisionObject(&o, group, kAllMask);
  }

  void Displace(Collider& c) {
    if (c.inCompound_ && c.placedBody_) {
      Rigidbody& rb = *c.placedBody_;
      if (rb.direct_) {
        // The body must not keep pointing at a shape that goes away; it returns to the world with
        // its new shape at the next sync.
        RemoveBody(rb);
        rb.btBody_->setCollisionShape(rb.btShape_.get());
        rb.direct_ = false;
      }
      if (rb.btShape_) rb.btShape_->removeChildShape(c.btShape_.get());
      rb.members_.erase(std::remove(rb.members_.begin(), rb.members_.end(), &c), rb.members_.end());
      rb.membersDirty_ = true;
    }
    if (c.btObject_) {
      dynamics.removeCollisionObject(c.btObject_.get());
      c.btObject_.reset();
    }
    c.btShape_.reset();
    c.inCompound_ = false;
    c.placedBody_ = nullptr;
  }

  void Replace(Collider& c) {
    Displace(c);
    Place(c);
  }

  void SyncCollider(Collider& c) {
    const Transform& t = c.transform();
    const uint64_t version = t.version();
    const bool moved = version != c.seenVersion_;
    if (moved) {
      c.scale_ = t.lossyScale();
      // A re-parented collider may now belong to another body.
      if (BodyFor(c.gameObject()) != c.placedBody_) return Replace(c);
    }
    if (c.isTrigger != c.placedTrigger_ || c.gameObject().layer != c.placedLayer_ ||
        JoinsBody(c, c.placedBody_) != c.inCompound_)
      return Replace(c);
    ColliderShape shape = c.Describe(c.scale_);
    const bool reshaped = !(shape == c.shape_);
    if (reshaped) {
      if (!c.Reshape(*c.btShape_, shape)) return Replace(c);
      c.shape_ = shape;
      const bool wasThin = c.thin_;
      c.thin_ = IsThin(shape);
      if (c.thin_ && !wasThin) c.sweepTo_ = CentreLine(c, ColliderPose(c));  // a segment from now on, swept from here
    }
    const bool recentred = c.center != c.placedCenter_;
    c.placedCenter_ = c.center;
    c.seenVersion_ = version;
    if (!moved && !reshaped && !recentred) return;
    if (c.thin_) c.lineMoved_ = true;
    if (c.inCompound_) {
      c.placedBody_->membersMoved_ = true;
      if (reshaped) c.placedBody_->placedMass_ = -1;  // the inertia follows the shape, next step
      if (recentred) c.placedBody_->membersDirty_ = true;  // may leave or take the body's origin
    } else {
      c.btObject_->setWorldTransform(ColliderPose(c));
      MarkBoxStale(c);
    }
  }

  // --- bodies --------------------------------------------------------------------------------

  void AddBody(Rigidbody& rb) {
    btRigidBody& body = *rb.btBody_;
    const bool kinematic = rb.isKinematic;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    SetMass(rb);
    body.forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    rb.placedLayer_ = rb.gameObject().layer;
    body.setUserIndex3(rb.placedLayer_);
    int group = kBodyBit | (kinematic ? 0 : kDynamicBit);
    dynamics.addRigidBody(&body, group, rb.members_.empty() ? 0 : kAllMask);
    rb.inWorld_ = true;
    rb.placedKinematic_ = kinematic;
  }

  void RemoveBody(Rigidbody& rb) {
    if (!rb.inWorld_) return;
    dynamics.removeRigidBody(rb.btBody_.get());
    rb.inWorld_ = false;
  }

  void SetMass(Rigidbody& rb) {
    btRigidBody& body = *rb.btBody_;
    rb.placedMass_ = rb.mass;
    if (rb.isKinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
    } else {
      float mass = std::max(rb.mass, 1e-4f);
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      // A body without solid colliders still needs to turn sensibly under torques.
      if (rb.members_.empty() || inertia.length2() < 1e-12f) inertia = btVector3(1, 1, 1) * (0.1f * mass);
      body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
  }

  static bool SitsAtOrigin(const Collider& c, const Rigidbody& rb) {
    return &c.gameObject() == &rb.gameObject() && c.center == glm::vec3(0.0f);
  }

  // The body's shape from its solid colliders: the one collider's own shape when it sits at the
  // body's origin (the common case, and cheaper to collide), otherwise a compound.
  void RebuildCompound(Rigidbody& rb) {
    btCompoundShape& compound = *rb.btShape_;
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    const bool direct = rb.members_.size() == 1 && SitsAtOrigin(*rb.members_[0], rb);
    if (!direct) {
      const btTransform toBody = PoseOf(rb.transform()).inverse();
      for (Collider* m : rb.members_) compound.addChildShape(toBody * ColliderPose(*m), m->btShape_.get());
      compound.recalculateLocalAabb();
    }
    btCollisionShape* shape = direct ? rb.members_[0]->btShape_.get() : rb.btShape_.get();
    rb.membersDirty_ = false;
    rb.membersMoved_ = false;
    // A new shape kind or a changed mask (a body without solid colliders takes part in no pairs)
    // reaches the broadphase only by adding the body again.
    const bool wantPairs = !rb.members_.empty();
    const btBroadphaseProxy* proxy = rb.btBody_->getBroadphaseHandle();
    if (!rb.inWorld_ || !proxy || (proxy->m_collisionFilterMask != 0) != wantPairs ||
        rb.btBody_->getCollisionShape() != shape) {
      RemoveBody(rb);
      rb.btBody_->setCollisionShape(shape);
      rb.direct_ = direct;
      AddBody(rb);
    } else {
      if (!rb.isKinematic) SetMass(rb);
      MarkBoxStale(rb);
    }
  }

  void MoveCompoundChildren(Rigidbody& rb) {
    rb.membersMoved_ = false;
    if (rb.direct_) return;  // the shape moves with the body itself
    btCompoundShape& compound = *rb.btShape_;
    const btTransform toBody = PoseOf(rb.transform()).inverse();
    for (size_t i = 0; i < rb.members_.size(); ++i)
      compound.updateChildTransform(static_cast<int>(i), toBody * ColliderPose(*rb.members_[i]), false);
    compound.recalculateLocalAabb();
    MarkBoxStale(rb);
  }

  void SyncBodySettings(Rigidbody& rb) {
    btRigidBody& body = *rb.btBody_;
    if (rb.isKinematic != rb.placedKinematic_) {
      // Whatever speed code-driven motion implied is not carried into free flight.
      RemoveBody(rb);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      AddBody(rb);
    } else if (rb.inWorld_ && rb.gameObject().layer != rb.placedLayer_) {
      // The broadphase knows a proxy's layer from when it was made. (Its colliders decide again
      // whether they join it as they sync.)
      RemoveBody(rb);
      AddBody(rb);
    } else if (!rb.isKinematic && rb.mass != rb.placedMass_) {
      SetMass(rb);
    }
    if (rb.useGravity != rb.placedGravity_) {
      rb.placedGravity_ = rb.useGravity;
      body.setGravity(btVector3(0, rb.useGravity ? kGravity : 0, 0));
      body.activate();
    }
    if (rb.drag != rb.placedDrag_ || rb.angularDrag != rb.placedAngularDrag_) {
      rb.placedDrag_ = rb.drag;
      rb.placedAngularDrag_ = rb.angularDrag;
      body.setDamping(DampingFor(rb.drag), DampingFor(rb.angularDrag));
    }
    int bits = FactorBits(rb);
    if (bits != rb.placedFactors_) {
      rb.placedFactors_ = bits;
      auto free = [bits](int flag) { return (bits & flag) ? 0.0f : 1.0f; };
      body.setLinearFactor(btVector3(free(kFreezePositionX), free(kFreezePositionY), free(kFreezePositionZ)));
      body.setAngularFactor(btVector3(free(kFreezeRotationX), free(kFreezeRotationY), free(kFreezeRotationZ)));
    }
  }

  void SyncBodyPose(Rigidbody& rb) {
    Transform& t = rb.transform();
    if (rb.hasMove_ || rb.hasTurn_) {
      if (rb.hasMove_) t.SetPosition(rb.movePosition_);
      if (rb.hasTurn_) t.SetRotation(rb.moveRotation_);
      rb.hasMove_ = rb.hasTurn_ = false;
    }
    btRigidBody& body = *rb.btBody_;
    const uint64_t version = t.version();
    if (version != rb.seenVersion_) {
      rb.seenVersion_ = version;
      const btTransform pose = PoseOf(t);
      body.setWorldTransform(pose);
      MarkBoxStale(rb);
      // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives the
      // body's velocity from the two, so it pushes what it moves into. A dynamic body teleports.
      if (!rb.isKinematic) {
        body.setInterpolationWorldTransform(pose);
        body.activate();
      }
    }
    rb.stepVelocity_ = ToGlm(body.getLinearVelocity());
  }

  void WriteBack(Rigidbody& rb) {
    btRigidBody& body = *rb.btBody_;
    if (rb.isKinematic || !rb.inWorld_ || !body.isActive()) return;
    Transform& t = rb.transform();
    const btTransform& pose = body.getWorldTransform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    rb.seenVersion_ = t.version();
    // Its solid colliders moved with it; only their own later moves need reading.
    for (Collider* m : rb.members_) m->seenVersion_ = m->transform().version();
  }

  // --- joints --------------------------------------------------------------------------------

  void DropConstraint(SpringJoint& j) {
    if (j.constraint_) dynamics.removeConstraint(j.constraint_.get());
    j.constraint_.reset();
    j.placedBody_ = j.placedConnected_ = nullptr;
  }

  void BuildConstraint(SpringJoint& j, Rigidbody& own, Rigidbody* other) {
    const Transform& t = j.transform();
    const glm::vec3 worldAnchor = t.TransformPoint(j.anchor);
    const btTransform ownFrame(btQuaternion::getIdentity(), ToBt(own.transform().InverseTransformPoint(worldAnchor) *
                                                                 own.transform().lossyScale()));
    if (j.autoConfigureConnectedAnchor)
      j.connectedAnchor = other ? other->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    glm::vec3 otherPoint = other ? j.connectedAnchor * other->transform().lossyScale() : j.connectedAnchor;
    const btTransform otherFrame(btQuaternion::getIdentity(), ToBt(otherPoint));
    btGeneric6DofSpring2Constraint* c = nullptr;
    if (other) {
      c = new btGeneric6DofSpring2Constraint(*own.btBody_, *other->btBody_, ownFrame, otherFrame);
    } else {
      // The one-body form fixes frame A in the world and puts the body on side B.
      c = new btGeneric6DofSpring2Constraint(*own.btBody_, ownFrame);
      c->setFrames(otherFrame, ownFrame);
    }
    j.constraint_.reset(c);
    c->setLinearLowerLimit(btVector3(1, 1, 1));  // lower above upper: free
    c->setLinearUpperLimit(btVector3(-1, -1, -1));
    c->setAngularLowerLimit(btVector3(1, 1, 1));
    c->setAngularUpperLimit(btVector3(-1, -1, -1));
    for (int axis = 0; axis < 3; ++axis) c->enableSpring(axis, true);
    dynamics.addConstraint(c, true);
    j.placedBody_ = &own;
    j.placedConnected_ = other;
  }

  void SyncJoint(SpringJoint& j) {
    auto it = bodyOf.find(&j.gameObject());
    Rigidbody* own = it == bodyOf.end() ? nullptr : it->second;
    Rigidbody* other = j.connectedBody.get();
    if (other && other->id_ == 0) other = nullptr;
    if (!own) return DropConstraint(j);
    if (own != j.placedBody_ || other != j.placedConnected_ || !j.constraint_) {
      DropConstraint(j);
      BuildConstraint(j, *own, other);
    }
    btGeneric6DofSpring2Constraint& c = *j.constraint_;
    // The spring rests anywhere between the two distances: its rest point is the current offset
    // clamped into that range, so it pulls only from outside.
    c.calculateTransforms();
    const btVector3 offset = c.getCalculatedTransformA().inverse() * c.getCalculatedTransformB().getOrigin();
    const float distance = offset.length();
    const float low = std::max(0.0f, j.minDistance), high = std::max(low, j.maxDistance);
    const float rest = std::clamp(distance, low, high);
    const btVector3 target = distance > 1e-6f ? offset * (rest / distance) : btVector3(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
      c.setStiffness(axis, std::max(0.0f, j.spring));
      c.setDamping(axis, std::max(0.0f, j.damper));
      c.setEquilibriumPoint(axis, target[axis]);
    }
  }

  // --- the step ------------------------------------------------------------------------------

  void DropDestroyPending() {
    for (size_t i = colliders.size(); i-- > 0;)
      if (colliders[i]->destroyPending()) UnregisterCollider(*colliders[i]);
    for (size_t i = joints.size(); i-- > 0;)
      if (joints[i]->destroyPending()) UnregisterJoint(*joints[i]);
    for (size_t i = bodies.size(); i-- > 0;)
      if (bodies[i]->destroyPending()) UnregisterBody(*bodies[i]);
  }

  void Sync() {
    DropDestroyPending();
    for (Rigidbody* rb : bodies) {
      SyncBodySettings(*rb);
      SyncBodyPose(*rb);
    }
    // Index loop: a collider that changes body is placed again, which never reorders the list.
    for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i]);
    for (Rigidbody* rb : bodies) {
      if (rb->membersDirty_)
        RebuildCompound(*rb);
      else if (rb->membersMoved_)
        MoveCompoundChildren(*rb);
    }
    for (SpringJoint* j : joints) SyncJoint(*j);
  }

  const Touch* Previous(uint64_t key) const {
    auto it = std::lower_bound(touching.begin(), touching.end(), key,
                               [](const Touch& t, uint64_t k) { return t.key < k; });
    return it != touching.end() && it->key == key ? &*it : nullptr;
  }

  // Part of a dynamic body's shape (a collider standing alone is moved by code, even on a dynamic body).
  static bool Dynamic(const Collider& c) {
    return c.inCompound_ && c.placedBody_ && !c.placedBody_->placedKinematic_;
  }

  // Touching pairs from the dispatcher's manifolds. A trigger pair counts while a point lies inside
  // (ghost objects would only give bounding boxes); its manifold is then cleared, so next step's
  // points are all fresh and a box that slid off does not linger on an old point.
  void GatherTouches() {
    current.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      bool trigger = false;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& point = m->getContactPoint(p);
        Collider* a = ColliderOf(m->getBody0(), point.m_index0);
        Collider* b = ColliderOf(m->getBody1(), point.m_index1);
        if (!a || !b || a == b) continue;
        trigger = a->placedTrigger_ || b->placedTrigger_;
        if (!trigger && !Dynamic(*a) && !Dynamic(*b)) continue;
        const uint64_t key = PairKey(a->id_, b->id_);
        const Touch* before = trigger ? nullptr : Previous(key);
        const float limit = trigger ? 0.0f : (before && !before->trigger ? 1e30f : kSolidTouch);
        if (point.getDistance() >= limit) continue;
        current.push_back({key, a, b, a->id_, b->id_, trigger, ToGlm(point.getPositionWorldOnB())});
      }
      if (trigger) m->clearManifold();
    }
    SortCurrent();
    GatherSweptTouches();
  }

  void SortCurrent() {
    std::sort(current.begin(), current.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
                  current.end());
  }

  static bool Holds(const std::vector<Touch>& sorted, size_t count, uint64_t key) {
    auto end = sorted.begin() + static_cast<std::ptrdiff_t>(count);
    auto it = std::lower_bound(sorted.begin(), end, key, [](const Touch& t, uint64_t k) { return t.key < k; });
    return it != end && it->key == key;
  }

  // Where a segment was at the start of this step.
  const Segment& StartOf(const Collider& c) const { return c.sweptStep_ == stepCount ? c.sweepFrom_ : c.sweepTo_; }

  // Before the step: each segment that code moved remembers where it came from, and its broadphase
  // box covers the way, so the pairs it crossed exist when the step is over.
  void TrackSweeps() {
    ++stepCount;
    anySwept = false;
    for (Collider* c : colliders) {
      if (!c->lineMoved_) continue;
      c->lineMoved_ = false;
      const Segment now = CentreLine(*c);
      if (now == c->sweepTo_) continue;
      c->sweepFrom_ = c->sweepTo_;
      c->sweepTo_ = now;
      const float jump = std::max(glm::length(now.a - c->sweepFrom_.a), glm::length(now.b - c->sweepFrom_.b));
      btCollisionObject* object = SweptObject(*c);
      if (!object || !object->getBroadphaseHandle() || jump > kLongestSweep) continue;
      c->sweptStep_ = stepCount;
      anySwept = true;
      const Segment& from = c->sweepFrom_;
      const glm::vec3 reach(from.radius);
      broadphase.Sweep(object->getBroadphaseHandle(), ToBt(glm::min(from.a, from.b) - reach),
                       ToBt(glm::max(from.a, from.b) + reach));
    }
  }

  // Trigger pairs of segments that touch at neither step but met in between.
  void GatherSweptTouches() {
    if (!anySwept) return;
    const size_t settled = current.size();
    const btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      auto* first = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* second = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      Collider* a = ColliderOf(first, -1);
      Collider* b = ColliderOf(second, -1);
      if (!a || !b || !a->thin_ || !b->thin_ || !(a->placedTrigger_ || b->placedTrigger_)) continue;
      if (a->sweptStep_ != stepCount && b->sweptStep_ != stepCount) continue;
      if (SweptObject(*a) != first || SweptObject(*b) != second) continue;
      const uint64_t key = PairKey(a->id_, b->id_);
      if (Previous(key) || Holds(current, settled, key)) continue;
      glm::vec3 where;
      if (SegmentsMeet(StartOf(*a), a->sweepTo_, StartOf(*b), b->sweepTo_, where))
        current.push_back({key, a, b, a->id_, b->id_, true, where});
    }
    if (current.size() > settled) SortCurrent();
  }

  // Compares the touching pairs with the last step's. Pairs whose collider left the physics world
  // (disabled, deactivated, destroyed) end without a word.
  void DiffTouches() {
    events.clear();
    size_t i = 0, j = 0;
    while (i < touching.size() || j < current.size()) {
      const bool takeOld = j == current.size() || (i < touching.size() && touching[i].key < current[j].key);
      const bool takeNew = i == touching.size() || (j < current.size() && current[j].key < touching[i].key);
      if (takeOld) {
        const Touch& gone = touching[i++];
        if (gone.trigger && Live(gone.a, gone.idA) && Live(gone.b, gone.idB)) events.push_back({EventKind::Exit, gone});
      } else if (takeNew) {
        const Touch& fresh = current[j++];
        events.push_back({fresh.trigger ? EventKind::Enter : EventKind::Collision, fresh});
      } else {
        const Touch& before = touching[i++];
        const Touch& now = current[j++];
        if (before.trigger != now.trigger)
          events.push_back({now.trigger ? EventKind::Enter : EventKind::Collision, now});
        else if (now.trigger)
          events.push_back({EventKind::Stay, now});
      }
    }
    touching.swap(current);
  }

  // Who a contact names as "the other": for triggers the other collider's object, for collisions
  // the thing that was hit, its rigid body's object when it has one.
  static GameObject& NamedObject(const Collider& c, bool collision) {
    return collision && c.placedBody_ ? c.placedBody_->gameObject() : c.gameObject();
  }

  static void DeliverTo(GameObject& object, EventKind kind, const Contact& contact) {
    const auto& components = object.components();
    for (size_t i = 0, n = components.size(); i < n; ++i) {
      Component* c = components[i].get();
      if (!c->alive() || c->destroyPending() || !c->isActiveAndEnabled()) continue;
      switch (kind) {
        case EventKind::Enter: c->OnTriggerEnter(contact); break;
        case EventKind::Stay: c->OnTriggerStay(contact); break;
        case EventKind::Exit: c->OnTriggerExit(contact); break;
        case EventKind::Collision: c->OnCollisionEnter(contact); break;
      }
    }
  }

  void Send(const Event& e, Collider* self, uint32_t selfId, Collider* other, uint32_t otherId) {
    // An earlier callback of this step may have switched either side off.
    if (!Live(self, selfId) || !Live(other, otherId)) return;
    const bool collision = e.kind == EventKind::Collision;
    GameObject& named = NamedObject(*other, collision);
    Contact contact;
    contact.otherCollider = other;
    contact.other = &named;
    contact.otherTag = named.tag;
    contact.otherName = named.name;
    contact.point = e.touch.point;
    glm::vec3 mine = self->placedBody_ ? self->placedBody_->stepVelocity_ : glm::vec3(0.0f);
    glm::vec3 theirs = other->placedBody_ ? other->placedBody_->stepVelocity_ : glm::vec3(0.0f);
    contact.relativeVelocity = mine - theirs;
    GameObject& own = self->gameObject();
    DeliverTo(own, e.kind, contact);
    if (self->placedBody_ && &self->placedBody_->gameObject() != &own && Live(self, selfId))
      DeliverTo(self->placedBody_->gameObject(), e.kind, contact);
  }

  void Dispatch() {
    std::vector<Event> snapshot;
    snapshot.swap(events);
    for (const Event& e : snapshot) {
      Send(e, e.touch.a, e.touch.idA, e.touch.b, e.touch.idB);
      Send(e, e.touch.b, e.touch.idB, e.touch.a, e.touch.idA);
    }
    snapshot.clear();
    events.swap(snapshot);  // keep the buffer for the next step
  }

  void Step(float dt) {
    Sync();
    TrackSweeps();
    dynamics.stepSimulation(dt, 0);
    boxesStale = false;  // the step brought every box up to date
    for (Rigidbody* rb : bodies) WriteBack(*rb);
    GatherTouches();
    DiffTouches();
    Dispatch();
  }

  // --- registration --------------------------------------------------------------------------

  void RegisterCollider(Collider& c) {
    if (c.id_ != 0) return;
    c.id_ = nextColliderId++;
    c.slot_ = colliders.size();
    colliders.push_back(&c);
    live[c.id_] = &c;
    Place(c);
  }

  void UnregisterCollider(Collider& c) {
    if (c.id_ == 0) return;
    Displace(c);
    live.erase(c.id_);
    c.id_ = 0;
    Collider* last = colliders.back();
    colliders[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders.pop_back();
  }

  void RegisterBody(Rigidbody& rb) {
    if (rb.id_ != 0) return;
    if (bodyOf.count(&rb.gameObject())) {
      Log::Warning(Str("object '", rb.gameObject().name, "' has two rigid bodies; the second is ignored"));
      return;
    }
    rb.id_ = nextBodyId++;
    bodies.push_back(&rb);
    bodyOf[&rb.gameObject()] = &rb;
    rb.btShape_ = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, rb.btShape_.get());
    rb.btBody_ = std::make_unique<btRigidBody>(info);
    rb.btBody_->setUserPointer(&rb);
    rb.btBody_->setUserIndex(kBodyTag);
    rb.btBody_->setUserIndex2(static_cast<int>(rb.id_));
    rb.btBody_->setWorldTransform(PoseOf(rb.transform()));
    rb.btBody_->setInterpolationWorldTransform(rb.btBody_->getWorldTransform());
    rb.seenVersion_ = rb.transform().version();
    rb.placedGravity_ = !rb.useGravity;  // force the first settings pass to apply everything
    rb.placedDrag_ = rb.placedAngularDrag_ = -1;
    rb.placedFactors_ = -1;
    rb.members_.clear();
    // Colliders below now belong to this body (or to a nearer one).
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
      if (c->id_ != 0 && BodyFor(c->gameObject()) != c->placedBody_) Replace(*c);
    RebuildCompound(rb);  // adds the body to the world
    SyncBodySettings(rb);
    if (!rb.isKinematic) {
      rb.btBody_->setLinearVelocity(ToBt(rb.pendingVelocity_));
      rb.btBody_->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    }
  }

  void UnregisterBody(Rigidbody& rb) {
    if (rb.id_ == 0) return;
    for (SpringJoint* j : joints)
      if (j->placedBody_ == &rb || j->placedConnected_ == &rb) DropConstraint(*j);
    rb.pendingVelocity_ = ToGlm(rb.btBody_->getLinearVelocity());
    rb.pendingAngularVelocity_ = ToGlm(rb.btBody_->getAngularVelocity());
    RemoveBody(rb);
    bodyOf.erase(&rb.gameObject());
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
    std::vector<Collider*> orphans;
    for (Collider* c : colliders)
      if (c->placedBody_ == &rb) orphans.push_back(c);
    for (Collider* c : orphans) Replace(*c);
    rb.members_.clear();
    rb.btBody_.reset();
    rb.btShape_.reset();
    rb.id_ = 0;
  }

  void RegisterJoint(SpringJoint& j) {
    if (j.registered_) return;
    j.registered_ = true;
    joints.push_back(&j);
  }

  void UnregisterJoint(SpringJoint& j) {
    if (!j.registered_) return;
    DropConstraint(j);
    j.registered_ = false;
    joints.erase(std::remove(joints.begin(), joints.end(), &j), joints.end());
  }

  // The nearest acceptable hit; layers and triggers are judged per collider, since one compound
  // holds several.
  struct NearestHit : btCollisionWorld::RayResultCallback {
    NearestHit(int mask, bool triggers) : layerMask(mask), hitTriggers(triggers) {}
    int layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(r.m_collisionObject, child);
      if (!c || c->destroyPending() || !Accepts(*c) || r.m_hitFraction >= m_closestHitFraction)
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
    bool Accepts(const Collider& c) const { return Hittable(c, layerMask, hitTriggers); }
  };

  static bool Hittable(const Collider& c, int layerMask, bool hitTriggers) {
    const int layer = c.gameObject().layer;
    if (layer == kIgnoreRaycastLayer || layer < 0 || layer > 31) return false;
    return (layerMask & (1 << layer)) != 0 && (hitTriggers || !c.placedTrigger_);
  }

  // The nearest acceptable contact of a swept sphere, passing through the colliders of one body.
  struct NearestSweep : btCollisionWorld::ClosestConvexResultCallback {
    NearestSweep(const btVector3& from, const btVector3& to, int mask, bool triggers, const Rigidbody* skip)
        : ClosestConvexResultCallback(from, to), layerMask(mask), hitTriggers(triggers), ignore(skip) {}
    int layerMask;
    bool hitTriggers;
    const Rigidbody* ignore;
    Collider* collider = nullptr;

    // The ignored body and standalone colliders that cannot count are left out before the costly
    // narrow phase (a sphere starting inside the character's own capsule would need a penetration
    // search every time).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() == kBodyTag) return !ignore || object->getUserPointer() != ignore;
      const Collider* c = ColliderOf(object, -1);
      return c && (!ignore || c->placedBody_ != ignore) && Hittable(*c, layerMask, hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(r.m_hitCollisionObject, child);
      if (!c || c->destroyPending() || (ignore && c->placedBody_ == ignore) || !Hittable(*c, layerMask, hitTriggers) ||
          r.m_hitFraction >= m_closestHitFraction)
        return m_closestHitFraction;
      collider = c;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  };

  void DetachEverything() {
    while (!joints.empty()) UnregisterJoint(*joints.back());
    while (!bodies.empty()) UnregisterBody(*bodies.back());
    while (!colliders.empty()) UnregisterCollider(*colliders.back());
  }
};

// --- Physics -------------------------------------------------------------------------------------

Physics::Physics(World& world) : impl_(std::make_unique<Impl>(world)) {}

Physics::~Physics() { impl_->DetachEverything(); }

void Physics::FixedStep(float dt) { impl_->Step(dt); }

void Physics::SyncTransforms() { impl_->Sync(); }

void Physics::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
    Log::Warning(Str("layers ", a, " and ", b, ": layers are 0 to ", kLayerCount - 1));
    return;
  }
  impl_->broadphase.SetLayersCollide(a, b, collide, &impl_->dispatcher);
}

bool Physics::LayersCollide(int a, int b) const { return impl_->broadphase.LayersCollide(a, b); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool hitTriggers) {
  World* world = World::Current();
  if (!world) {
    Log::Warning("ray cast without a running world");
    return false;
  }
  return world->System<Physics>().CastRay(origin, direction, maxDistance, hit, layerMask, hitTriggers);
}

bool Physics::CastRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      int layerMask, bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f) || !(maxDistance > 0)) return false;
  impl_->Sync();
  impl_->RefreshStaleBoxes();
  const glm::vec3 unit = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * reach);
  Impl::NearestHit nearest(layerMask, hitTriggers);
  impl_->dynamics.rayTest(from, to, nearest);
  if (!nearest.collider) return false;
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.point = origin + unit * hit.distance;
  hit.normal = glm::normalize(ToGlm(nearest.normal));
  hit.collider = nearest.collider;
  hit.gameObject = &nearest.collider->gameObject();
  hit.rigidbody = nearest.collider->placedBody_;
  return true;
}

bool Physics::CastSphere(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                         RaycastHit& hit, int layerMask, bool hitTriggers, const Rigidbody* ignore) {
  const float length = glm::length(direction);
  if (!(length > 1e-6f) || !(maxDistance > 0) || !(radius > 0)) return false;
  impl_->Sync();
  impl_->RefreshStaleBoxes();
  const glm::vec3 unit = direction / length;
  const float reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 from = ToBt(origin), to = ToBt(origin + unit * reach);
  btSphereShape sphere(radius);
  Impl::NearestSweep nearest(from, to, layerMask, hitTriggers, ignore);
  const btQuaternion still = btQuaternion::getIdentity();
  impl_->dynamics.convexSweepTest(&sphere, btTransform(still, from), btTransform(still, to), nearest);
  if (!nearest.collider) return false;
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.point = ToGlm(nearest.m_hitPointWorld);
  hit.normal = glm::normalize(ToGlm(nearest.m_hitNormalWorld));
  hit.collider = nearest.collider;
  hit.gameObject = &nearest.collider->gameObject();
  hit.rigidbody = nearest.collider->placedBody_;
  return true;
}

size_t Physics::colliderCount() const { return impl_->colliders.size(); }
size_t Physics::touchingPairCount() const { return impl_->touching.size(); }
size_t Physics::candidatePairCount() const {
  return static_cast<size_t>(impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
}

void Physics::Register(Collider& collider) { impl_->RegisterCollider(collider); }
void Physics::Unregister(Collider& collider) { impl_->UnregisterCollider(collider); }
void Physics::Register(Rigidbody& body) { impl_->RegisterBody(body); }
void Physics::Unregister(Rigidbody& body) { impl_->UnregisterBody(body); }
void Physics::Register(SpringJoint& joint) { impl_->RegisterJoint(joint); }
void Physics::Unregister(SpringJoint& joint) { impl_->UnregisterJoint(joint); }

}  // namespace kf
