/*
 * Walks an animated figure along the base route; isMoving is set before StartRoute, which refuses
 * to start on a guard of 0.
 */
#include "economy/NPCMovement.h"

#include "engine/animation/Animator.h"

namespace kf {

void NPCMovement::OnEnable() {
  animator = GetComponent<Animator>();
  isMoving = true;
  StartRoute();
}

void NPCMovement::OnStop() {
  if (Animator* a = animator.get()) a->SetBool("IsWalking", false);
}

void NPCMovement::OnStep() {
  if (Animator* a = animator.get()) a->SetBool("IsWalking", true);
}

}  // namespace kf
