// The pets in the gameplay scene: the profile's pet is the player's (the first one when the profile
// names none of them, with one log line), the others sit at their homes, and the chase button,
// with no ad manager to play the chase advertisement, shows the no-ad message.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "app/ScriptRunner.h"
#include "core/SceneNames.h"
#include "kite/SPGameManager.h"
#include "pets/PetController.h"
#include "scenes/GamePlayValues.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class PetSceneTest : public test::GameTest {
 protected:
  void Load(int selectedPet) {
    PlayerData& record = PlayerDataManager::Record();
    record.TutotialCompleted = true;
    record.SelectedPet = selectedPet;
    RegisterGameScenes(world());
    world().LoadSceneNow(kGamePlayScene);
    Frames(2);
  }
  SPGameManager& manager() { return *SPGameManager::instance; }
  std::string Run(const std::string& text) {
    ScriptRunner script;
    script.SetOutput([](const std::string&) {});
    if (!script.LoadText(text, "pets")) return script.message();
    for (int frame = 0; script.Step(engine) == ScriptStatus::Running && frame < 3600; ++frame)
      engine.AdvanceFrame(Engine::kHeadlessFrame);
    return script.exitCode() == 0 ? "" : script.message();
  }
};

TEST_F(PetSceneTest, TheProfilesPetIsThePlayersAndTheOthersSitAtHome) {
  struct Case {
    int selected;
    size_t expected;
    bool logged;
  };
  const size_t homes = GamePlaySceneValues{}.petHomes.size();
  for (const Case& c : {Case{2, 2, false}, Case{static_cast<int>(homes), 0, true}, Case{-1, 0, true}}) {
    SCOPED_TRACE(c.selected);
    Log::Clear();
    Load(c.selected);
    SPGameManager& gm = manager();
    ASSERT_EQ(gm.Pets.size(), homes);
    EXPECT_EQ(gm.Pet.get(), gm.Pets[c.expected].get());
    EXPECT_EQ(Log::Contains("is not one of the"), c.logged);
    Seconds(1);
    for (size_t i = 0; i < homes; ++i) {
      PetController* pet = PetController::Of(gm.Pets[i].get());
      ASSERT_NE(pet, nullptr);
      EXPECT_EQ(pet->isPet, i == c.expected) << i;
      EXPECT_EQ(pet->Target.get(), gm.TpsPlayer.get());
      EXPECT_TRUE(i == c.expected || pet->isReachedHomePosition) << i;
    }
  }
}

TEST_F(PetSceneTest, TheChaseButtonWithoutAnAdManagerShowsTheNoAdMessage) {
  Load(0);
  manager().CheckForChaseBtn();
  Log::Clear();
  EXPECT_EQ(Run("press DogChaseBtn\nexpect active NoAdPopUpMessage\nexpect active DogChaseBtn"), "");
  EXPECT_TRUE(Log::Contains("no AdsManager running"));
  EXPECT_FALSE(PetController::Of(manager().Pet.get())->isFollowingKite);
}

}  // namespace
}  // namespace kf
