/*
 * FixedUpdate turns the flags set by MoveCheck, Dheel and Kheench into direct moves of the
 * transform. Swoop runs first and can be followed by let-out or pull-in in the same step; the line
 * is laid last. RopeScript's isPeach (a fight) and isStart (the launch) hold parts of this back.
 * InPeach clears the flags, and StillBody keeps the rigidbody from adding motion of its own.
 */
#include "kite/HelicopterController.h"

#include <cmath>

#include "core/PlayerDataManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/ui/UI.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "kite/TutorialManagerGP.h"

namespace kf {

InstanceRef<HelicopterController> HelicopterController::instance;

namespace {
// Sway speeds above this sway around the right pivot, the others around the left one.
constexpr float kRightSwayAbove = 325.0f;
// The second camera view among the kite controls.
constexpr size_t kSecondViewControl = 4;

// Drops depth, so the line limits are measured in x and y alone.
glm::vec2 Flat(const glm::vec3& p) { return glm::vec2(p.x, p.y); }
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void HelicopterController::Start() {
  instance = this;
  StillBody();
}

// --- controls ---

void HelicopterController::MoveCheck(bool check) {
  isMove = check;
  if (FlayingHandAnimator) FlayingHandAnimator->SetEnabled(check);
  // Drawn on release as well as on press, so the sway that follows a swoop gets a new speed and
  // side.
  randomTurnForce = Random::Range(MinTurnForce, MaxTurnForce);
  PlayFlyingSound(isMove);
  isRightRotation = randomTurnForce > kRightSwayAbove;
  SPGameManager* manager = GmScript ? GmScript.get() : SPGameManager::instance.get();
  if (manager && kSecondViewControl < manager->KiteControllsAry.size()) {
    const Ref<GameObject>& secondView = manager->KiteControllsAry[kSecondViewControl];
    if (secondView && secondView->activeInHierarchy()) Show(airEffect, check);
  }
}

void HelicopterController::Dheel(bool check) { isDheel = check; }

void HelicopterController::Kheench(bool check) {
  isKheench = check;
  PlayFlyingSound(check);
  if (FlayingHandAnimator) FlayingHandAnimator->SetEnabled(check);
}

// Kheench and MoveCheck are called, rather than their flags cleared, so the hand animation and
// sound stop too. isKinematic must be cleared before StillBody, which returns early for a
// kinematic body and would leave its velocities alone.
void HelicopterController::InPeach() {
  isDheel = false;
  Kheench(false);
  MoveCheck(false);
  if (KiteSound) KiteSound->Stop();
  if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = false;
  StillBody();
}

void HelicopterController::StillBody() {
  auto* body = GetComponent<Rigidbody>();
  if (!body) return;
  body->useGravity = false;
  if (body->isKinematic) return;
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
}

void HelicopterController::PlayFlyingSound(bool play) {
  if (!KiteSound) return;
  if (!play) {
    KiteSound->Stop();
    return;
  }
  if (KiteSoundClips.empty()) return;
  const int chosen = PlayerDataManager::Record().KiteSound;
  size_t index = static_cast<size_t>(chosen);
  // The sign is tested on the signed value, before the cast index is compared: with two clips, 0
  // and 1 pass, while 2 or -1 falls back to 0.
  if (chosen < 0 || index >= KiteSoundClips.size()) {
    // Logged once per controller, since every sound start comes through here.
    if (!clipReported_)
      Log::Warning(Str("HelicopterController: KiteSound ", chosen, " is not one of the ", KiteSoundClips.size(),
                       " flying sounds; the first is used"));
    clipReported_ = true;
    index = 0;
  }
  KiteSound->clip = KiteSoundClips[index];
  KiteSound->Play();
}

// --- the step ---

float HelicopterController::LineLength2D() const {
  if (!KitePoint || !RopePoint) return 0.0f;
  return glm::length(Flat(KitePoint->transform().position()) - Flat(RopePoint->transform().position()));
}

void HelicopterController::FixedUpdate() {
  const float t = Time::fixedDeltaTime();
  // Repeated each step so that velocity picked up since the last one cannot carry the kite.
  StillBody();
  if (isMove && !InFight()) {
    SwoopRotation(t);
    SizeStep(newScale, t);
    TutorialHook(4);
  }
  ShowLineLength();
  // Let-out wins over pull-in. In a fight let-out is skipped and PullInStep returns at once, but
  // IdleStep can still sway the kite.
  if (isDheel && !InFight()) LetOutStep(t);
  else if (isKheench) PullInStep(t);
  else IdleStep(t);
  // The line hangs from the kite: laid again from the kite's new place before this step's contacts.
  if (RopeScript) RopeScript->LayLine();
}

void HelicopterController::LetOutStep(float t) {
  range = LineLength2D();
  if (range < MaxRopeDistance) {
    MoveAlongLine(dheelSpeed * t);
    if (TutorialCompleted()) ShowWalkButton(false);
  } else {
    TutorialHook(3);
  }
  Sway(t);
  SizeStep(oldScale, t);
}

void HelicopterController::PullInStep(float t) {
  if (InFight()) return;
  range = LineLength2D();
  if (range > minRopeDistance) {
    MoveAlongLine(-speed * t);
    SwoopRotation(t);
    if (TutorialCompleted()) ShowWalkButton(false);
    SizeStep(newScale, t);
  } else {
    Sway(t);
    TutorialHook(6);
  }
}

void HelicopterController::IdleStep(float t) {
  if (isMove || Launching()) return;
  range = LineLength2D();
  Sway(t);
  // Pull-in tests the limit before it moves, so its last move can end below it: with kite and hand
  // at equal depth and a limit of 5, a 0.2 step from 5.1 gives 4.9. Letting out here brings the
  // line back.
  if (range < minRopeDistance) {
    if (TutorialCompleted()) ShowWalkButton(true);
    MoveAlongLine(dheelSpeed * t);
    Sway(t);
  }
  // range still holds the length from before the move above, so the catch is judged on the line as
  // this step found it.
  if (RopeScript && RopeScript->isKiteCaught && range <= minRopeDistance) RopeScript->CaughtKiteCollected();
  SizeStep(oldScale, t);
}

void HelicopterController::SwoopRotation(float t) {
  if (!RopePoint) return;
  transform().RotateAround(RopePoint->transform().position(), -transform().forward(), speed * t);
}

void HelicopterController::Sway(float t) {
  const Ref<GameObject>& pivot = isRightRotation ? RotationPointRight : RotationPoinLeft;
  if (!pivot) return;
  const glm::vec3 axis = isRightRotation ? transform().right() : -transform().right();
  transform().RotateAround(pivot->transform().position(), axis, randomTurnForce * t);
}

void HelicopterController::SizeStep(const glm::vec3& target, float t) {
  if (!KitePoint) return;
  const glm::vec3 kite = transform().localScale();
  // Starts from the kite's own scale, not KitePoint's last one, so steps do not add up: from x 1.0
  // towards 0.3 with speed * t = 0.5 gives 0.65 each time.
  KitePoint->transform().SetLocalScale(kite + (target - kite) * Clamp01(speed * t));
}

void HelicopterController::MoveAlongLine(float distance) {
  if (!RopePoint) return;
  const glm::vec3 hand = RopePoint->transform().position();
  const glm::vec3 kite = transform().position();
  const glm::vec3 away = kite - hand;
  const float length = glm::length(away);
  // A kite sitting on the hand has no line to move along.
  if (length < 1e-5f) return;
  // Pull-in cannot cross the hand: length 2 and distance -3 give -2, ending on it.
  const float moved = std::max(distance, -length);
  transform().SetPosition(kite + away / length * moved);
}

void HelicopterController::ShowLineLength() {
  if (!DistanceText || !RopePoint || !KitePoint) return;
  const float length = glm::distance(RopePoint->transform().position(), KitePoint->transform().position());
  // Shows tenths of a world unit, depth included: 12.34 units reads "123 MT".
  DistanceText->text = Str(std::lround(length * 10.0f), " MT");
}

// --- what the step reads ---

void HelicopterController::ShowWalkButton(bool shown) { Show(PlayerMoveBtn, shown); }
bool HelicopterController::TutorialCompleted() const { return PlayerDataManager::Record().TutotialCompleted; }
bool HelicopterController::InFight() const { return RopeScript && RopeScript->isPeach; }
bool HelicopterController::Launching() const { return RopeScript && RopeScript->isStart; }

void HelicopterController::TutorialHook(int k) { TutorialManagerGP::TutorialHook(k); }

}  // namespace kf
