/*
 * Takes a patch through cutting, gone and growing back, using the mesh's enabled flag as its
 * state. HarvestingBegin schedules Gone, and GrowHay schedules StopAnimating; both waits share
 * pending_, so at most one is running.
 */
#include "economy/hayController.h"

#include "economy/HarvestingVehicle.h"
#include "economy/HayLoadingTractor.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Log.h"

namespace kf {

GameObject* hayController::effect() const {
  Transform* child = transform().GetChild(0);
  return child ? &child->gameObject() : nullptr;
}

bool hayController::standing() const {
  const auto* mesh = GetComponent<MeshRenderer>();
  return mesh && mesh->enabled();
}

void hayController::Schedule(float seconds, void (hayController::*then)()) {
  // A new step replaces the one pending, so no old wait can cut a patch grown back since.
  StopRoutine(pending_);
  pending_ = StartRoutine(seconds, [this, then] {
    // Cleared before the step runs, so a wait the step starts keeps its own id.
    pending_ = 0;
    (this->*then)();
  });
}

void hayController::Animate(const char* state) {
  auto* animator = GetComponent<Animator>();
  if (!animator) return;
  // Enabling can put an animator back in its first state, so Play has to come after it.
  animator->SetEnabled(true);
  animator->Play(state);
}

void hayController::StopAnimating() {
  if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}

void hayController::HarvestingBegin() {
  Animate("HayCrop");
  if (GameObject* shown = effect()) shown->SetActive(true);
  const HarvestingVehicle* combine = HarvestingVehicle::instance.get();
  const float stop = combine ? combine->waitTimeAtWayPoint : HarvestingVehicle::kDefaultWait;
  // With a wait of 0.5 s at each waypoint, the patch goes after 4 x 0.5 = 2 s.
  Schedule(kCutStops * stop, &hayController::Gone);
}

void hayController::Gone() {
  StopAnimating();
  // From here standing() is false and GrowHay will act.
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(false);
  if (GameObject* shown = effect()) shown->SetActive(false);
}

void hayController::GrowHay() {
  auto* mesh = GetComponent<MeshRenderer>();
  if (!mesh || mesh->enabled()) return;  // only a patch that was cut grows back
  if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(true);
  mesh->SetEnabled(true);
  Animate("GrowHay");
  // Play has already entered the new state, so the length read here is that of the growing clip.
  if (auto* animator = GetComponent<Animator>()) Schedule(animator->GetCurrentState().length, &hayController::StopAnimating);
  if (HayLoadingTractor* tractor = HayLoadingTractor::instance.get())
    tractor->StartLoadingAgain();
  else
    Log::Info("hayController: no HayLoadingTractor in the scene; nobody brings the hay in");
}

}  // namespace kf
