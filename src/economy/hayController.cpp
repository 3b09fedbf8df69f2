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

void hayController::HarvestingBegin() {
  if (auto* animator = GetComponent<Animator>()) {
    animator->SetEnabled(true);
    animator->Play("HayCrop");
  }
  if (GameObject* shown = effect()) shown->SetActive(true);
  const HarvestingVehicle* combine = HarvestingVehicle::instance.get();
  const float stop = combine ? combine->waitTimeAtWayPoint : HarvestingVehicle::kDefaultWait;
  // A second touch starts the wait again, so no old wait can cut a patch grown back since.
  StopRoutine(cut_);
  cut_ = StartRoutine(kCutStops * stop, [this] { Gone(); });
}

void hayController::Gone() {
  cut_ = 0;
  if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(false);
  if (GameObject* shown = effect()) shown->SetActive(false);
}

void hayController::GrowHay() {
  auto* mesh = GetComponent<MeshRenderer>();
  if (!mesh || mesh->enabled()) return;  // only a patch that was cut grows back
  if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(true);
  mesh->SetEnabled(true);
  if (auto* animator = GetComponent<Animator>()) {
    animator->SetEnabled(true);
    animator->Play("GrowHay");
  }
  if (HayLoadingTractor* tractor = HayLoadingTractor::instance.get())
    tractor->StartLoadingAgain();
  else
    Log::Info("hayController: no HayLoadingTractor in the scene; nobody brings the hay in");
}

}  // namespace kf
