/*
 * Walking and felling alternate here. Update moves the woodcutter frame by frame until it is near
 * its target; ArriveAtTree then blocks Update with isCuttingTree and starts the felling sequence,
 * whose end, FellTree, books the tree and picks the next one. The profile's count of cut trees
 * doubles as the index of the next tree, so FellTree has to raise it before the forest is asked
 * again.
 */
#include "economy/EmployeeMovement.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "economy/ForestCutting.h"
#include "economy/ForestTree.h"
#include "economy/LogDeliveryVehicle.h"
#include "economy/Wallet.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
constexpr float kTurnRate = 5.0f;  // the blend factor per second of turning toward a tree

GameObject* NextTree() {
  ForestCutting* forest = ForestCutting::instance.get();
  if (!forest) {
    Log::Info("EmployeeMovement: no ForestCutting in the scene; there is no tree to fell");
    return nullptr;
  }
  return forest->GetTree();
}
}  // namespace

void EmployeeMovement::Start() {
  animator = GetComponent<Animator>();
  SetAnimation(false, false);
  target = NextTree();
  // Builds the sequence once; ArriveAtTree starts it for each tree, and FellTree runs when the
  // wait is over.
  felling_.Wait(treeCuttingDuration).Then([this] { FellTree(); });
}

void EmployeeMovement::SetAnimation(bool walking, bool cutting) {
  if (Animator* a = animator.get()) {
    a->SetBool("IsWalking", walking);
    a->SetBool("IsCuttingTree", cutting);
  }
}

void EmployeeMovement::TurnTowardTarget(float factor) {
  GameObject* tree = target.get();
  if (!tree) return;
  glm::vec3 toward = tree->transform().position() - transform().position();
  toward.y = 0.0f;  // the woodcutter stays upright
  const glm::quat now = transform().rotation();
  transform().SetRotation(Slerp(now, LookRotationOr(toward, now), factor));
}

void EmployeeMovement::Update() {
  GameObject* tree = target.get();
  if (isCuttingTree || isAllTreeCut || !tree) return;
  const float dt = Time::deltaTime();
  // At 0.02 seconds a frame the factor is 0.1: a tenth of the remaining turn each frame, so the
  // turn slows as it closes.
  TurnTowardTarget(dt * kTurnRate);
  const glm::vec3 goal = tree->transform().position();
  transform().SetPosition(MoveTowards(transform().position(), goal, speed * dt));
  if (glm::distance(transform().position(), goal) < stoppingDistance) {
    ArriveAtTree();
    return;
  }
  SetAnimation(true, false);
}

void EmployeeMovement::ArriveAtTree() {
  // FellTree runs seconds later and needs the tree, so it is kept here before target is cleared.
  PreviousTreeTarget = target;
  target = nullptr;
  if (!animator) return;  // without its animations the woodcutter stands at the first tree
  SetAnimation(false, true);
  isCuttingTree = true;
  felling_.Start();
}

void EmployeeMovement::FellTree() {
  if (GameObject* tree = PreviousTreeTarget.get())
    if (auto* felled = tree->GetComponent<ForestTree>()) felled->TreeStatus(true);
  PlayerData& record = PlayerDataManager::Record();
  // Capped at 20: a count of 19 becomes 20, and 20 stays 20.
  record.TotalCutTreesInForest = std::min(record.TotalCutTreesInForest + 1, ForestCutting::kTreeCount);
  wallet::Pay(kTreeCoins, CoinSource::Tree);
  PlayerDataManager::SaveData();
  // The truck looks at the pile before this tree's log lies on it.
  if (LogDeliveryVehicle* truck = LogDeliveryVehicle::instance.get())
    truck->CheckForDelivery();
  else
    Log::Info("EmployeeMovement: no LogDeliveryVehicle in the scene; no truck is told about the logs");
  // The count must already be raised: at the twentieth tree this call may regrow the forest at
  // once and reset the count to 0, and SetNextTreeTarget then picks tree 0 again.
  if (ForestCutting* forest = ForestCutting::instance.get()) forest->UpdateLogs();
  Log::Info("here");
  SetNextTreeTarget();
}

void EmployeeMovement::SetNextTreeTarget() {
  if (GameObject* tree = NextTree()) {
    target = tree;
    isCuttingTree = false;
    TurnTowardTarget(Time::deltaTime() * kTurnRate);
    Log::Info("Next tree target set.");
    return;
  }
  Log::Info("All trees are cut. Job complete!");
  SetAnimation(false, false);
  isAllTreeCut = true;
}

void EmployeeMovement::StartCuttingAgain() {
  isAllTreeCut = false;
  // The last felling left the flag set; without clearing it the woodcutter would never walk again.
  isCuttingTree = false;
  target = NextTree();
}

}  // namespace kf
