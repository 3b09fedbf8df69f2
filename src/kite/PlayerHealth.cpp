/*
 * Keeps the line's strength in the slider alone, with no copy of its own: Start sizes the bar from
 * the saved thread and fills it, and later reads and writes go straight to the slider.
 */
#include "kite/PlayerHealth.h"

#include "core/PlayerDataManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "kite/Fly.h"
#include "kite/HelicopterController.h"
#include "kite/SPGameManager.h"

namespace kf {

int32_t PlayerHealth::StrengthOf(int thread) {
  if (thread <= 0) return 150;  // below the first thread reads as the first, never as a better one
  if (thread == 1) return 200;
  return 250;
}

void PlayerHealth::Start() {
  Time::setTimeScale(1.0f);
  maxHealth = StrengthOf(PlayerDataManager::Record().ThreadTexture);
  if (healthSlider) healthSlider->maxValue = static_cast<float>(maxHealth);
  Refill();
}

float PlayerHealth::value() const { return healthSlider ? healthSlider->value() : 0.0f; }
void PlayerHealth::SetValue(float v) {
  if (healthSlider) healthSlider->SetValue(v);
}
void PlayerHealth::Refill() { SetValue(static_cast<float>(maxHealth)); }

void PlayerHealth::TryAgainPress() {
  Time::setTimeScale(1.0f);
  // A fresh line is added to what is left: with 30 of 200 remaining, 230 is asked for.
  SetValue(value() + static_cast<float>(maxHealth));
  if (fly* keyboard = world().FindObjectOfType<fly>()) keyboard->SetEnabled(true);
  if (HelicopterController* kite = HelicopterController::instance.get())
    if (auto* body = kite->GetComponent<Rigidbody>()) body->isKinematic = false;
  // This only starts the manager's short wait; the menu and time scale 0 follow when it ends.
  if (SPGameManager* manager = SPGameManager::instance.get()) manager->PausePress();
}

}  // namespace kf
