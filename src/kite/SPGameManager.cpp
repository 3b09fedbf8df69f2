/*
 * Holds a gameplay scene together through its panels, the saved record and three waits prepared in
 * Start. StartFlyingPress starts the launch wait, which ends in FinishLaunch unless
 * StartMovingPress stops it. ShortWait stores an event name that the panel wait acts on, and the
 * third wait hides the collected message. Coins go through UpdateScore or DeductScore, which
 * change the record, tell the ledger, save and refresh the label. Update completes a level when
 * the cut count meets its target, while GameOver is called from outside and may refuse. Pausing
 * and both end screens stop the time.
 */
#include "kite/SPGameManager.h"

#include "ads/AdOperations.h"
#include "ads/AdsManager.h"
#include "core/CoinMath.h"
#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "economy/KiteFactoryManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/RigLayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "kite/PlayerRope.h"
#include "kite/TutorialManagerGP.h"
#include "pets/PetController.h"
#include "services/GameServices.h"
#include "settings/Music.h"

namespace kf {

InstanceRef<SPGameManager> SPGameManager::instance;

namespace {
constexpr float kLaunchSeconds = 2.0f;
constexpr float kShortWaitSeconds = 0.2f;
constexpr float kCollectedMessageSeconds = 2.0f;
constexpr float kMusicVolume = 0.1f;
constexpr float kDayLight = 0.8f;
constexpr float kNightLight = 0.2f;
constexpr int kFreeMode = 0;

// A missing panel counts as hidden, so an unassigned one does not block the checks for a game over
// or a completed level.
bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void Show(const std::vector<Ref<GameObject>>& objects, size_t index, bool shown) {
  // An index past the end is ignored, so a scene with fewer controls still runs.
  if (index < objects.size()) Show(objects[index], shown);
}
/// The first child of an object, or nullptr.
GameObject* FirstChild(GameObject& object) {
  const auto& children = object.transform().children();
  return children.empty() ? nullptr : &children.front()->gameObject();
}
void Missing(const std::string& what) { Log::Info(Str("SPGameManager: ", what)); }
}  // namespace

// --- lifecycle ---

void SPGameManager::Start() {
  // The pause menu and the end screens leave the time scale at 0, and MenuPress and RetryPress
  // load a scene without resetting it.
  Time::setTimeScale(1.0f);
  instance = this;
  PlayerData& record = PlayerDataManager::Record();
  RefreshScoreLabel();
  isDay = true;
  if (!skyBoxes.empty() && skyBoxes[0]) RenderSettings::Of(world()).skybox = skyBoxes[0];
  level = record.SelectedLevel;
  Show(PauseMenu, false);
  TotalsScore = record.Score;
  // The ledger starts from the saved balance, before this scene books its first change.
  CoinLedger::Current().Open(*this, record.Score);
  RefreshScoreLabel();
  Show(GameOverMenu, false);
  if (CuttingText) CuttingText->SetEnabled(false);
  // "Welcome back!" greets a returning player; a new one is greeted by the walk-through instead.
  Show(OfflineScorePanel, record.TutotialCompleted);
  ShowWalkingControls(true);
  ShowKiteControls(false);
  PickPet();
  adsManager = world().FindObjectOfType<AdsManager>();
  RegisterAdOperations();
  SetMusicVolume(kMusicVolume);
  SetStreetLamps(false);
  Show(Tutorial, !record.TutotialCompleted);

  // The three waits are only described here; each runs when its own Start is called.
  launch_.Wait(kLaunchSeconds).Then([this] { FinishLaunch(); });
  panelWait_.Wait(kShortWaitSeconds).Then([this] {
    Show(AdsShowWaitPanel, false);
    // The name is read when the wait ends, so a second ShortWait made in the meantime replaces the
    // first request.
    if (panelEvent_ == "Pause") {
      Show(PauseMenu, true);
      Time::setTimeScale(0.0f);
    } else if (panelEvent_ == "KiteShop") {
      Show(KiteShopPanel, true);
      Show(ShopButton, false);
    }
  });
  collectedMessage_.Wait(kCollectedMessageSeconds).Then([this] { Show(KiteCollectedPanel, false); });
}

void SPGameManager::PickPet() {
  const int selected = PlayerDataManager::Record().SelectedPet;
  if (Pets.empty()) {
    Missing("no pets in the scene; the pet stays unset");
    return;
  }
  // A negative number becomes a huge index here, which is why the sign is tested before the index
  // is used.
  size_t index = static_cast<size_t>(selected);
  if (selected < 0 || index >= Pets.size()) {
    Log::Warning(Str("SPGameManager: SelectedPet ", selected, " is not one of the ", Pets.size(),
                     " pets; the first pet is used"));
    index = 0;
  }
  Pet = Pets[index];
  MarkPlayersPet(index);
}

// The pet shop marks the player's pet the same way when the player chooses another.
void SPGameManager::MarkPlayersPet(size_t index) {
  // Clears the mark on every other pet as well, so choosing a new one leaves no second pet marked.
  // Entries without a PetController are passed over.
  for (size_t i = 0; i < Pets.size(); ++i)
    if (PetController* pet = PetController::Of(Pets[i].get())) pet->isPet = i == index;
}

void SPGameManager::Update() {
  // Free mode has no target: the counter's parent is hidden and the return keeps the level from
  // completing.
  if (PlayerDataManager::Record().GameMode == kFreeMode) {
    if (KiteLeftText && KiteLeftText->transform().parent())
      KiteLeftText->transform().parent()->gameObject().SetActive(false);
    return;
  }
  // With a target of 5 the level completes once the fifth cut is counted. The check of the
  // complete menu then keeps the following frames from completing it again.
  const int target = LevelTarget();
  // A level without a target of its own never completes, and a game over screen already ended it.
  if (target > 0 && TargetEnemy == target && !Shown(GameCompleteMenu) && !Shown(GameOverMenu)) GameComplete();
  // Reads 3/5 with a target and 3/- without one.
  if (KiteLeftText) KiteLeftText->text = target > 0 ? Str(TargetEnemy, "/", target) : Str(TargetEnemy, "/-");
}

int SPGameManager::LevelTarget() {
  if (level >= 0 && static_cast<size_t>(level) < LevelEnemys.size()) return LevelEnemys[static_cast<size_t>(level)];
  // Update asks every frame, so the warning is given once. The 0 returned below means the level
  // has no target.
  if (!levelReported_) {
    Log::Warning(Str("SPGameManager: level ", level, " has no cut target (", LevelEnemys.size(),
                     " levels known); it cannot be completed"));
    levelReported_ = true;
  }
  return 0;
}

// --- coins ---

void SPGameManager::UpdateScore(int addScore, CoinSource source) {
  ShowPopUp(addScore);
  PlayerData& record = PlayerDataManager::Record();
  const int before = record.Score;
  record.Score = SaturatingAdd(record.Score, addScore);
  // The ledger gets the balance before and after and not addScore, so a sum held at the integer
  // limit is booked as the change that really took place.
  CoinLedger::Current().Record(source, before, record.Score);
  PlayerDataManager::SaveData();
  TotalsScore = record.Score;
  RefreshScoreLabel();
}

void SPGameManager::DeductScore(int addScore, CoinSource source) {
  PlayerData& record = PlayerDataManager::Record();
  const int before = record.Score;
  // Widened before the sign is turned, because negating the smallest int would overflow.
  record.Score = SaturatingAdd(record.Score, -static_cast<long long>(addScore));
  CoinLedger::Current().Record(source, before, record.Score);
  PlayerDataManager::SaveData();
  TotalsScore = record.Score;
  RefreshScoreLabel();
}

// Also brings TotalsScore in line with the record, so a balance changed elsewhere shows at the
// next refresh.
std::string SPGameManager::ScoreShow() {
  TotalsScore = PlayerDataManager::Record().Score;
  return AbbreviateNumber(TotalsScore);
}

void SPGameManager::RefreshScoreLabel() {
  const std::string shown = ScoreShow();
  if (scoreLabel) scoreLabel->text = shown;
}

void SPGameManager::ShowPopUp(int addScore) {
  if (!scoreLabel) return;
  // Relies on the label's place in the scene: the animator sits two levels above it and the pop-up
  // text is its first child. Moving the label breaks both, though the coins are still paid.
  Transform* parent = scoreLabel->transform().parent();
  Transform* grandparent = parent ? parent->parent() : nullptr;
  if (Animator* coinAnim = grandparent ? grandparent->gameObject().GetComponent<Animator>() : nullptr)
    coinAnim->Play("CoinAddAnim");
  else
    Missing("the coin label has no animator two levels up; the coin pop-up does not play");
  GameObject* popUpObject = FirstChild(scoreLabel->gameObject());
  if (Text* popUp = popUpObject ? popUpObject->GetComponent<Text>() : nullptr) popUp->text = Str("+", addScore);
}

void SPGameManager::PetCaughtKiteCollected(int coins) {
  UpdateScore(coins);
  Show(KiteCollectedPanel, true);
  // Starts the 2 second wait that hides the panel again.
  collectedMessage_.Start();
}

// --- game flow ---

bool SPGameManager::CanGameOver() const {
  return !Shown(GameOverMenu) && !Shown(Tutorial) && !Shown(GameCompleteMenu);
}

bool SPGameManager::GameOver() {
  // The answer tells the caller whether the screen was shown; on false PlayerRope ends the fight
  // without a game over. Nothing is counted or saved in that case.
  if (!CanGameOver()) return false;
  if (AudioSource* sound = player ? player->GetComponent<AudioSource>() : nullptr) sound->Play();
  Show(GameOverMenu, true);
  PlayerData& record = PlayerDataManager::Record();
  record.FailedTimes = SaturatingAdd(record.FailedTimes, 1);
  // Saved before the achievements are checked, so the check can see this failure.
  PlayerDataManager::SaveData();
  CheckAchievements();
  if (AudioListener* ears = world().FindObjectOfType<AudioListener>()) ears->SetEnabled(false);
  Time::setTimeScale(0.0f);
  return true;
}

void SPGameManager::GameComplete() {
  Show(GameCompleteMenu, true);
  const std::string balance = ScoreShow();
  if (GameCompltScoreLabel) GameCompltScoreLabel->text = balance;
  PlayerData& record = PlayerDataManager::Record();
  // Only the newest unlocked level opens another: finishing 5 with 5 unlocked opens 6, while
  // replaying 2 changes nothing.
  if (record.SelectedLevel == record.UnlockedLevel) {
    record.UnlockedLevel = record.SelectedLevel + 1;
    PlayerDataManager::SaveData();
  }
  CheckAchievements();
  Time::setTimeScale(0.0f);
}

void SPGameManager::PausePress() { ShortWait("Pause"); }

void SPGameManager::ShortWait(const std::string& event) {
  panelEvent_ = event;
  Show(AdsShowWaitPanel, true);
  panelWait_.Start();
}

void SPGameManager::ResumePress() {
  Show(PauseMenu, false);
  Time::setTimeScale(1.0f);
}

void SPGameManager::MenuPress() { world().LoadScene(kMenuScene); }

void SPGameManager::RetryPress() { world().LoadScene(world().activeSceneIndex()); }

void SPGameManager::NextPress() {
  world().LoadScene(kMenuScene);
  PlayerDataManager::Record().showLevelsMenu = 1;
  PlayerDataManager::SaveData();
}

void SPGameManager::DoubleCoins() {
  // Pays nothing itself; it writes the current balance again and brings the complete menu back.
  const std::string balance = ScoreShow();
  if (GameCompltScoreLabel) GameCompltScoreLabel->text = balance;
  Show(PlayResultPanel, false);
  Show(GameCompleteMenu, true);
}

// --- walking and flying ---

void SPGameManager::ShowWalkingControls(bool shown) {
  for (const auto& control : PlayerControllsAry) Show(control, shown);
}

void SPGameManager::ShowKiteControls(bool shown) {
  for (const auto& control : KiteControllsAry) Show(control, shown);
}

void SPGameManager::SetRigLayers(std::initializer_list<int> on, std::initializer_list<int> off) {
  RigBuilder* rig = TpsPlayer ? TpsPlayer->GetComponent<RigBuilder>() : nullptr;
  if (!rig) {
    Missing("the player character has no rig; its pose layers stay as they are");
    return;
  }
  // Off comes before on, so a layer named in both lists ends up on. Layers in neither list keep
  // their state.
  for (int layer : off) rig->SetLayerActive(static_cast<size_t>(layer), false);
  for (int layer : on) rig->SetLayerActive(static_cast<size_t>(layer), true);
}

void SPGameManager::StartFlyingPress() {
  ShowWalkingControls(false);
  // Only controls 1 and 2 appear during the launch; 3 and 0 follow in FinishLaunch.
  Show(KiteControllsAry, 1, true);
  Show(KiteControllsAry, 2, true);
  // Show checks the range for itself, but this direct access needs its own check.
  if (KiteControllsAry.size() > 1 && KiteControllsAry[1])
    if (Animator* launchAnim = KiteControllsAry[1]->GetComponent<Animator>()) launchAnim->SetEnabled(true);
  Show(FlyingAnimScene, true);
  // Keeps the line from starting a fight until FinishLaunch takes the flag back.
  SetLineLaunching(true);
  Show(PlayerCamera, false);
  SetRigLayers({1}, {0});
  flying_ = true;
  launch_.Start();
}

void SPGameManager::FinishLaunch() {
  Show(FlyingAnimScene, false);
  Transform* holder = player ? player->transform().parent() : nullptr;
  if (Animator* launchAnim = holder ? holder->gameObject().GetComponent<Animator>() : nullptr)
    launchAnim->SetEnabled(false);
  // Layer 1 holds the launch pose and gives way to 0, 2 and 3 for the flight; StartMovingPress
  // turns all four off.
  SetRigLayers({0, 2, 3}, {1});
  Show(KiteControllsAry, 3, true);
  Show(KiteControllsAry, 0, true);
  SetLineLaunching(false);
  TutorialHook(2);
}

bool SPGameManager::launching() const { return launch_.running(); }

// Works from the launch as well as from full flight, since it hides every kite control and turns
// off every pose layer whatever was on.
void SPGameManager::StartMovingPress() {
  // Walking again before the launch is over: the launch must not bring the kite controls back.
  launch_.Stop();
  Show(FlyingAnimScene, false);
  ShowWalkingControls(true);
  ShowKiteControls(false);
  Show(PlayerCamera, true);
  SetRigLayers({}, {0, 1, 2, 3});
  flying_ = false;
  TutorialHook(7);
}

void SPGameManager::CameraToggle() {
  // Control 3 decides the direction: if it is showing, 4 takes its place. In every other case,
  // even with neither showing, 3 comes back, and only then is the tutorial told.
  if (KiteControllsAry.size() > 3 && Shown(KiteControllsAry[3])) {
    Show(KiteControllsAry, 4, true);
    Show(KiteControllsAry, 3, false);
    return;
  }
  Show(KiteControllsAry, 4, false);
  Show(KiteControllsAry, 3, true);
  TutorialHook(5);
}

// --- world ---

void SPGameManager::DayNightPress() {
  // The sky to change to: 1 by day, 0 by night. isDay still holds the old state here and is turned
  // over last, because the light and the lamps read it too.
  const size_t sky = isDay ? 1 : 0;
  if (sky < skyBoxes.size() && skyBoxes[sky]) RenderSettings::Of(world()).skybox = skyBoxes[sky];
  if (Light* sun = gameLight ? gameLight->GetComponent<Light>() : nullptr) sun->intensity = isDay ? kNightLight : kDayLight;
  SetStreetLamps(isDay);
  isDay = !isDay;
}

void SPGameManager::SetStreetLamps(bool lit) {
  // Only the lamp's first child is switched, so the lamp itself stays visible by day.
  for (const auto& lamp : StreetLights)
    if (GameObject* light = lamp ? FirstChild(*lamp) : nullptr) light->SetActive(lit);
}

void SPGameManager::chatBox(GameObject* obj) {
  if (obj) obj->SetActive(!obj->activeSelf());
}

void SPGameManager::ShowSettingPanel() {
  Show(SettingPanel, true);
  Time::setTimeScale(0.0f);
}

// Leaves the time scale alone: the game stopped by ShowSettingPanel stays stopped until
// CloseInfoPanel.
void SPGameManager::ShowTutorialPanel() {
  Show(SettingPanel, false);
  Show(TutorialInfoPanel, true);
}

void SPGameManager::CloseInfoPanel() {
  Show(TutorialInfoPanel, false);
  Time::setTimeScale(1.0f);
}

void SPGameManager::OpenFactoriesManagerUI() {
  if (FactoriesManagerUIPanel) Show(FactoriesManagerUIPanel, true);
  else Missing("no factories panel in the scene; nothing opens");
  // For a new player this press completes the walk-through, even in a scene without the panel.
  if (!PlayerDataManager::Record().TutotialCompleted) TutorialWalkThroughComplete();
}

void SPGameManager::kiteShopBtnPress() {
  // Without the factory the shop stays shut and the player is pointed to the factory instead. The
  // factories panel closes either way.
  if (PlayerDataManager::Record().KiteFactoryPurchased) {
    ShortWait("KiteShop");
  } else {
    KiteFactoryIndicationCamOn();
  }
  Show(FactoriesManagerUIPanel, false);
}

// --- pet ---

void SPGameManager::CheckForChaseBtn() {
  // A missing pet counts as not following, so the button is offered then too; pressing it only
  // logs a message.
  if (!PetFollowingKite()) Show(DogChaseBtn, true);
}

void SPGameManager::DogChasePress() {
  Show(DogChaseBtn, false);
  PetChaseKite();
}

bool SPGameManager::PetFollowingKite() {
  PetController* pet = PetController::Of(Pet.get());
  return pet && pet->isFollowingKite;
}

void SPGameManager::PetChaseKite() {
  if (PetController* pet = PetController::Of(Pet.get()))
    pet->ChaseKite();
  else
    Missing("no pet with a PetController; nobody runs for the cut kite");
}

// --- rewarded-advertisement requests ---

AdsManager* SPGameManager::Ads(const std::string& request) {
  // Looked up again while empty, so a manager that appears after Start is still found. On nullptr
  // the callers drop their request.
  if (!adsManager) adsManager = world().FindObjectOfType<AdsManager>();
  if (!adsManager) Missing(Str("no AdsManager running; ", request, " is not requested"));
  return adsManager.get();
}

void SPGameManager::DoubleCoinsAd() {
  if (AdsManager* ads = Ads("the double-coins advertisement")) ads->DoubleCoinRewardedVideo();
}
void SPGameManager::NightDayAd() {
  if (AdsManager* ads = Ads("the day/night advertisement")) ads->NightDayRewardedAd();
}
void SPGameManager::PetSelectAd(int petNumber) {
  if (AdsManager* ads = Ads(Str("the advertisement that unlocks pet ", petNumber))) ads->PetSelectRewardedAd(petNumber);
}
void SPGameManager::KitePurchaseAd(int kiteNumber) {
  if (AdsManager* ads = Ads(Str("the advertisement that unlocks kite ", kiteNumber)))
    ads->KitePurchaseRewardedVideo(kiteNumber);
}
void SPGameManager::ShowNoAdPopup() { Show(NoAdPopUpMessage, true); }

// Each action is registered for this object under a text name. The text does not follow a renamed
// method, so it must keep matching the name the action is asked for by.
void SPGameManager::RegisterAdOperations() {
  AdOperations::Register(*this, "SPGameManager.DoubleCoins", [this] { DoubleCoins(); });
  AdOperations::Register(*this, "SPGameManager.DayNightPress", [this] { DayNightPress(); });
  AdOperations::Register(*this, "SPGameManager.DogChasePress", [this] { DogChasePress(); });
  AdOperations::Register(*this, "SPGameManager.ShowNoAdPopup", [this] { ShowNoAdPopup(); });
}

// --- joints with components still to come ---

void SPGameManager::TutorialHook(int k) { TutorialManagerGP::TutorialHook(k); }

void SPGameManager::TutorialWalkThroughComplete() {
  if (TutorialManagerGP* tutorial = TutorialManagerGP::instance.get())
    tutorial->WalkThroughTutorialComplete();
  else
    Missing("no TutorialManagerGP in the scene; the walk-through is not marked complete");
}

void SPGameManager::CheckAchievements() {
  if (GameServices* services = GameServices::Instance.get())
    services->CheckForUnlock();
  else
    Missing("no GameServices running; achievements not checked");
}

void SPGameManager::SetMusicVolume(float volume) { Music::SetVolume(volume); }

void SPGameManager::KiteFactoryIndicationCamOn() {
  if (KiteFactoryManager* factory = KiteFactoryManager::instance.get()) {
    factory->IndicationCamOn();
    return;
  }
  Missing("no KiteFactoryManager in the scene; the kite factory is not shown");
}

void SPGameManager::SetLineLaunching(bool launching) {
  PlayerRope* line = player ? player->GetComponent<PlayerRope>() : nullptr;
  if (!line) {
    Missing(Str("no PlayerRope on the player's kite; its launch flag (", launching ? "on" : "off", ") is not set"));
    return;
  }
  line->isStart = launching;
  // The end of a launch also cancels a running cool-down, so the freshly launched line can fight
  // at once. The start of a launch leaves isWaitTime as it is.
  if (!launching) line->isWaitTime = false;
}

}  // namespace kf
