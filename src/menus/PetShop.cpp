/*
 * Runs the pet shop panel, which opens when the player's collider enters the trigger.
 * UnlockPetCheck opens the pets earned by level or by a stored unlock key, and UpdatePet saves a
 * choice and passes it to the scene. The member selectedPet mirrors the saved record, and the
 * marking methods read the mirror, so it has to be set before they run.
 */
#include "menus/PetShop.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "engine/scene/Log.h"
#include "pets/PetController.h"
#include "engine/storage/SettingsStore.h"
#include "kite/SPGameManager.h"
#include "menus/MenuPanels.h"

namespace kf {

namespace {
PlayerData& Record() { return PlayerDataManager::Record(); }

// Gives null for an index outside the list, so lists of different lengths can be walked with one
// index.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}
}  // namespace

void PetShop::Start() {
  selectedPet = Record().SelectedPet;
  MarkPlayersPet();
  UnlockPetCheck();
  ShowChosen();
}

void PetShop::OnTriggerEnter(const Contact& contact) {
  if (contact.otherTag != "TPSPlayer") return;
  UnlockPetCheck();  // levels won since the last visit show at once
  ShowPanel(PetShopPanel, true);
}

// Only ever opens pets: one that fails the test keeps the state it had. Pet 0 is skipped because
// it has no unlock condition here. At UnlockedLevel 7 with a threshold of 10, the text reads
// "7/10" and the pet opens only if its key holds 1.
void PetShop::UnlockPetCheck() {
  const int unlocked = Record().UnlockedLevel;
  // Only the pets that have both a button and an unlock level.
  const int pets = std::min(static_cast<int>(PetButtons.size()), static_cast<int>(UnlockAtLevel.size()));
  for (int i = 1; i < pets; ++i)
    if (Text* progress = At(ProgressTexts, i)) progress->text = Str(unlocked, "/", UnlockAtLevel[static_cast<size_t>(i)]);
  for (int i = 1; i < std::min(pets, kShopPets); ++i) {
    const bool open = unlocked >= UnlockAtLevel[static_cast<size_t>(i)] || SettingsStore::GetInt(UnlockKey(i)) == 1;
    if (!open) continue;
    if (Button* button = At(PetButtons, i)) button->interactable = true;
    if (GameObject* lock = At(LockOverlays, i)) lock->SetActive(false);
    if (GameObject* ad = At(UnlockAdButtons, i)) ad->SetActive(false);
  }
}

// The record is changed before SaveData so that the new choice is what gets saved.
void PetShop::UpdatePet(int petNumber) {
  Record().SelectedPet = petNumber;
  PlayerDataManager::SaveData();
  selectedPet = petNumber;
  MarkPlayersPet();
  if (gameManager) gameManager->Pet = PetFor(selectedPet);
  ShowChosen();
  ShowPanel(PetShopPanel, false);
}

// The key is stored first because UnlockPetCheck reads it back to open the button.
void PetShop::UnlockNow(int petNumber) {
  SettingsStore::SetInt(UnlockKey(petNumber), 1);
  UnlockPetCheck();
}

void PetShop::PetSelectAd(int petNumber) {
  if (gameManager)
    gameManager->PetSelectAd(petNumber);
  else
    Log::Warning("PetShop: no gameplay manager wired; no pet advertisement is asked for");
}

void PetShop::ClosePetShop() { ShowPanel(PetShopPanel, false); }

// A number outside the list, or an empty entry, falls back to the first pet; null comes back when
// there are no pets.
GameObject* PetShop::PetFor(int petNumber) const {
  if (Pets.empty()) return nullptr;
  GameObject* pet = At(Pets, petNumber);
  return pet ? pet : Pets.front().get();
}

void PetShop::MarkPlayersPet() {
  if (Pets.empty()) {
    Log::Info("PetShop: no pets in the scene; no pet is marked as the player's");
    return;
  }
  // The chosen dog follows the player; the others stay at home. A number outside the list is pet 0.
  const int chosen = selectedPet >= 0 && selectedPet < static_cast<int>(Pets.size()) ? selectedPet : 0;
  for (size_t i = 0; i < Pets.size(); ++i)
    if (PetController* pet = PetController::Of(Pets[i].get())) pet->isPet = static_cast<int>(i) == chosen;
}

// Uses the same fallback to 0 as MarkPlayersPet, but measured against the number of marks.
void PetShop::ShowChosen() {
  const int marks = static_cast<int>(ChosenMarks.size());
  const int chosen = selectedPet >= 0 && selectedPet < marks ? selectedPet : 0;
  for (int i = 0; i < marks; ++i)
    if (GameObject* mark = At(ChosenMarks, i)) mark->SetActive(i == chosen);
}

}  // namespace kf
