/*
 * Registers the joint with the physics system while enabled; the Bullet header completes the
 * constraint type that the unique_ptr deletes.
 */
#include "engine/physics/SpringJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/physics/Physics.h"

namespace kf {

SpringJoint::SpringJoint() = default;
SpringJoint::~SpringJoint() = default;

void SpringJoint::OnEnable() { world().System<Physics>().Register(*this); }

void SpringJoint::OnDisable() {
  if (Physics* physics = world().FindSystem<Physics>()) physics->Unregister(*this);
}

}  // namespace kf
