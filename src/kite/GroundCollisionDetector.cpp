#include "kite/GroundCollisionDetector.h"

#include "core/PlayerDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "kite/TutorialManagerGP.h"

namespace kf {

void GroundCollisionDetector::Start() {
  if (!playerRopeScript) playerRopeScript = world().FindObjectOfType<PlayerRope>(true);
}

// The game over screen sets the time scale itself; a refused game over leaves the game running
// rather than frozen behind no screen. A profile still in the walk-through with no tutorial in the
// scene to restart it ends the game as a finished one does.
void GroundCollisionDetector::OnTriggerEnter(const Contact& contact) {
  if (contact.otherTag != "PlayerKite") return;
  if (!playerRopeScript) {
    Log::Error("GroundCollisionDetector: no PlayerRope in the scene; the ground hit is ignored");
    return;
  }
  isStart = playerRopeScript->isStart;
  if (isStart) return;
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
  TutorialManagerGP* tutorial = TutorialManagerGP::instance.get();
  if (!PlayerDataManager::Record().TutotialCompleted && tutorial) {
    if (HelicopterController* kite = HelicopterController::instance.get()) kite->InPeach();
    tutorial->GroundHitTutorialStart();
    return;
  }
  if (!PlayerDataManager::Record().TutotialCompleted)
    Log::Info("GroundCollisionDetector: no TutorialManagerGP in the scene to restart; the ground hit ends the game");
  SPGameManager* manager = playerRopeScript->GmScript ? playerRopeScript->GmScript.get() : SPGameManager::instance.get();
  if (manager) manager->GameOver();
  else Log::Error("GroundCollisionDetector: no gameplay manager; the ground hit ends nothing");
}

}  // namespace kf
