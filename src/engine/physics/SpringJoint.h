#pragma once
// A spring between this object's rigid body and another body (or a fixed point in the world when
// there is none). It pulls only while the anchors are closer than minDistance or farther apart than
// maxDistance; rotation stays free.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class btGeneric6DofSpring2Constraint;

namespace kf {

class Rigidbody;
class Physics;

class SpringJoint : public Component {
 public:
  SpringJoint();
  ~SpringJoint() override;

  /// The other end; empty means a fixed point in the world.
  Ref<Rigidbody> connectedBody;
  /// The joint point in this object's local space.
  glm::vec3 anchor{0.0f};
  /// The joint point in the connected body's local space (or the world), found from `anchor`
  /// when the joint connects while autoConfigureConnectedAnchor is set.
  glm::vec3 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = true;
  /// Stiffness (force per unit of stretch) and damping (force per unit of speed).
  float spring = 10.0f;
  float damper = 0.2f;
  float minDistance = 0.0f;
  float maxDistance = 0.0f;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
  Rigidbody* placedBody_ = nullptr;
  Rigidbody* placedConnected_ = nullptr;
  bool registered_ = false;
};

}  // namespace kf
