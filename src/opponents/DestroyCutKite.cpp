/*
 * Decides by tag what a contact with the falling kite means and lets one taker have it. Captures
 * by the player, the pet and scenery pass through Claim before anything is paid, sent home or
 * removed, and the running opponent claims through the same method from its own controller.
 * Landing is no capture: it starts the opponent's run and leaves the kite free to be taken. Each
 * capture then ends the opponent's part through SendOpponentHome.
 */
#include "opponents/DestroyCutKite.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "opponents/OpponentController.h"
#include "pets/PetController.h"

namespace kf {

void DestroyCutKite::OnEnable() {
  // Landing can call Drop before this timer does; the second call only sets the same values again.
  StartRoutine(kFallSeconds, [this] { Drop(); });
  // The cut names the opponent whose kite it cut before the falling kite wakes; one template may
  // serve every opponent's line, so the kite asks the cut rather than the template. A kite made
  // any other way says so once, here, rather than at every contact.
  oppScript = OpponentOfLastCut();
  if (!oppScript) Log::Warning(Str("DestroyCutKite on ", gameObject().name, ": no ground opponent lost this kite"));
}

OpponentController* DestroyCutKite::OpponentOfLastCut() {
  SPGameManager* manager = SPGameManager::instance.get();
  PlayerRope* line = manager && manager->player ? manager->player->GetComponent<PlayerRope>() : nullptr;
  return line ? line->LastCutOpponent() : nullptr;
}

void DestroyCutKite::OnCollisionEnter(const Contact& contact) {
  Log::Info(Str("cut kite touched ", contact.otherName));
  const std::string& tag = contact.otherTag;
  if (tag == "TPSPlayer" || tag == "Player") {
    if (Claim("the player")) CollectedByPlayer();
  } else if (tag == "Finish") {
    // Nothing is claimed here, so every further ground contact runs Landed again until somebody
    // takes the kite.
    if (!taken()) Landed();
  } else if (tag == "Opponent" || tag == "boundry" || tag == "Env") {
    if (Claim(tag)) LostToScenery();
  } else if (tag == "Pet") {
    PetTakes();
  }
}

// The name must not be empty, since an empty takenBy_ reads as not taken and would let a second
// taker in.
bool DestroyCutKite::Claim(const std::string& who) {
  if (taken()) {
    Log::Info(Str("cut kite already taken by ", takenBy_, "; ", who, " is too late"));
    return false;
  }
  takenBy_ = who;
  return true;
}

bool DestroyCutKite::PetTakes() {
  if (!Claim("the pet")) return false;
  TakenByPet();
  return true;
}

bool DestroyCutKite::dropping() const {
  // Gravity itself serves as the state, so a kite without a rigid body never reads as dropping.
  const auto* body = GetComponent<Rigidbody>();
  return body && body->useGravity;
}

void DestroyCutKite::CollectedByPlayer() {
  if (SPGameManager* manager = SPGameManager::instance.get())
    manager->PetCaughtKiteCollected(kPlayerCoins);
  else
    Log::Error("cut kite collected with no gameplay manager to pay the coins");
  SendOpponentHome();
  PlayContactSound();
  RemoveKite();
}

void DestroyCutKite::Landed() {
  if (oppScript) oppScript->MoveToLootKite();
  Drop();
  PlayContactSound();
  if (SPGameManager* manager = SPGameManager::instance.get()) manager->CheckForChaseBtn();
}

void DestroyCutKite::LostToScenery() {
  Log::Info("here");
  // This must be set before SendOpponentHome, because TurnBackToOldDestination reads it to decide
  // whether the opponent shows the looted kite.
  if (oppScript) oppScript->isOppWithLootKite = true;
  SendOpponentHome();
  HideChaseButton();
  RemoveKite();
}

void DestroyCutKite::TakenByPet() {
  SendOpponentHome();
  HideChaseButton();
  // Sending the opponent home also tells the pet to follow the player, so the call that gives it
  // the kite has to come last.
  PetWithKite();
}

void DestroyCutKite::Drop() {
  if (auto* body = GetComponent<Rigidbody>()) body->useGravity = true;
  if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}

void DestroyCutKite::PlayContactSound() {
  auto* source = GetComponent<AudioSource>();
  if (!source) return;
  source->clip = GroundCollidClip;
  source->Play();
}

void DestroyCutKite::HideChaseButton() {
  SPGameManager* manager = SPGameManager::instance.get();
  if (manager && manager->DogChaseBtn) manager->DogChaseBtn->SetActive(false);
}

// Going home also removes the kite; without an opponent the kite still goes.
void DestroyCutKite::SendOpponentHome() {
  if (oppScript)
    oppScript->TurnBackToOldDestination();
  else
    RemoveKite();
}

void DestroyCutKite::RemoveKite() {
  // The body may sit under a holder object; destroying only the body would leave that holder in
  // the world.
  Transform* parent = transform().parent();
  world().Destroy(parent ? &parent->gameObject() : &gameObject());
}

void DestroyCutKite::PetWithKite() {
  if (PetController* pet = PetController::OfPlayer())
    pet->PetWithKite();
  else
    Log::Warning("the pet took the cut kite, but the gameplay manager has no pet to carry it");
}

}  // namespace kf
