/*
 * Runs the player's line and its fights on three flags: isStart, isPeach and isWaitTime. Start
 * builds one segment per anchor and gives the first a relay whose contacts come back to
 * OnTriggerEnter, where an accepted one opens a fight. While it runs, Update drains the bar,
 * matches the rub sound and lays the line to the touched segment, and CutButton counts presses
 * until Cut pays out. A cut or a lost fight passes through EndFight, which resets the state and
 * starts the cool-down. Caught kites are hung and paid for outside the fight.
 */
#include "kite/PlayerRope.h"

#include <string>

#include "core/PlayerDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/os/Device.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "kite/EnemyRope.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerHealth.h"
#include "kite/RopeSegments.h"
#include "kite/SPGameManager.h"
#include "kite/TutorialManagerGP.h"
#include "opponents/OpponentController.h"
#include "opponents/OpponentKiteController.h"
#include "pets/PetController.h"
#include "services/GameServices.h"

namespace kf {
namespace {
constexpr float kLaunchSeconds = 2.0f;
constexpr int kPressesToCut = 7;
constexpr int kCoinsPerCut = 20;
constexpr int kCoinsPerCaughtKite = 20;
constexpr float kCoolDownSeconds = 7.0f;
constexpr float kCaughtHintDelay = 1.5f;
constexpr float kCaughtHintSeconds = 3.0f;
constexpr float kCollectedPanelSeconds = 2.0f;
// The drain is set per frame of a 60 Hz game and applied per second of scaled game time.
constexpr float kDrainFramesPerSecond = 60.0f;

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
// Joints with components this build does not have yet.
void Missing(const std::string& what) { Log::Info(Str("PlayerRope: ", what)); }

// Takes null and answers null, so lookups can be nested without a check between them.
GameObject* FirstChild(GameObject* object) {
  if (!object || object->transform().childCount() == 0) return nullptr;
  return &object->transform().GetChild(0)->gameObject();
}
// A kite's picture is the material of its first child's display.
void CopyPicture(GameObject* from, GameObject* to) {
  MeshRenderer* source = from ? from->GetComponentInChildren<MeshRenderer>(true) : nullptr;
  MeshRenderer* target = to ? to->GetComponentInChildren<MeshRenderer>(true) : nullptr;
  if (source && target) target->SetSharedMaterial(source->sharedMaterial());
}
// The pet runs for the kite cut last when it is sent, and shows that kite's picture in its mouth.
void TellPet(SPGameManager* manager, GameObject& lostKite, GameObject& cutKite) {
  PetController* pet = manager ? PetController::Of(manager->Pet.get()) : nullptr;
  if (!pet) return;
  // The target is the first child of the falling kite and not its root; the picture comes from the
  // opponent's own kite.
  pet->KiteTartget = FirstChild(&cutKite);
  CopyPicture(FirstChild(&lostKite), pet->PetKiteInMouth.get());
}
// Hands the touching segment's contacts to the line on the kite.
class LineContactRelay : public Component {
 public:
  Ref<PlayerRope> line;
  void OnTriggerEnter(const Contact& contact) override {
    if (line) line->OnTriggerEnter(contact);
  }
};
}  // namespace

// --- building the line ---

void PlayerRope::Start() {
  isStart = true;
  // Runs parallel to points: LayLine reads points at every index of this list, so points must not
  // shrink once the line is built.
  ringObjects.assign(points.size(), Ref<GameObject>());
  mainPoint = world().FindWithTag("PlayerPoint");
  if (!mainPoint) Log::Error("PlayerRope: no object tagged \"PlayerPoint\"; the line has no far end");
  selectedThreadTex = PlayerDataManager::Record().ThreadTexture;
  const MaterialPtr material = ThreadMaterialInUse();
  for (size_t i = 0; i < points.size(); ++i) {
    rope::SegmentStyle style{"Untagged", 0, radius, cubeMesh, material, rope::SegmentStyle::Collision::None};
    // Only the first segment can touch anything. The others are drawn but have no collider, so a
    // longer list of anchors adds no contacts.
    if (i == 0) {
      style.tag = "Player";
      style.layer = rope::kPlayerLineLayer;
      style.collision = rope::SegmentStyle::Collision::Trigger;
    }
    ringObjects[i] = rope::CreateSegment(world(), "PlayerRope #" + std::to_string(i), transform(), style);
  }
  // The touching segment is a body of its own: as part of the kite's body it would meet what the
  // kite meets, on the kite's layer, and not the opponents' lines.
  if (!ringObjects.empty()) {
    // The body goes on the box, the holder's only child, because the trigger collider sits there.
    // Kinematic and without gravity, it moves only as the line is laid.
    auto* touching = ringObjects[0]->transform().GetChild(0)->gameObject().AddComponent<Rigidbody>();
    touching->isKinematic = true;
    touching->useGravity = false;
    touching->gameObject().AddComponent<LineContactRelay>()->line = this;
  }
  if (auto* far = mainPoint ? mainPoint->GetComponent<MeshRenderer>() : nullptr) far->SetSharedMaterial(material);
  if (FirkiMat && FirkiMat->sharedMaterials.size() > 1 && material)
    FirkiMat->materialAt(1)->mainTexture = material->mainTexture;
  Invoke("StartFalse", kLaunchSeconds, [this] { StartFalse(); });
  // Lays the line at once, so that the new segments do not wait at their starting places for the
  // first Update.
  LayLine();
}

// Returns a reference, so the case without materials needs an empty pointer that outlives the
// call. Both warnings share one flag and at most one of them is logged. A saved thread 5 with
// three materials falls back to the first.
const MaterialPtr& PlayerRope::ThreadMaterialInUse() {
  static const MaterialPtr none;
  if (ThreadMaterial.empty()) {
    if (!threadReported_) Log::Warning("PlayerRope: no thread materials; the line is drawn without one");
    threadReported_ = true;
    return none;
  }
  const int thread = PlayerDataManager::Record().ThreadTexture;
  if (thread >= 0 && static_cast<size_t>(thread) < ThreadMaterial.size()) return ThreadMaterial[static_cast<size_t>(thread)];
  if (!threadReported_)
    Log::Warning(Str("PlayerRope: ThreadTexture ", thread, " is not one of the ", ThreadMaterial.size(),
                     " threads; the first is used"));
  threadReported_ = true;
  return ThreadMaterial.front();
}

void PlayerRope::StartFalse() { isStart = false; }

// --- every frame ---

void PlayerRope::Update() {
  // The touched segment can disappear while the fight runs. The fight is then closed before Drain,
  // so the player loses no strength to a line that is gone.
  if (isPeach && !KiteOnPech) {
    Log::Warning("PlayerRope: the line in the fight is gone; the fight ends without a cut");
    EndFight();
  }
  // Draining comes first because it can end the fight: the sound then stops and the line returns
  // to its normal far end within the same frame.
  Drain();
  SoundTheRub();
  LayLine();
}

void PlayerRope::SoundTheRub() {
  // Acts only when sound and fight disagree, so a playing loop is not started again every frame.
  if (!RubSound || RubSound->isPlaying() == isPeach) return;
  if (isPeach) RubSound->Play();
  else RubSound->Stop();
}

void PlayerRope::Drain() {
  // Until a first cut is on record the bar does not drain, so the guided fight cannot be lost by
  // running out of strength.
  if (!isPeach || PlayerDataManager::Record().TotalKiteCut == 0 || !playerHealth) return;
  // At a rate of 1.2, one frame of 1/60 s takes 1.2 × 1/60 × 60 = 1.2, which is 72 a second: a bar
  // of 150 lasts about 2.1 seconds. Time scale 0 stops the drain.
  playerHealth->SetValue(playerHealth->value() - randomHealthDecution * Time::deltaTime() * kDrainFramesPerSecond);
  if (playerHealth->value() > 0.0f) return;
  SPGameManager* manager = GmScript ? GmScript.get() : SPGameManager::instance.get();
  // GameOver refuses while the tutorial or an end screen is showing. The fight must still finish
  // then, so LoseFight closes it and refills the bar.
  if (manager && manager->GameOver()) {
    count = 0;
    isPeach = false;
    Show(PeachButton, false);
    return;
  }
  LoseFight();
}

void PlayerRope::LayLine() {
  // Outside a fight the far end is looked up by tag on every call, so a replaced object is found.
  // With none the segments stay where they were last laid.
  mainPoint = isPeach && KiteOnPech ? KiteOnPech : Ref<GameObject>(world().FindWithTag("PlayerPoint"));
  if (!mainPoint) return;
  const glm::vec3 farEnd = mainPoint->transform().position();
  for (size_t i = 0; i < ringObjects.size(); ++i)
    if (ringObjects[i] && points[i]) rope::LaySegment(ringObjects[i]->transform(), points[i]->transform().position(), farEnd);
}

// --- the fight ---

void PlayerRope::OnTriggerEnter(const Contact& contact) {
  // isWaitTime is set as soon as a fight begins, so further contacts during the fight or its
  // cool-down cannot restart it or swap the touched line.
  if (contact.otherTag != "Enemy" || isStart || isWaitTime || !contact.other) return;
  BeginFight(*contact.other);
}

void PlayerRope::BeginFight(GameObject& touched) {
  PlayerData& record = PlayerDataManager::Record();
  // A stored 0 is the setting that vibrates.
  if (record.Vibration == 0) Device::Vibrate();
  // Drawn once per fight, so the rate holds from start to end: between 60 and 90 strength per
  // second.
  randomHealthDecution = Random::Range(1.0f, 1.5f);
  isPeach = true;
  // No cut on record makes this the guided fight; the same test keeps Drain from running.
  if (record.TotalKiteCut == 0) {
    SPGameManager* manager = GmScript ? GmScript.get() : SPGameManager::instance.get();
    if (manager) Show(manager->Tutorial, true);
    if (TutorialManagerGP* tutorial = TutorialManagerGP::instance.get()) {
      tutorial->PeachTutorial();
      tutorial->ShowPressesLeft(kPressesToCut);
    } else {
      Missing("no TutorialManagerGP in the scene; the guided fight runs without its hints");
    }
  }
  ShowMoveButtons(false);
  Show(PeachButton, true);
  KiteOnPech = &touched;
  isWaitTime = true;
}

void PlayerRope::CutButton() {
  if (!isPeach) return;
  const int before = count;
  count = before + 1;
  // The hint counts down from the old count: the first press shows 7 - 1 - 0 = 6 and the seventh
  // shows 0.
  if (PlayerDataManager::Record().TotalKiteCut == 0)
    if (TutorialManagerGP* tutorial = TutorialManagerGP::instance.get()) tutorial->ShowPressesLeft(kPressesToCut - 1 - before);
  if (count < kPressesToCut) return;
  Cut();
}

void PlayerRope::Cut() {
  // The contact gives a piece of the line, so the search goes up its parents to the kite that owns
  // it. Without an owner the fight still ends with its cool-down, but pays nothing.
  EnemyRope* line = KiteOnPech ? KiteOnPech->GetComponentInParent<EnemyRope>() : nullptr;
  if (!line) {
    Log::Warning("PlayerRope: the touched line belongs to no opponent kite; nothing is cut");
    EndFight();
    return;
  }
  // Read before the count is raised below; afterwards the first cut could no longer be told from
  // later ones.
  const bool guided = PlayerDataManager::Record().TotalKiteCut == 0;
  if (CutSound) CutSound->Play();
  GameObject& kite = line->gameObject();
  // Kept after the fight because KiteCaught copies this kite's picture onto the one it hangs up.
  cutKite = &kite;
  line->KiteIsCut();
  auto* pilot = kite.GetComponent<OpponentKiteController>();
  // Must be set before LastCutOpponent is asked below. It also outlasts the fight, since
  // CaughtKiteCollected sends the same opponent back.
  OpponentPlayerOnPach = pilot ? pilot->flyingTarget : Ref<GameObject>();
  SPGameManager* manager = GmScript ? GmScript.get() : SPGameManager::instance.get();
  if (line->CuttedKiteTemplate) {
    GameObject* falling = world().Instantiate(line->CuttedKiteTemplate, kite.transform().position(), glm::quat(1, 0, 0, 0));
    CopyPicture(FirstChild(&kite), FirstChild(falling));
    // The opponent who lost it runs for its body once it lands, and so may the pet.
    if (OpponentController* owner = LastCutOpponent()) owner->KiteToLoot = FirstChild(falling);
    TellPet(manager, kite, *falling);
  } else {
    Log::Warning(Str("PlayerRope: ", kite.name, " has no cut-kite template; no kite falls"));
  }
  // Switched off and not destroyed, so its picture can still be copied when the falling kite is
  // caught.
  kite.SetActive(false);

  if (manager) {
    // The manager's Update compares this count with the level's target and completes the level
    // when they meet.
    manager->TargetEnemy += 1;
    manager->UpdateScore(kCoinsPerCut);
  } else {
    Log::Error("PlayerRope: no gameplay manager; the cut pays nothing");
  }
  if (HeliScript) HeliScript->InPeach();
  EndFight();
  PlayerData& record = PlayerDataManager::Record();
  // Raised and saved before the achievements are checked, so the check can count this cut. From
  // here on fights drain the bar.
  record.TotalKiteCut += 1;
  PlayerDataManager::SaveData();
  if (GameServices* services = GameServices::Instance.get())
    services->CheckForUnlock();
  else
    Missing("no GameServices running; achievements are not checked");
  if (TutorialManagerGP* tutorial = guided ? TutorialManagerGP::instance.get() : nullptr) tutorial->PeachTutorialComplete();
}

void PlayerRope::LoseFight() {
  Log::Info("PlayerRope: the line broke but no game over could be shown; the fight is lost");
  EndFight();
}

void PlayerRope::EndFight() {
  ShowMoveButtons(true);
  Show(PeachButton, false);
  count = 0;
  isPeach = false;
  KiteOnPech = nullptr;
  if (playerHealth) playerHealth->Refill();
  StartCoolDown();
}

void PlayerRope::StartCoolDown() {
  // An older cool-down may still be running, because a finished launch also clears isWaitTime and
  // lets a fight begin early. Left alone with 2 seconds to go, it would cut the new 7 seconds to
  // 2.
  StopRoutine(coolDown_);
  coolDown_ = StartRoutine(kCoolDownSeconds, [this] { isWaitTime = false; });
}

void PlayerRope::ShowMoveButtons(bool shown) {
  for (const Ref<GameObject>& control : MoveButtons) Show(control, shown);
}

OpponentController* PlayerRope::LastCutOpponent() const {
  return OpponentPlayerOnPach ? OpponentPlayerOnPach->GetComponent<OpponentController>() : nullptr;
}

// --- caught kites ---

void PlayerRope::KiteCaught() {
  if (!CaughtKiteTemplate) {
    Log::Warning("PlayerRope: no caught-kite template; nothing hangs on the line");
    return;
  }
  // Without a holder the kite appears at this object's own position and gets no parent.
  Transform* holder = CaughtKiteTrans ? &CaughtKiteTrans->transform() : nullptr;
  const glm::vec3 at = holder ? holder->position() : transform().position();
  GameObject* caught = world().Instantiate(CaughtKiteTemplate, at, glm::quat(1, 0, 0, 0));
  caughtKiteObj = caught;
  // The spring is tied to the body on this object, so the caught kite is drawn along by it.
  if (auto* spring = caught->GetComponent<SpringJoint>()) spring->connectedBody = GetComponent<Rigidbody>();
  // CaughtKiteCollected clears the holder's children, so being parented here is what gets the kite
  // removed later.
  if (holder) caught->transform().SetParent(holder);
  CopyPicture(FirstChild(cutKite.get()), FirstChild(caught));
  isKiteCaught = true;
  CaughtKiteNumbers += 1;
  StartRoutine(kCaughtHintDelay, [this] {
    Show(CollectKitePopUpMessage, true);
    // Started from inside the first wait, so the hint is visible from 1.5 to 4.5 seconds after the
    // catch.
    StartRoutine(kCaughtHintSeconds, [this] { Show(CollectKitePopUpMessage, false); });
  });
}

void PlayerRope::CaughtKiteCollected() {
  SPGameManager* manager = GmScript ? GmScript.get() : SPGameManager::instance.get();
  // Paid before the number is cleared below: three caught kites give 3 × 20 = 60 coins.
  if (manager) manager->UpdateScore(CaughtKiteNumbers * kCoinsPerCaughtKite);
  isKiteCaught = false;
  CaughtKiteNumbers = 0;
  Show(KiteCollectedPanel, true);
  if (CaughtKiteTrans)
    for (Transform* child : CaughtKiteTrans->transform().children()) world().Destroy(&child->gameObject());
  if (OpponentController* owner = LastCutOpponent()) owner->TurnBackToOldDestination();
  StartRoutine(kCollectedPanelSeconds, [this] { Show(KiteCollectedPanel, false); });
}

}  // namespace kf
