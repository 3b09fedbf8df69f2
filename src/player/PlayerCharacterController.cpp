/*
 * Adds the game's reactions to the character controller at two points: once a frame after the
 * input is read, and when the character enters or leaves a trigger zone. Zones are told apart by
 * their tag, and the enter and exit handlers mirror each other, so what one shows the other hides
 * or fades. Both paths look up the gameplay manager at the moment of use and do without it when
 * there is none.
 */
#include "player/PlayerCharacterController.h"

#include "core/PlayerDataManager.h"
#include "engine/os/Device.h"
#include "engine/scene/Log.h"
#include "kite/SPGameManager.h"
#include "kite/TutorialManagerGP.h"
#include "pets/PetController.h"
#include "player/PlayerFootsteps.h"

namespace kf {
namespace {
/// The walk-through's step that waits for the character to move.
constexpr int kWalkingHook = 1;
}  // namespace

CharacterController* AddPlayerCharacterController(GameObject& character) {
  return character.AddComponent<PlayerCharacterController>();
}

SPGameManager* PlayerCharacterController::Manager() const {
  // Can be null when neither is there, so callers test the result.
  return GMScript ? GMScript.get() : SPGameManager::instance.get();
}

bool PlayerCharacterController::TakesWalkingInput() const {
  const SPGameManager* manager = Manager();
  // With no manager there is no kite to fly, and walking stays allowed.
  return !manager || !manager->flying();
}

// --- every frame, after the input ---

void PlayerCharacterController::AfterInput() {
  const bool moving = IsMoving();
  // Told before the early return, because standing still is what makes the footsteps stop their
  // sound.
  if (PlayerFootsteps* steps = footsteps.get()) steps->Pace(moving);
  if (!moving) return;
  SPGameManager* manager = Manager();
  if (PetController* pet = manager ? PetController::Of(manager->Pet.get()) : nullptr) pet->CheckForFollow();
  TutorialManagerGP::TutorialHook(kWalkingHook);
}

// --- zones ---

void PlayerCharacterController::OnTriggerEnter(const Contact& contact) {
  if (!contact.other) return;
  if (contact.otherTag == "boundry") {
    VibrateOnce();
    TouchWall(*contact.other, kWallTouched);
  } else if (contact.otherTag == "KiteShop") {
    VibrateOnce();
    ShowShopButton(true);
  } else if (contact.otherTag == "MoneyBag") {
    ShowMoneyBagPanel(*contact.other, true);
  }
}

void PlayerCharacterController::OnTriggerExit(const Contact& contact) {
  if (!contact.other) return;
  if (contact.otherTag == "boundry") {
    VibrateOnce();
    TouchWall(*contact.other, kWallLeft);
  } else if (contact.otherTag == "KiteShop") {
    VibrateOnce();
    ShowShopButton(false);
  } else if (contact.otherTag == "MoneyBag") {
    ShowMoneyBagPanel(*contact.other, false);
  }
}

void PlayerCharacterController::VibrateOnce() {
  // The saved setting is inverted: 0 means vibration is on.
  if (PlayerDataManager::Record().Vibration == 0) Device::Vibrate();
}

void PlayerCharacterController::TouchWall(GameObject& wall, float alpha) {
  auto* renderer = wall.GetComponent<MeshRenderer>();
  if (!renderer) {
    Log::Warning(Str("PlayerCharacterController: the boundary wall ", wall.name, " has no renderer to show"));
    return;
  }
  // material() is called before the list is read, so that front() below gives this wall's own copy
  // and the fade does not reach other walls that share the material.
  ChangeBounryColor(renderer->material(), alpha);
  bounryWallMat = renderer->sharedMaterials.front();
}

void PlayerCharacterController::ChangeBounryColor(Material* mat, float alphaVal) {
  if (!mat) return;
  glm::vec4 colour = mat->GetColor("_Color");
  colour.a = alphaVal;
  mat->SetColor("_Color", colour);
}

void PlayerCharacterController::ShowShopButton(bool shown) {
  SPGameManager* manager = Manager();
  if (!manager || !manager->ShopButton) {
    Log::Info("PlayerCharacterController: no kite-shop button in the scene to offer");
    return;
  }
  manager->ShopButton->SetActive(shown);
}

// A money bag's panel is the first child of its second child.
void PlayerCharacterController::ShowMoneyBagPanel(GameObject& bag, bool shown) {
  // The counts are tested first, so a bag built without these children gives a warning instead of
  // a bad index.
  Transform* holder = bag.transform().childCount() > 1 ? bag.transform().GetChild(1) : nullptr;
  Transform* panel = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
  if (!panel) {
    Log::Warning(Str("PlayerCharacterController: the money bag ", bag.name, " has no panel to show"));
    return;
  }
  panel->gameObject().SetActive(shown);
}

}  // namespace kf
