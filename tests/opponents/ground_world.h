#pragma once
// A small gameplay world for cut kites and ground opponents: a flat walkable field tagged "Finish"
// with its navigation mesh, the gameplay manager paying coins and holding the chase button, the
// player's line (which names the opponent whose kite it cut), and one ground opponent at the
// origin with its kite.
#include <functional>

#include "TestSupport.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "kite/EnemyRope.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "opponents/DestroyCutKite.h"
#include "opponents/OpponentController.h"
#include "scenes/CutKiteBuilder.h"
#include "scenes/GroundOpponentBuilder.h"

namespace kf::test {

class GroundWorld : public GameTest {
 protected:
  void SetUp() override {
    PlayerDataManager::Record().Score = 100;
    GameObject* field = world().CreateObject("Field");
    field->tag = "Finish";
    field->transform().SetPosition(glm::vec3(0, -0.5f, 0));
    field->AddComponent<BoxCollider>()->size = glm::vec3(240, 1, 240);
    GameObject* walkable = world().CreateObject("Walkable");
    walkable->AddComponent<NavWalkable>()->size = glm::vec3(240, 0, 240);

    manager = world().CreateObject("SPGameManager")->AddComponent<SPGameManager>();
    chaseButton = world().CreateObject("DogChaseBtn");
    chaseButton->SetActive(false);
    manager->DogChaseBtn = chaseButton;

    // The player's line names the opponent whose kite it cut last, as the cut does.
    GameObject* playerKite = world().CreateObject("PlayerKite");
    world().CreateObject("PlayerPoint", &playerKite->transform())->tag = "PlayerPoint";
    line = playerKite->AddComponent<PlayerRope>();
    manager->player = playerKite;

    ground = BuildGroundOpponent(world(), 1, values, glm::vec3(0.0f));
    world().System<Navigation>().Rebuild();
    Frames(1);
  }

  /// A cut kite of the opponent's line at `at`, as the cut makes it, with its body.
  GameObject* CutKite(const glm::vec3& at) {
    line->OpponentPlayerOnPach = ground.opponent;
    GameObject* root = world().Instantiate(ground.kite.rope->CuttedKiteTemplate, at, glm::quat(1, 0, 0, 0));
    GameObject* body = CutKiteBody(*root);
    ground.controller->KiteToLoot = body;
    ground.kite.kite->SetActive(false);
    return body;
  }
  static DestroyCutKite& Of(GameObject* body) { return *body->GetComponent<DestroyCutKite>(); }

  /// A still object with a box collider, tagged.
  GameObject* Block(const std::string& name, const std::string& tag, const glm::vec3& at, const glm::vec3& size) {
    GameObject* o = world().CreateObject(name);
    o->tag = tag;
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  /// Frames until `done` holds, at most `seconds` of game time.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }

  GroundOpponentValues values;
  SPGameManager* manager = nullptr;
  PlayerRope* line = nullptr;
  GameObject* chaseButton = nullptr;
  GroundOpponent ground;
};

}  // namespace kf::test
