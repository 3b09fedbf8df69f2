#pragma once
// The woodcutter: walks straight to the forest's next tree, fells it in `treeCuttingDuration`
// seconds (the forest pays 30 coins and adds a log), and goes on to the next until none is left.
// Its animator has the bools "IsWalking" and "IsCuttingTree"; without an animator it walks to the
// first tree and stays there.
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"

namespace kf {

class Animator;

class EmployeeMovement : public Component {
 public:
  static constexpr int kTreeCoins = 30;

  /// Walking speed, units per second.
  float speed = 5.0f;
  /// How near the tree the woodcutter stops to fell it.
  float stoppingDistance = 0.5f;
  /// Seconds spent felling one tree.
  float treeCuttingDuration = 3.0f;
  /// The tree being walked to; empty while felling or when the job is done.
  Ref<GameObject> target;
  /// The tree being felled.
  Ref<GameObject> PreviousTreeTarget;

  void Start() override;
  /// The walking step.
  void Update() override;
  /// After a regrow: back to work at the forest's next tree.
  void StartCuttingAgain();
  /// The next tree, or the end of the job when none is left.
  void SetNextTreeTarget();

  bool cutting() const { return isCuttingTree; }
  bool allTreesCut() const { return isAllTreeCut; }

 private:
  void SetAnimation(bool walking, bool cutting);
  /// One turn step toward the target: a spherical blend by `factor`.
  void TurnTowardTarget(float factor);
  void ArriveAtTree();
  void FellTree();

  Ref<Animator> animator;
  bool isCuttingTree = false;
  bool isAllTreeCut = false;
  Sequence felling_{*this};
};

}  // namespace kf
