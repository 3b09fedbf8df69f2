/*
 * Keeps the first touch's start in touchOrigin, where a negative x means no touch is in progress.
 * Separately, trigger contacts add to the food count or schedule a reload of the scene.
 */
#include "behaviours/TouchControl.h"

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace kf {

void TouchControl::Start() { animator = GetComponent<Animator>(); }

void TouchControl::Update() {
  if (Input::touchCount() == 0) return;
  const Touch first = Input::GetTouch(0);
  if (first.phase == TouchPhase::Began) touchOrigin = first.position;
  else if (first.phase == TouchPhase::Ended && touchOrigin.x >= 0.0f) touchOrigin.x = -1.0f;
}

void TouchControl::OnTriggerEnter(const Contact& contact) {
  if (contact.otherTag == "Exit") {
    Invoke("Restart", restartLevelDelay, [this] { Restart(); });
    SetEnabled(false);
  } else if (contact.otherTag == "Food" || contact.otherTag == "Soda") {
    food += contact.otherTag == "Food" ? pointsPerFood : pointsPerSoda;
    // Deactivating the item keeps it from being gathered again; the points count even when the
    // contact carries no object.
    if (contact.other) contact.other->SetActive(false);
  }
}

void TouchControl::LoseFood(int loss) {
  if (animator) animator->SetTrigger("playerHit");
  food -= loss;
}

void TouchControl::Restart() { world().LoadScene(world().activeSceneIndex()); }

}  // namespace kf
