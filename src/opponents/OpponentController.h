#pragma once
// A ground opponent at its post: it faces the kite it flies, runs for that kite once it has been
// cut and has landed, walks back to its post (carrying the kite when it got it first) and
// relaunches its kite on arrival.
//
// The arrival tests read the agent's remaining path, so they hold only for a path this opponent
// really asked for: a destination the navigation refuses (too far from the walkable ground) leaves
// the opponent where it is instead of "arriving" on the path it had before.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class Animator;
class NavMeshAgent;
class KitesSpawner;

class OpponentController : public Component {
 public:
  /// How quickly the opponent turns to face its kite (a share of 360 a second).
  float turnSpeed = 0.0f;
  /// The opponent's own kite, the object that carries its line.
  Ref<GameObject> TargetKite;
  /// The body of the current cut kite, set by the cut.
  Ref<GameObject> KiteToLoot;
  /// The opponent's own agent, taken when it becomes active.
  Ref<NavMeshAgent> OpponentNavAgent;
  /// The character's animation ("run", "jog_fwd").
  Ref<Animator> OpponentAnimator;
  /// The post: where the opponent stood when it first became active.
  glm::vec3 OldOpponentPositon{0.0f};
  /// Walking back to the post.
  bool isOpponentMovingToOldPostion = false;
  /// Running for the cut kite.
  bool isMoving = false;
  /// The looted kite, carried on the way home.
  Ref<GameObject> LootedKiteToShow;
  /// The opponent has taken the cut kite.
  bool isOppWithLootKite = false;

  /// Within this much path of the goal the opponent has arrived.
  static constexpr float kArrivalDistance = 3.0f;
  /// A run whose remaining path reads exactly this is given up.
  static constexpr float kGiveUpDistance = 150.0f;

  void OnEnable() override;
  void Update() override;
  /// Starts running for KiteToLoot (its position now; the run does not follow it).
  void MoveToLootKite();
  /// Goes home, showing the looted kite when it has it, and removes the cut kite.
  void TurnBackToOldDestination();

 private:
  void FaceKite();
  void CheckRun();
  void CheckHome();
  bool Arrived() const;
  /// The cut kite's say on who took it; false when somebody else took it first.
  bool ClaimLoot();
  void Relaunch();
  void SetArmsOnLine(bool holding);
  void CallPetBack();
  bool postTaken_ = false;
};

}  // namespace kf
