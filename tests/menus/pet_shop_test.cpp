// The pet shop: its panel opens when the player's character walks into its zone, pets unlock at
// their levels or after their advertisement and stay unlocked, the choice is saved and becomes the
// gameplay manager's pet, and profile values outside the lists are read clamped, never rewritten.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "ScriptSupport.h"
#include "TestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kite/SPGameManager.h"
#include "menus/PetShop.h"
#include "pets/PetController.h"
#include "scenes/PetShopBuilder.h"

namespace kf {
namespace {

/// The shop as the gameplay scene builds it, on a zone at the origin, with four stand-in dogs.
class PetShopTest : public test::GameTest {
 protected:
  void Build(const PetShopValues& values = {}) {
    manager = world().CreateObject("SPGameManager")->AddComponent<SPGameManager>();
    for (int i = 0; i < 4; ++i) manager->Pets.push_back(world().CreateObject(Str("Dog", i)));
    GameObject* zone = world().CreateObject("PetShopZone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4.0f, 3.0f, 4.0f};
    shop = BuildPetShop(world(), *zone, *manager, values);
    Frames(1);
  }
  /// A walker with the given tag, ten metres from the zone.
  GameObject* Walker(const std::string& tag) {
    GameObject* walker = world().CreateObject("Walker");
    walker->tag = tag;
    walker->transform().SetPosition({10.0f, 1.0f, 0.0f});
    walker->AddComponent<Rigidbody>()->isKinematic = true;
    walker->AddComponent<CapsuleCollider>()->radius = 0.3f;
    return walker;
  }
  std::string Run(const std::string& text) { return test::RunScript(engine, text, "pets"); }
  bool Unlocked(int pet) {
    return shop->PetButtons[static_cast<size_t>(pet)]->interactable &&
           !shop->LockOverlays[static_cast<size_t>(pet)]->activeSelf();
  }
  PlayerData& record() { return PlayerDataManager::Record(); }

  SPGameManager* manager = nullptr;
  PetShop* shop = nullptr;
};

TEST_F(PetShopTest, PetsUnlockAtTheirLevelsAndShowTheProgressTowardThem) {
  Build();  // unlock levels 0, 5, 10, 20
  const struct {
    int level;
    bool unlocked[4];
    const char* progress[4];
  } rows[] = {
      {0, {true, false, false, false}, {"", "0/5", "0/10", "0/20"}},
      {4, {true, false, false, false}, {"", "4/5", "4/10", "4/20"}},
      {5, {true, true, false, false}, {"", "5/5", "5/10", "5/20"}},
      {10, {true, true, true, false}, {"", "10/5", "10/10", "10/20"}},
      {19, {true, true, true, false}, {"", "19/5", "19/10", "19/20"}},
      {20, {true, true, true, true}, {"", "20/5", "20/10", "20/20"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.level);
    record().UnlockedLevel = row.level;
    shop->UnlockPetCheck();
    for (int pet = 0; pet < 4; ++pet) {
      EXPECT_EQ(Unlocked(pet), row.unlocked[pet]) << "pet " << pet;
      EXPECT_EQ(shop->ProgressTexts[static_cast<size_t>(pet)]->text, row.progress[pet]) << "pet " << pet;
      if (pet > 0) {
        EXPECT_EQ(shop->UnlockAdButtons[static_cast<size_t>(pet)]->activeSelf(), !row.unlocked[pet]);
      }
    }
  }
  // The unlock level only grows, and nothing locks again.
  record().UnlockedLevel = 3;
  shop->UnlockPetCheck();
  EXPECT_TRUE(Unlocked(3));
}

TEST_F(PetShopTest, TheAdvertisementUnlocksAPetWhateverTheLevelAndForGood) {
  Build();
  shop->PetShopPanel->SetActive(true);
  ASSERT_EQ(Run("press PetSelectAd(3)\nexpect log \"no AdsManager running\"\n"), "")
      << "asked through the gameplay manager, which finds no ad manager yet";
  EXPECT_FALSE(Unlocked(3));
  shop->UnlockNow(3);  // the ad manager's call when the video completes
  EXPECT_EQ(SettingsStore::GetInt("UnlockedPet3"), 1);
  EXPECT_TRUE(Unlocked(3));
  EXPECT_FALSE(Unlocked(2));
  EXPECT_FALSE(shop->UnlockAdButtons[3]->activeSelf());

  // A shop built later, on level 0, finds it unlocked.
  for (GameObject* built : {&shop->gameObject(), &manager->gameObject(), world().Find("PetShopCanvas")})
    world().Destroy(built);
  Frames(1);
  Build();
  EXPECT_TRUE(Unlocked(3));
  EXPECT_FALSE(Unlocked(1));
}

TEST_F(PetShopTest, ThePlayerWalkingInOpensThePanelAndTheChoiceIsSavedAndTheManagersPet) {
  record().UnlockedLevel = 5;
  Build();
  GameObject* stranger = Walker("Untagged");
  stranger->GetComponent<Rigidbody>()->MovePosition({0.0f, 1.0f, 0.0f});
  Frames(5);
  EXPECT_FALSE(shop->PetShopPanel->activeSelf()) << "only the player's character opens it";
  GameObject* player = Walker("TPSPlayer");
  player->GetComponent<Rigidbody>()->MovePosition({0.0f, 1.0f, 0.5f});
  Frames(5);
  ASSERT_TRUE(shop->PetShopPanel->activeSelf());
  EXPECT_TRUE(shop->ChosenMarks[0]->activeSelf());

  EXPECT_NE(Run("press UpdatePet(2)\n"), "") << "a locked pet cannot be chosen";
  const long saves = PlayerDataManager::saveCount();
  ASSERT_EQ(Run("press UpdatePet(1)\nexpect profile SelectedPet 1\nexpect inactive PetShopPanel\n"), "");
  EXPECT_EQ(PlayerDataManager::saveCount(), saves + 1);
  EXPECT_EQ(shop->selectedPet, 1);
  EXPECT_EQ(manager->Pet.get(), manager->Pets[1].get());
  EXPECT_TRUE(shop->ChosenMarks[1]->activeSelf());
  EXPECT_FALSE(shop->ChosenMarks[0]->activeSelf());

  // Its close button closes it without a choice.
  shop->PetShopPanel->SetActive(true);
  ASSERT_EQ(Run("press ClosePetShop\nexpect inactive PetShopPanel\nexpect profile SelectedPet 1\n"), "");
}

TEST_F(PetShopTest, ValuesOutsideTheListsAreClampedWhereUsedAndNeverRewritten) {
  record().SelectedPet = 99;
  record().UnlockedLevel = 30;
  PetShopValues values;
  values.unlockAtLevel = {0, 5};  // fewer unlock levels than buttons
  Build(values);
  EXPECT_EQ(record().SelectedPet, 99);
  EXPECT_EQ(shop->selectedPet, 99);
  EXPECT_TRUE(shop->ChosenMarks[0]->activeSelf()) << "read as the first pet, as the gameplay manager does";
  EXPECT_TRUE(Unlocked(1));
  EXPECT_FALSE(Unlocked(2)) << "a pet with no unlock level stays locked";
  EXPECT_EQ(shop->ProgressTexts[2]->text, "");
  shop->UpdatePet(7);
  EXPECT_EQ(record().SelectedPet, 7);
  EXPECT_EQ(manager->Pet.get(), manager->Pets[0].get());
}

using PetShopSceneTest = test::MenuTest;

TEST_F(PetShopSceneTest, TheVillagesPetShopOpensAtItsDoor) {
  OpenMenu(R"({"Login":1,"RateUs":1,"TutotialCompleted":1,"UnlockedLevel":12})");
  EXPECT_EQ(Run("press PlayFreeModeGame\nwait 0.3\nexpect scene GamePlay\nexpect inactive PetShopPanel\n"
                "teleport PetShopZone\nframes 5\nexpect active PetShopPanel\nexpect interactable UpdatePet(2)\n"
                "expect not-interactable UpdatePet(3)\nexpect text ProgressTexts[3] \"12/20\"\n"
                "press UpdatePet(2)\nexpect profile SelectedPet 2\nexpect inactive PetShopPanel\n"),
            "");
  // The chosen dog is the one that follows the player now; the one before goes home.
  const auto* pets = world().FindObjectOfType<PetShop>();
  ASSERT_NE(pets, nullptr);
  for (size_t i = 0; i < pets->Pets.size(); ++i)
    EXPECT_EQ(PetController::Of(pets->Pets[i].get())->isPet, i == 2) << "pet " << i;
}

}  // namespace
}  // namespace kf
