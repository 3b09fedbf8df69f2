/*
 * Runs the pet as a small state machine over a few flags. Update takes one branch a frame: home
 * for a pet that is not the player's, otherwise following the player or chasing a kite, or nothing
 * while it sits. Each branch steers through WalkTo and asks Arrived when to stop. A chase copies
 * KiteTartget into chased_ and falls back to following however it ends, so a caught kite is paid
 * for later, when SitIdle runs.
 */
#include "pets/PetController.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Log.h"
#include "kite/SPGameManager.h"
#include "opponents/DestroyCutKite.h"

namespace kf {
namespace {
// A goal that moved less than this keeps its path: the player's every step would otherwise plan a
// new path each frame, and the pet would not walk any differently.
constexpr float kReplanDistance = 0.3f;
}  // namespace

void PetController::OnEnable() {
  PetnavAget = GetComponent<NavMeshAgent>();
  petAnimator = GetComponent<Animator>();
  if (!PetnavAget) Log::Error(Str("PetController on ", gameObject().name, ": no navigation agent; the pet stays put"));
}

void PetController::Update() {
  if (!isPet) {
    GoBackToHomePosition();
    return;
  }
  if (isFollowingPlayer) {
    // SitIdle clears isFollowingPlayer, so a seated pet does nothing here until CheckForFollow or
    // another call sets it walking again.
    if (Arrived(StopDistance))
      SitIdle();
    else
      PetFollowPalyer();
  } else if (isFollowingKite) {
    FollowKite();
  }
}

// --- following the player ---

void PetController::PetFollowPalyer() {
  if (!isPet) return;
  if (Target) WalkTo(Target->transform().position(), StopDistance);
  SetWalking(true);
  isFollowingPlayer = true;
  isReachedHomePosition = false;
}

void PetController::CheckForFollow() {
  // Without this test the player's steps would turn the agent away from the kite in the middle of
  // a chase.
  if (!isFollowingKite) PetFollowPalyer();
}

void PetController::SitIdle() {
  SetWalking(false);
  isFollowingPlayer = false;
  isFollowingKite = false;
  chased_.reset();
  if (!isPetWithKite) return;
  if (PetKiteInMouth) PetKiteInMouth->SetActive(false);
  // The flag drops before the payment, so one carried kite pays once, however often the pet sits
  // down afterwards.
  isPetWithKite = false;
  if (SPGameManager* manager = SPGameManager::instance.get())
    manager->PetCaughtKiteCollected(kKiteCoins);
  else
    Log::Error("the pet handed in a kite with no gameplay manager to pay for it");
}

void PetController::GoBackToHomePosition() {
  if (isReachedHomePosition) return;
  if (!PetHomePosition) {
    Log::Warning(Str(gameObject().name, " has no home spot; it sits where it is"));
    SitIdle();
    isReachedHomePosition = true;
    return;
  }
  WalkTo(PetHomePosition->transform().position(), kHomeDistance);
  SetWalking(true);
  if (Arrived(kHomeDistance)) {
    SitIdle();
    isReachedHomePosition = true;
  }
}

// --- chasing a cut kite ---

void PetController::ChaseKite() {
  if (!Takeable(KiteTartget.get())) {
    Log::Info(Str(gameObject().name, ": no cut kite left to fetch; it goes back to the player"));
    PetFollowPalyer();
    return;
  }
  // The path is tried before any chase state changes, so a failure leaves no half-started chase to
  // undo.
  if (!WalkTo(KiteTartget->transform().position(), StopDistance)) {
    Log::Warning(Str(gameObject().name, " cannot reach the cut kite; it stays with the player"));
    PetFollowPalyer();
    return;
  }
  chased_ = KiteTartget;
  SetWalking(true);
  isFollowingPlayer = false;
  isFollowingKite = true;
  Bark(0);
  // A chase that ends sooner does not cancel this bark.
  StartRoutine(kSecondBarkSeconds, [this] { Bark(1); });
}

void PetController::FollowKite() {
  DestroyCutKite* kite = Takeable(chased_.get());
  if (!kite) {
    AbandonChase();
    return;
  }
  if (!Arrived(StopDistance)) {
    if (!WalkTo(chased_->transform().position(), StopDistance)) AbandonChase();
    return;
  }
  TakeChasedKite(*kite);
}

void PetController::TakeChasedKite(DestroyCutKite& kite) {
  // The chase ends before PetTakes runs, because a CheckForFollow made from inside that call would
  // be ignored while isFollowingKite is still set.
  chased_.reset();
  isFollowingKite = false;
  // The kite's own rule for the pet's capture: it sends that kite's opponent home, which calls
  // the pet back to the player, and puts the kite in the pet's mouth.
  if (kite.PetTakes() && !isPetWithKite) PetWithKite();
  PetFollowPalyer();
}

void PetController::AbandonChase() {
  Log::Info(Str(gameObject().name, ": the cut kite it ran for is gone; back to the player"));
  chased_.reset();
  isFollowingKite = false;
  PetFollowPalyer();
}

void PetController::PetWithKite() {
  if (PetKiteInMouth) PetKiteInMouth->SetActive(true);
  isPetWithKite = true;
}

PetController* PetController::OfPlayer() {
  SPGameManager* manager = SPGameManager::instance.get();
  return manager ? Of(manager->Pet.get()) : nullptr;
}

DestroyCutKite* PetController::Takeable(GameObject* kiteBody) {
  if (!kiteBody || kiteBody->destroyPending()) return nullptr;
  auto* kite = kiteBody->GetComponent<DestroyCutKite>();
  return kite && !kite->taken() ? kite : nullptr;
}

// --- walking ---

bool PetController::WalkTo(const glm::vec3& at, float stoppingDistance) {
  if (!PetnavAget) return false;
  // Set before the early return below, so a kept path also gets the new stopping distance.
  PetnavAget->stoppingDistance = stoppingDistance;
  const bool planned = PetnavAget->hasPath() || PetnavAget->pathPending();
  // The distance is taken from the agent's planned goal, not from last frame's, so small moves add
  // up: with steps of 0.12 the goal is off by 0.12, then 0.24, and at 0.36 a new path is planned.
  if (planned && glm::distance(PetnavAget->destination(), at) < kReplanDistance) return true;
  return PetnavAget->SetDestination(at);
}

bool PetController::Arrived(float distance) const {
  // Without an agent this stays false, so a pet that cannot walk never counts as having arrived.
  return PetnavAget && PetnavAget->remainingDistance() <= distance && !PetnavAget->pathPending();
}

void PetController::SetWalking(bool walking) {
  if (!petAnimator) return;
  petAnimator->SetBool("walk", walking);
  petAnimator->speed = walking ? AnimSpeed : 1.0f;
}

void PetController::Bark(size_t clip) {
  auto* voice = GetComponent<AudioSource>();
  if (!voice || clip >= SoundClips.size() || !SoundClips[clip]) return;
  voice->clip = SoundClips[clip];
  voice->Play();
}

}  // namespace kf
