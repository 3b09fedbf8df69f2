/*
 * Turns the player's contact with the zone into a fill between 0 and 1 and runs the attempt once
 * it is full. SetFill() keeps the range and copies the value to the ring, if there is one.
 */
#include "economy/BuyZone.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/Time.h"

namespace kf {

void BuyZone::Connect(Ref<Image> ring, std::vector<Ref<GameObject>> zoneMessages, std::function<void()> buyingAttempt) {
  image = ring;
  messages = std::move(zoneMessages);
  attempt = std::move(buyingAttempt);
  // A fill gathered before the ring was connected shows on it at once.
  SetFill(fill_);
}

void BuyZone::SetFill(float fill) {
  fill_ = std::clamp(fill, 0.0f, 1.0f);
  if (Image* ring = image.get()) ring->fillAmount = fill_;
}

void BuyZone::EmptyRing() { SetFill(0.0f); }

void BuyZone::SetZoneOn(bool on) {
  // Solid colliders on the same object stay as they are.
  for (Collider* volume : gameObject().GetComponents<Collider>())
    if (volume->isTrigger) volume->SetEnabled(on);
}

void BuyZone::OnTriggerStay(const Contact& contact) {
  if (!IsPlayer(contact)) return;
  const double now = Time::time();
  // With physics steps of 0.02 s, gaps of 0.02 and 0.04 are refused and 0.06 passes.
  if (now - time <= kStepSeconds) return;
  time = now;
  // Twenty steps of 0.05 add up to a hair under 1 in floats: a ring that near full is full.
  const float filled = fill_ + kStepFill;
  SetFill(filled > 1.0f - 1e-4f ? 1.0f : filled);
  if (fill_ >= 1.0f && attempt) attempt();
}

void BuyZone::OnTriggerExit(const Contact& contact) {
  if (!IsPlayer(contact)) return;
  EmptyRing();
  for (const Ref<GameObject>& message : messages)
    if (GameObject* shown = message.get()) shown->SetActive(false);
}

}  // namespace kf
