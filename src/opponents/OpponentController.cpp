/*
 * Moves the opponent through three states held in two flags: at its post with both clear, running
 * with isMoving, walking home with isOpponentMovingToOldPostion. The landed kite calls
 * MoveToLootKite to start a run; arrival, giving up or a capture by somebody else leads to
 * TurnBackToOldDestination. CheckHome then relaunches the opponent's own kite and clears the
 * flags. The agent's remaining path drives both arrival checks, while FaceKite turns the body
 * every frame whatever the state.
 */
#include "opponents/OpponentController.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/RigLayer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"
#include "kite/EnemyRope.h"
#include "kite/SPGameManager.h"
#include "opponents/DestroyCutKite.h"
#include "opponents/KitesSpawner.h"
#include "pets/PetController.h"

namespace kf {

void OpponentController::OnEnable() {
  // The post is where the opponent first stood; coming back into the player's range keeps it.
  if (!postTaken_) OldOpponentPositon = transform().position();
  postTaken_ = true;
  OpponentNavAgent = GetComponent<NavMeshAgent>();
  if (!OpponentNavAgent) Log::Error(Str("OpponentController on ", gameObject().name, ": no navigation agent"));
}

void OpponentController::Update() {
  FaceKite();
  if (isMoving) CheckRun();
  // CheckRun may have just started the walk home, in which case this check already runs in the
  // same frame.
  if (isOpponentMovingToOldPostion) CheckHome();
}

void OpponentController::FaceKite() {
  if (!TargetKite) return;
  glm::vec3 offset = TargetKite->transform().position() - transform().position();
  offset.y = 0.0f;
  // The limit is on the squared length, so it stands for a horizontal offset of 0.0001.
  if (glm::dot(offset, offset) < 1e-8f) return;  // the kite right overhead: no way to face
  const glm::quat wanted = LookRotationOr(offset, transform().rotation());
  // The turn covers a share of the remaining angle, so it slows as it closes in: with turnSpeed
  // 180 and a frame of 0.02 s the share is 0.01.
  transform().SetRotation(Nlerp(transform().rotation(), wanted, Clamp01(Time::deltaTime() * turnSpeed / 360.0f)));
}

bool OpponentController::Arrived() const {
  // While a new path is still being worked out, the remaining distance cannot be relied on to
  // describe it.
  return OpponentNavAgent && OpponentNavAgent->remainingDistance() <= kArrivalDistance &&
         !OpponentNavAgent->pathPending();
}

void OpponentController::CheckRun() {
  if (Arrived()) {
    // The flag has to be set before turning back, which reads it to show the looted kite. A failed
    // claim still sends the opponent home, empty-handed.
    if (ClaimLoot()) isOppWithLootKite = true;
    TurnBackToOldDestination();
  } else if (OpponentNavAgent && OpponentNavAgent->remainingDistance() == kGiveUpDistance) {
    TurnBackToOldDestination();
  }
}

bool OpponentController::ClaimLoot() {
  if (!KiteToLoot) {
    Log::Info(Str(gameObject().name, " reached the cut kite's place, but the kite is gone"));
    return false;
  }
  auto* cutKite = KiteToLoot->GetComponent<DestroyCutKite>();
  // A kite without a DestroyCutKite keeps no record of takers, so reaching it is enough.
  return !cutKite || cutKite->Claim(gameObject().name);
}

void OpponentController::CheckHome() {
  if (!Arrived()) return;
  if (OpponentAnimator) OpponentAnimator->SetBool("run", false);
  Relaunch();
  SetArmsOnLine(true);
  if (LootedKiteToShow) LootedKiteToShow->SetActive(false);
  isOppWithLootKite = false;
  // Clearing this ends the arrival check, so one walk home relaunches the kite once.
  isOpponentMovingToOldPostion = false;
}

void OpponentController::Relaunch() {
  auto* rope = TargetKite ? TargetKite->GetComponent<EnemyRope>() : nullptr;
  KitesSpawner* spawner = rope && rope->RopePoint ? rope->RopePoint->GetComponent<KitesSpawner>() : nullptr;
  if (!spawner) {
    Log::Error(Str(gameObject().name, ": no relauncher at its kite's rope point, the kite stays down"));
    return;
  }
  spawner->CreateObjects();
}

void OpponentController::MoveToLootKite() {
  // An opponent on its way home finishes that walk first; a new run here would set both movement
  // flags at once.
  if (!KiteToLoot || isOpponentMovingToOldPostion) return;
  if (!OpponentNavAgent) {
    Log::Error(Str(gameObject().name, " cannot run for the cut kite: no navigation agent"));
    return;
  }
  if (!OpponentNavAgent->SetDestination(KiteToLoot->transform().position())) {
    Log::Warning(Str(gameObject().name, " cannot reach the cut kite and stays at its post"));
    return;
  }
  // The agent stops at the same distance at which Arrived turns true, so it does not halt short of
  // arrival.
  OpponentNavAgent->stoppingDistance = kArrivalDistance;
  if (OpponentAnimator) {
    OpponentAnimator->SetBool("run", true);
    OpponentAnimator->Play("jog_fwd");
  }
  isMoving = true;
  SetArmsOnLine(false);
}

// Also called by the cut kite when the player, the pet or scenery takes it, so it must work
// whether or not a run is under way.
void OpponentController::TurnBackToOldDestination() {
  if (OpponentNavAgent && !OpponentNavAgent->SetDestination(OldOpponentPositon)) {
    // The old path would read as arrived somewhere else; standing still is the honest answer.
    Log::Warning(Str(gameObject().name, " cannot find the way back to its post"));
    OpponentNavAgent->ResetPath();
  }
  if (isOppWithLootKite && LootedKiteToShow) LootedKiteToShow->SetActive(true);
  isOpponentMovingToOldPostion = true;
  isMoving = false;
  CallPetBack();
  SPGameManager* manager = SPGameManager::instance.get();
  if (manager && manager->DogChaseBtn) manager->DogChaseBtn->SetActive(false);
  // The kite goes last, after its loot has been shown and the pet called back. Its parent, when it
  // has one, is removed with it.
  if (KiteToLoot) {
    Transform* parent = KiteToLoot->transform().parent();
    world().Destroy(parent ? &parent->gameObject() : KiteToLoot.get());
  }
}

void OpponentController::SetArmsOnLine(bool holding) {
  if (auto* rig = GetComponent<RigBuilder>()) rig->SetLayerActive(0, holding);
}

void OpponentController::CallPetBack() {
  if (PetController* pet = PetController::OfPlayer()) pet->PetFollowPalyer();
}

}  // namespace kf
