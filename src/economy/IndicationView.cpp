/*
 * Swaps the player's camera for a place's own and back. Start shows the place and starts the timer
 * prepared in the constructor; End restores the player's camera and opens the factories panel.
 */
#include "economy/IndicationView.h"

#include "engine/scene/Log.h"
#include "kite/SPGameManager.h"

namespace kf {

IndicationView::IndicationView(Component& owner) : shot_(owner) {
  shot_.Wait(kSeconds).Then([this] { End(); });
}

void IndicationView::ShowPlayerCamera(bool shown) {
  SPGameManager* manager = SPGameManager::instance.get();
  if (GameObject* camera = manager ? manager->PlayerCamera.get() : nullptr) camera->SetActive(shown);
}

void IndicationView::Start(GameObject* camera) {
  if (!camera) {
    Log::Info("IndicationView: the place has no indication camera; nothing is shown");
    return;
  }
  camera_ = camera;
  // Goes on before the player's camera goes off, so the switch leaves no moment without an active
  // camera.
  camera->SetActive(true);
  ShowPlayerCamera(false);
  shot_.Start();
}

void IndicationView::End() {
  if (GameObject* camera = camera_.get()) camera->SetActive(false);
  ShowPlayerCamera(true);
  SPGameManager* manager = SPGameManager::instance.get();
  if (GameObject* panel = manager ? manager->FactoriesManagerUIPanel.get() : nullptr) panel->SetActive(true);
}

}  // namespace kf
