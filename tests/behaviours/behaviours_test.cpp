// The small world and screen behaviours, each on a few objects of its own: pop-ups that hide
// themselves, the back key, the cameras and the pose copy, the movers, the checkpoint, the
// profile statistics, the cut scene's timing and the arcade and touch characters.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "TestSupport.h"
#include "behaviours/BackAndroid.h"
#include "behaviours/BirdFly.h"
#include "behaviours/CameraAspect.h"
#include "behaviours/Checkpoint.h"
#include "behaviours/CutSceneController.h"
#include "behaviours/FlyingInRandom.h"
#include "behaviours/FollowPlayer.h"
#include "behaviours/FollowTargetCamera.h"
#include "behaviours/HidePopUp.h"
#include "behaviours/PoseConstraint.h"
#include "behaviours/ProfileUpdater.h"
#include "behaviours/SinglePlayerController.h"
#include "behaviours/TouchControl.h"
#include "behaviours/destroyClone.h"
#include "core/SceneNames.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {

// Puts each behaviour on bare objects. Triggers are not produced by physics: the tests call
// OnTriggerEnter themselves with a contact from Touching.
class BehavioursTest : public test::GameTest {
 protected:
  // Both scenes build a single object named "Built", so finding it shows that a scene was loaded,
  // without the cost of the real scenes.
  void SetUp() override {
    for (const auto& [name, index] : {std::pair{kMenuScene, kMenuBuildIndex}, std::pair{kGamePlayScene, kGamePlayBuildIndex}})
      world().RegisterScene(name, index, [](World& w) { w.CreateObject("Built"); });
  }
  GameObject* Make(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
    GameObject* o = world().CreateObject(name);
    o->transform().SetPosition(at);
    return o;
  }
  // Fills in only the other object and its tag, which is what the tested handlers need to choose
  // their action.
  static Contact Touching(GameObject* other, const std::string& tag) {
    Contact contact;
    contact.other = other;
    contact.otherTag = tag;
    return contact;
  }
};

// Shown, hidden after 1 s by other code and shown again, a 2 s pop-up stays 2 s from then on.
TEST_F(BehavioursTest, APopUpHidesItselfAfterEachWholeShowing) {
  GameObject* popUp = Make("PopUp");
  // Inactive before the component is added, so the first wait starts with the SetActive(true)
  // below and not earlier.
  popUp->SetActive(false);
  popUp->AddComponent<HidePopUp>()->time = 2.0f;
  popUp->SetActive(true);
  Seconds(1.0);
  // Hidden and shown again with no frame between, the case in which a wait left over from the
  // first showing could survive.
  popUp->SetActive(false);
  popUp->SetActive(true);
  // Now 2.5 s after the first showing but 1.5 s after the second. A surviving first wait would
  // have hidden the pop-up at 2 s; the proper one ends between here and the next check, at 2.1 s.
  Seconds(1.5);
  EXPECT_TRUE(popUp->activeSelf()) << "the first wait was dropped with the hide";
  Seconds(0.6);
  EXPECT_FALSE(popUp->activeSelf());
  popUp->SetActive(true);
  // The wait counts game time, so five seconds at time scale 0 do not use up any of it.
  Time::setTimeScale(0.0f);
  Seconds(5.0);
  EXPECT_TRUE(popUp->activeSelf()) << "a paused game's pop-up waits (its close button takes it away)";
}

TEST_F(BehavioursTest, TheBackKeyLoadsItsSceneOrQuits) {
  auto* back = Make("Back")->AddComponent<BackAndroid>();
  back->ParentLeveleName = kGamePlayScene;
  Frames(3);
  EXPECT_EQ(world().Find("Built"), nullptr) << "nothing happens without the key";
  Input::PressBack();
  Frames(1);
  EXPECT_EQ(world().activeSceneName(), kGamePlayScene);
  EXPECT_FALSE(Device::quitRequested());
  // "Quit" in place of a scene name asks the device to quit; the active scene must stay the same.
  Make("Back")->AddComponent<BackAndroid>()->ParentLeveleName = "Quit";
  Input::PressBack();
  Frames(1);
  EXPECT_TRUE(Device::quitRequested());
  EXPECT_EQ(world().activeSceneName(), kGamePlayScene);
}

TEST_F(BehavioursTest, TheCameraOfAQuittingSceneRunsTheClockAndQuitsOnTheBackKey) {
  // Starts paused, so the time scale of 1 seen two frames later can only come from the component.
  Time::setTimeScale(0.0f);
  Make("Camera")->AddComponent<CameraAspect>();
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Device::quitRequested());
  Input::PressBack();
  Frames(1);
  EXPECT_TRUE(Device::quitRequested());
}

TEST_F(BehavioursTest, FollowTargetCameraMovesAndTurnsOnlyWhenItShould) {
  // Off both axes on purpose: a camera left at the origin facing +z has a dot product of about
  // 0.71 with the direction to the target, well short of facing it.
  GameObject* target = Make("Target", {10, 0, 10});
  // One row of settings with the expected result. Moving and turning are listed apart because a
  // rotation speed of 0 stops the turning alone.
  struct Case {
    const char* what;
    bool hasTarget, enabled;
    float rotationSpeed;
    bool moves, turns;
  };
  const Case cases[] = {{"follows", true, true, 6, true, true},
                        {"switched off", true, false, 6, false, false},
                        {"no target", false, true, 6, false, false},
                        {"no turning", true, true, 0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* camera = Make("Camera");
    auto* follow = camera->AddComponent<FollowTargetCamera>();
    follow->TargetObject = c.hasTarget ? target : nullptr;
    follow->Enabled = c.enabled;
    follow->RotationSpeed = c.rotationSpeed;
    follow->isMoveCamera = true;
    Seconds(3.0);
    // The camera settles at the target's position plus its offset, not on the target itself.
    const glm::vec3 goal = target->transform().position() + follow->Offset;
    EXPECT_EQ(glm::length(camera->transform().position() - goal) < 0.5f, c.moves);
    // The origin is the starting point, so a length of exactly 0 means the camera did not move at
    // all, not merely that it failed to arrive.
    EXPECT_EQ(glm::length(camera->transform().position()) > 0.0f, c.moves);
    const glm::vec3 toTarget = glm::normalize(target->transform().position() - camera->transform().position());
    // A dot product above 0.99 allows an error of about 8 degrees.
    const bool facing = glm::dot(camera->transform().forward(), toTarget) > 0.99f;
    EXPECT_EQ(facing, c.turns);
    if (!c.turns) {
      // +z is the direction an unrotated object faces, so this shows that the rotation was left
      // alone.
      EXPECT_NEAR(glm::dot(camera->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    }
    world().Destroy(camera);
    Frames(1);
  }
}

TEST_F(BehavioursTest, FollowPlayerLooksAtItsTargetAndTurnsTheSky) {
  GameObject* target = Make("Target", {0, 5, 5});
  auto* follow = Make("Camera")->AddComponent<FollowPlayer>();
  follow->Target = target;
  follow->SkyRotateSpeed = 4.0f;
  RenderSettings::Of(world()).skybox = SkyMaterial::Day();
  Seconds(2.0);
  // The camera stands at the origin, so the normalised target position is also the direction it
  // should face, 45 degrees upwards.
  EXPECT_GT(glm::dot(follow->transform().forward(), glm::normalize(glm::vec3(0, 5, 5))), 0.999f);
  // At speed 4, two seconds give a rotation of about 8. The tolerance of 0.2 is what the sky turns
  // in 0.05 s, room for a few frames.
  EXPECT_NEAR(RenderSettings::Of(world()).skybox->GetFloat("_Rotation"), Time::time() * 4.0, 0.2);
}

TEST_F(BehavioursTest, APoseConstraintCopiesItsTargetsPoseAndScale) {
  GameObject* parent = Make("Parent", {1, 2, 3});
  parent->transform().SetLocalScale(glm::vec3(2.0f));
  GameObject* target = world().CreateObject("Target", &parent->transform());
  // A child of a parent scaled by 2, so local and world values differ: its local position (1, 0,
  // 0) is (3, 2, 3) in the world, and copying local values would be noticed.
  target->transform().SetLocalPosition({1, 0, 0});
  target->transform().SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
  target->transform().SetLocalScale(glm::vec3(1.5f));
  auto* idle = Make("Idle", {9, 9, 9})->AddComponent<PoseConstraint>();
  Frames(2);
  EXPECT_EQ(idle->transform().position(), glm::vec3(9, 9, 9)) << "no target: nothing happens";
  for (const ScaleMode mode : {ScaleMode::LocalScale, ScaleMode::HierarchyScale}) {
    auto* copy = Make("Copy")->AddComponent<PoseConstraint>();
    copy->m_target = target;
    copy->scaleMode = mode;
    Frames(2);
    EXPECT_LT(glm::length(copy->transform().position() - target->transform().position()), 1e-4f);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(copy->transform().rotation(), target->transform().rotation())), 0.9999f);
    // LocalScale takes the target's own 1.5; HierarchyScale multiplies in the parent's 2 and gives
    // 3.
    EXPECT_NEAR(copy->transform().localScale().x, mode == ScaleMode::LocalScale ? 1.5f : 3.0f, 1e-4f);
  }
}

TEST_F(BehavioursTest, ABirdCirclesItsPivotAtItsSpeed) {
  GameObject* pivot = Make("Pivot", {0, 10, 0});
  GameObject* bird = Make("Bird", {5, 10, 0});
  auto* fly = bird->AddComponent<BirdFly>();
  fly->RopePoint = pivot;
  // In degrees per second: one second at 90 is the quarter turn checked below.
  fly->speed = 90.0f;
  Seconds(1.0);
  const glm::vec3 from = bird->transform().position() - pivot->transform().position();
  // The distance is held tightly because circling must not drift in or out. The angle below has
  // 0.2 of play, about 2 degrees at radius 5, for the exact number of frames run.
  EXPECT_NEAR(glm::length(from), 5.0f, 1e-3f);
  EXPECT_NEAR(from.y, 0.0f, 1e-3f);
  // A quarter turn about the down axis: from +x round to +z.
  EXPECT_NEAR(from.x, 0.0f, 0.2f);
  EXPECT_NEAR(from.z, 5.0f, 0.2f);
}

TEST_F(BehavioursTest, ARandomFlierFliesAtTwoAndTurnsEveryOneAndAHalfSeconds) {
  GameObject* flier = Make("Flier");
  auto* body = flier->AddComponent<Rigidbody>();
  // Gravity would add to the velocity and break the check for constant speed.
  body->useGravity = false;
  flier->AddComponent<SphereCollider>();
  auto* wander = flier->AddComponent<FlyingInRandom>();
  // Lets the component take its first heading before the count starts, so that one is not counted
  // as a turn.
  Frames(1);
  int turns = 0;
  glm::quat heading = flier->transform().rotation();
  for (int frame = 0; frame < 600; ++frame) {  // ten seconds
    Frames(1);
    EXPECT_NEAR(glm::length(body->velocity()), FlyingInRandom::kSpeed, 1e-3f);
    EXPECT_NEAR(flier->transform().forward().z, 0.0f, 1e-4f) << "headings lie in the x-y plane";
    // The countdown is refilled in the same frame in which it runs out, so from outside it stays
    // above 0 and at most at kTurnSeconds.
    EXPECT_GT(wander->timeToChangeDirection, 0.0f);
    EXPECT_LE(wander->timeToChangeDirection, FlyingInRandom::kTurnSeconds);
    // Counts a turn when the heading differs from the last frame's by more than about half a
    // degree; smaller differences are taken as rounding.
    if (std::abs(glm::dot(heading, flier->transform().rotation())) < 0.99999f) ++turns;
    heading = flier->transform().rotation();
  }
  // 9 / 1.5 gives 6 turns; the seventh would come at 10.5 s, after the loop has ended.
  EXPECT_EQ(turns, 6) << "ten seconds: a new heading at 1.5, 3, ... 9 s";
}

TEST_F(BehavioursTest, ACheckpointSaysSoAndRaisesItsEvent) {
  auto* checkpoint = Make("Checkpoint")->AddComponent<Checkpoint>();
  Log::Clear();
  // With no callbacks attached, entering must still write the log line and must not fail.
  checkpoint->OnTriggerEnter(Touching(Make("Kite"), "Untagged"));
  EXPECT_TRUE(Log::Contains("Activate")) << "with nothing attached";
  int raised = 0;
  checkpoint->CheckpointActivated.push_back([&raised] { ++raised; });
  checkpoint->OnTriggerEnter(Touching(Make("Kite"), "Untagged"));
  // The entry before the callback was attached is not made up for, so the count is 1 and not 2.
  EXPECT_EQ(raised, 1);
}

TEST_F(BehavioursTest, TheProfileStatisticsAreReadEachTimeThePanelIsShown) {
  PlayerData& record = PlayerDataManager::Record();
  record.TotalKiteCut = 42;
  record.UnlockedManagers = 3;
  record.UnlockedFactories = 2;
  record.Score = 1500;
  GameObject* panel = Make("ProfilePanel");
  // Kept inactive until the text fields are set, because the numbers are written at the moment the
  // panel is shown.
  panel->SetActive(false);
  auto* stats = panel->AddComponent<ProfileUpdater>();
  Ref<Text>* fields[] = {&stats->TotalKiteCutTxt, &stats->UnlockedManagersTxt, &stats->UnlockedFactoriesTxt,
                         &stats->NetWorthTxt};
  for (Ref<Text>* field : fields) *field = Make("Stat")->AddComponent<Text>();
  panel->SetActive(true);
  // No frame runs between showing and checking: the texts must be filled within SetActive itself.
  EXPECT_EQ(stats->TotalKiteCutTxt->text, "42");
  EXPECT_EQ(stats->UnlockedManagersTxt->text, "3");
  EXPECT_EQ(stats->UnlockedFactoriesTxt->text, "2");
  // The net worth comes from Score in short form: 1500 reads 1.5k and, further down, 2000000 reads
  // 2M.
  EXPECT_EQ(stats->NetWorthTxt->text, "1.5k");
  record.TotalKiteCut = 43;
  record.Score = 2000000;
  // Changing the record alone does not update the texts; hiding and showing the panel does.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(stats->TotalKiteCutTxt->text, "43");
  EXPECT_EQ(stats->NetWorthTxt->text, "2M");
}

TEST_F(BehavioursTest, TheCutSceneOpensTheNextSceneAfterItsTimeOrAtOnce) {
  GameObject* loading = Make("Loading");
  loading->SetActive(false);
  // The cut scene may be entered from a paused game; it has to set the clock running or its own
  // wait would not end.
  Time::setTimeScale(0.0f);
  auto* cutScene = Make("CutScene")->AddComponent<CutSceneController>();
  cutScene->LoadingObj = loading;
  // Just short of the 25 s at which the next scene opens. The step of 0.2 s below crosses that
  // point.
  Seconds(24.9);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_EQ(world().Find("Built"), nullptr);
  Seconds(0.2);
  EXPECT_EQ(world().activeSceneIndex(), kMenuBuildIndex);
  auto* skipped = Make("CutScene")->AddComponent<CutSceneController>();
  Frames(1);
  // Skips the wait: one frame later the second load has happened, where the timer alone would have
  // needed 25 s.
  skipped->PlayGame();
  Frames(1);
  EXPECT_EQ(world().sceneLoads(), 2);
}

TEST_F(BehavioursTest, AnEffectRemovesItselfAfterSevenSeconds) {
  GameObject* effect = Make("Sparkle");
  effect->AddComponent<destroyClone>();
  Seconds(6.9);
  EXPECT_NE(world().Find("Sparkle"), nullptr);
  Seconds(0.2);
  EXPECT_EQ(world().Find("Sparkle"), nullptr);
}

// Pushes a mover against the corner of its box, then lets it touch a harmless object and an enemy.
// Only the tag "Enemy" costs health.
TEST_F(BehavioursTest, TheArcadeMoverKeepsToItsBoxAndAnEnemyCostsHealth) {
  GameObject* mover = Make("Ship");
  auto* body = mover->AddComponent<Rigidbody>();
  body->useGravity = false;
  mover->AddComponent<BoxCollider>();
  auto* ship = mover->AddComponent<SinglePlayerController>();
  // The first four values bound x to -4..4 and z to -2..2, which are the sides tested below.
  ship->boundary = {-4, 4, -2, 2, 0, 0};
  ship->speed = 10;
  ship->maxHealth = 50;
  ship->healthSlider = Make("Health")->AddComponent<Slider>();
  Text* cutText = Make("CutText")->AddComponent<Text>();
  cutText->SetEnabled(false);
  ship->CutText = cutText;
  Frames(1);
  // Both the slider's maximum and its value are taken from maxHealth when the mover starts, so
  // maxHealth has to be set before the first frame.
  EXPECT_FLOAT_EQ(ship->healthSlider->maxValue, 50.0f);
  EXPECT_FLOAT_EQ(ship->healthSlider->value(), 50.0f);
  Input::SetAxisSource("Horizontal", "script", 1.0f);
  Input::SetAxisSource("Vertical", "script", -1.0f);
  // Without the box, two seconds at speed 10 would carry the mover about 20 units, far past its
  // edge at 4.
  Seconds(2.0);
  const glm::vec3 at = mover->transform().position();
  EXPECT_NEAR(at.x, 4.0f, 0.25f) << "pushed right, it stops at the box";
  EXPECT_NEAR(at.z, -2.0f, 0.25f);
  // Allows a small overshoot before the mover is put back: 0.2 is what speed 10 covers in 0.02 s.
  EXPECT_LE(at.x, 4.0f + 0.21f);
  ship->OnTriggerEnter(Touching(Make("Rock"), "Untagged"));
  EXPECT_FLOAT_EQ(ship->healthSlider->value(), 50.0f);
  ship->OnTriggerEnter(Touching(Make("Foe"), "Enemy"));
  // One enemy takes 10 health, 50 to 40, and shows the cut text that was switched off at the
  // start.
  EXPECT_FLOAT_EQ(ship->healthSlider->value(), 40.0f);
  EXPECT_TRUE(cutText->enabled());
}

TEST_F(BehavioursTest, TheTouchCharacterGathersRestartsAndRemembersTheFirstTouch) {
  auto* character = Make("Character")->AddComponent<TouchControl>();
  Frames(1);
  GameObject* food = Make("Apple");
  GameObject* soda = Make("Can");
  character->OnTriggerEnter(Touching(food, "Food"));
  character->OnTriggerEnter(Touching(soda, "Soda"));
  character->OnTriggerEnter(Touching(Make("Wall"), "Wall"));
  // The total after one food and one soda; the wall, touched last, must add nothing.
  EXPECT_EQ(character->food, 30);
  EXPECT_FALSE(food->activeSelf());
  EXPECT_FALSE(soda->activeSelf());
  character->LoseFood(5);
  EXPECT_EQ(character->food, 25);

  Input::FeedTouch(7, {120, 80}, TouchPhase::Began);
  Frames(1);
  // The origin is where the touch began, in screen coordinates, and is kept for the swipe to be
  // measured from.
  EXPECT_EQ(character->touchOrigin, glm::vec2(120, 80));
  Input::FeedTouch(7, {300, 80}, TouchPhase::Ended);
  Frames(1);
  // An x of -1 means that no touch is being followed; the end of the touch has to restore it.
  EXPECT_EQ(character->touchOrigin.x, -1.0f);

  // The character made before belongs to the scene being left, so the pointer is set to a new one
  // before it is used again.
  world().LoadSceneNow(kGamePlayScene);
  character = Make("Character")->AddComponent<TouchControl>();
  Frames(1);
  const int loads = world().sceneLoads();
  character->OnTriggerEnter(Touching(Make("Door"), "Exit"));
  // Switched off at once, before the restart, so the character does not act while the load is
  // waiting.
  EXPECT_FALSE(character->enabled());
  // The restart comes one second after the exit: not yet at 0.9 s, done at 1.1 s, and it loads the
  // same scene again.
  Seconds(0.9);
  EXPECT_EQ(world().sceneLoads(), loads);
  Seconds(0.2);
  EXPECT_EQ(world().sceneLoads(), loads + 1);
  EXPECT_EQ(world().activeSceneName(), kGamePlayScene);
}

}  // namespace
}  // namespace kf
