/*
 * SetUp assembles a kite, a manager, the line's buttons and a strength bar in the test world, runs
 * one frame and then starts the line, so each test begins from the same state. The kite comes
 * first because the manager, the bar and the hold buttons are attached to its parts. The other
 * methods read the live transforms and flight component on each call, so their results follow
 * whatever a test has done since.
 */
#pragma once
// The player's kite as the gameplay scene builds it, on a stand-in character at the origin, with
// the gameplay manager, the kite controls and the strength bar, flying after its launch.
#include <cmath>

#include "TestSupport.h"
#include "engine/scene/Time.h"
#include "engine/ui/UI.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerHealth.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "scenes/PlayerKiteBuilder.h"

namespace kf::test {

class KiteTest : public GameTest {
 protected:
  void SetUp() override {
    // Record() hands back a reference, so these writes change the shared profile itself, and they
    // come before anything is built from it.
    PlayerData& record = PlayerDataManager::Record();
    record.TutotialCompleted = true;
    record.TotalKiteCut = 3;
    PlayerCharacter character;
    character.character = world().CreateObject("Player");
    kite = BuildPlayerKite(world(), character, values);
    manager = world().CreateObject("SPGameManager")->AddComponent<SPGameManager>();
    manager->player = kite.kite;
    for (const char* name : {"GameOverMenu", "GameCompleteMenu"}) {
      GameObject* panel = world().CreateObject(name);
      panel->SetActive(false);
      (std::string(name) == "GameOverMenu" ? manager->GameOverMenu : manager->GameCompleteMenu) = panel;
    }
    walkButton = world().CreateObject("PlayerMoveBtn");
    cutButton = world().CreateObject("PeachButton");
    controls = world().CreateObject("KiteControls");
    label = world().CreateObject("DistanceText")->AddComponent<Text>();
    kite.flight->DistanceText = label;
    kite.flight->PlayerMoveBtn = walkButton;
    kite.line->PeachButton = cutButton;
    kite.line->MoveButtons = {controls};
    bar = world().CreateObject("PlayerHealth")->AddComponent<Slider>();
    health = AddStrengthBar(kite, *bar);
    // The loop goes through the addresses of the three members, so all are filled before
    // ConnectKiteControls receives them.
    for (HoldButton** button : {&swoop, &letOut, &pullIn}) *button = world().CreateObject("Hold")->AddComponent<HoldButton>();
    ConnectKiteControls(*kite.flight, swoop, letOut, pullIn);
    Frames(1);
    kite.line->StartFalse();
  }
  float Length() const { return kite.flight->LineLength2D(); }
  glm::vec3 KitePosition() const { return kite.kite->transform().position(); }
  glm::vec3 Hand() const { return kite.ropePoint->transform().position(); }
  /// The kite's angle about the hand in the flying plane, degrees.
  float Bearing() const {
    // Depth along z is ignored. A kite 10 right of and 10 above the hand gives 45, one straight
    // above gives 90, and one below the hand gives a negative angle.
    const glm::vec3 d = KitePosition() - Hand();
    return glm::degrees(std::atan2(d.y, d.x));
  }

  PlayerKiteValues values;
  PlayerKite kite;
  SPGameManager* manager = nullptr;
  GameObject* walkButton = nullptr;
  GameObject* cutButton = nullptr;
  GameObject* controls = nullptr;
  Text* label = nullptr;
  Slider* bar = nullptr;
  PlayerHealth* health = nullptr;
  HoldButton* swoop = nullptr;
  HoldButton* letOut = nullptr;
  HoldButton* pullIn = nullptr;
};

}  // namespace kf::test
