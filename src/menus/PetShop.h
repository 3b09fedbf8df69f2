#pragma once
// The pet shop of the gameplay world: walking into its door opens its panel, where the player
// chooses which of the village's dogs walks with them. Pet 0 is always there; pets 1 to 3 unlock
// when the player's unlocked level reaches each one's unlock level, or after the pet's rewarded
// advertisement ("UnlockedPet<n>" = 1 in the settings store). A pet once unlocked stays unlocked.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class SPGameManager;

class PetShop : public Component {
 public:
  /// The pets the shop handles: 0 to 3.
  static constexpr int kShopPets = 4;
  /// The settings-store key of a pet unlocked by its advertisement.
  static std::string UnlockKey(int petNumber) { return "UnlockedPet" + std::to_string(petNumber); }

  /// One button a pet, index = pet number; not interactable while the pet is locked.
  std::vector<Ref<Button>> PetButtons;
  Ref<GameObject> PetShopPanel;
  /// The dogs of the world, index = pet number.
  std::vector<Ref<GameObject>> Pets;
  /// The pet number chosen.
  int selectedPet = 0;
  /// The unlocked level at which each pet unlocks, index = pet number.
  std::vector<int> UnlockAtLevel;

  // --- the rest of this game's shop, index = pet number ---
  /// Over a locked pet's button; hidden once it unlocks.
  std::vector<Ref<GameObject>> LockOverlays;
  /// On the lock: the unlocked level against the unlock level ("7/10").
  std::vector<Ref<Text>> ProgressTexts;
  /// The advertisement that unlocks a locked pet now; hidden once it unlocks.
  std::vector<Ref<GameObject>> UnlockAdButtons;
  /// Marks the chosen pet's button.
  std::vector<Ref<GameObject>> ChosenMarks;
  /// The gameplay manager, whose current pet the choice sets.
  Ref<SPGameManager> gameManager;

  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;

  /// Chooses pet `petNumber`: saved in the profile, marked as the player's pet, and the panel closes.
  void UpdatePet(int petNumber);
  /// Unlocks pet `petNumber` for good (its advertisement has been watched).
  void UnlockNow(int petNumber);
  void UnlockPetCheck();
  /// Asks for the advertisement that unlocks pet `petNumber`.
  void PetSelectAd(int petNumber);
  void ClosePetShop();

 private:
  /// The pet of `Pets` for a pet number; numbers outside the list fall back to pet 0, as the
  /// gameplay manager's choice does.
  GameObject* PetFor(int petNumber) const;
  /// Marks the chosen pet as the player's and every other one as not. Joint with the pets' own
  /// component, which this build does not have yet: logs one line.
  void MarkPlayersPet();
  void ShowChosen();
};

}  // namespace kf
