#pragma once
// Controller of the gameplay scene: sets the scene up from the profile, keeps the in-game coin
// label and the coin operations every gameplay component pays through, switches the player between
// walking and kite flying, counts the cut kites against the level's target and shows the end
// screens. It also owns the scene's small switches (camera view, day and night, pause, settings,
// the pet chase button) and forwards the player's rewarded-advertisement requests.
//
// The components it may not find (the music holder in a scene built without it, the kite
// factory's view in a scene built without the farm) are reached in one private function each;
// when a component is not there the call logs one line and goes on.
#include <initializer_list>
#include <string>
#include <vector>

#include "economy/CoinLedger.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/UI.h"

namespace kf {

class AdsManager;

class SPGameManager : public Component {
 public:
  /// The running gameplay manager; set at start-up.
  static InstanceRef<SPGameManager> instance;

  /// The pet objects, indexed by the profile's SelectedPet.
  std::vector<Ref<GameObject>> Pets;
  /// Kite-flying controls: 0 the kite control panel (shown after the launch), 1 the launch control
  /// (has an animator), 2 shown from the launch on, 3 first camera view, 4 second camera view.
  std::vector<Ref<GameObject>> KiteControllsAry;
  /// Walking controls.
  std::vector<Ref<GameObject>> PlayerControllsAry;
  /// Street lamps; the first child of each is its light.
  std::vector<Ref<GameObject>> StreetLights;
  Ref<GameObject> PauseMenu;
  Ref<GameObject> GameOverMenu;
  Ref<GameObject> GameCompleteMenu;
  /// The walk-through tutorial; no game over while it is shown.
  Ref<GameObject> Tutorial;
  /// Help panel opened from the settings.
  Ref<GameObject> TutorialInfoPanel;
  /// Shown at start-up.
  Ref<GameObject> OfflineScorePanel;
  /// Result panel that precedes the level-complete screen.
  Ref<GameObject> PlayResultPanel;
  /// The launch animation, shown for the two seconds of the launch.
  Ref<GameObject> FlyingAnimScene;
  /// Message that no advertisement is available.
  Ref<GameObject> NoAdPopUpMessage;
  /// Asks the pet to fetch a landed cut kite.
  Ref<GameObject> DogChaseBtn;
  /// The coin balance; its first child is the "+N" pop-up text, its grandparent has an animator
  /// with the state "CoinAddAnim".
  Ref<Text> scoreLabel;
  /// Disabled at start-up.
  Ref<Text> CuttingText;
  /// Cut counter "cut/target"; its parent is the counter box.
  Ref<Text> KiteLeftText;
  /// Coin balance on the level-complete screen.
  Ref<Text> GameCompltScoreLabel;
  /// Copy of the profile's coin balance, refreshed by every coin operation; prices are tested
  /// against it.
  int TotalsScore = 0;
  /// Cut target per level, indexed by level number.
  std::vector<int> LevelEnemys;
  /// Opponent kites cut in this game (raised by the fight).
  int TargetEnemy = 0;
  /// The opponent's score on the result panel; nothing in the game changes it.
  int OpScore = 0;

 private:
  /// The profile's SelectedLevel, read at start-up.
  int level = 0;

 public:
  /// Avatar pictures (art-kit sprite names), indexed by the profile's PlayerAvatar.
  std::vector<std::string> AvatarSprite;
  /// The player's kite (holds the line and a sound source); its parent holds the launch animator.
  Ref<GameObject> player;
  /// The player character, with four rig layers blended over its animation.
  Ref<GameObject> TpsPlayer;
  /// The walking camera.
  Ref<GameObject> PlayerCamera;
  /// The chosen pet, set at start-up.
  Ref<GameObject> Pet;

 private:
  /// The ad manager, looked up at start-up.
  Ref<AdsManager> adsManager;

 public:
  /// 0 the day sky, 1 the night sky.
  std::vector<SkyMaterialPtr> skyBoxes;

 private:
  bool isDay = true;

 public:
  /// The scene's main light.
  Ref<GameObject> gameLight;
  /// Message that a kite was collected, shown for two seconds.
  Ref<GameObject> KiteCollectedPanel;
  Ref<GameObject> FactoriesManagerUIPanel;
  /// The kite-shop button.
  Ref<GameObject> ShopButton;
  /// The in-game kite shop.
  Ref<GameObject> KiteShopPanel;
  /// Wait panel of the short wait before a pause or shop panel.
  Ref<GameObject> AdsShowWaitPanel;
  Ref<GameObject> SettingPanel;
  /// Message that the coins do not suffice (shown by the farm and shop components).
  Ref<GameObject> NotEnoughCashMenu;

  // --- lifecycle ---
  void Start() override;
  /// The level target check and the counter.
  void Update() override;

  // --- coins ---
  /// Adds coins with the "+N" pop-up, saves, refreshes the label; the coin ledger books it
  /// under `source`. The balance saturates at the 32-bit limits, as every coin addition does.
  void UpdateScore(int addScore, CoinSource source = CoinSource::Play);
  /// Takes coins away without a check (callers test the balance first), saves, refreshes the
  /// label; the coin ledger books it under `source`.
  void DeductScore(int addScore, CoinSource source = CoinSource::Purchase);
  /// The balance in the abbreviated number format; refreshes TotalsScore.
  std::string ScoreShow();
  /// Pays for a collected kite and shows the collected message for two seconds.
  void PetCaughtKiteCollected(int coins);

  // --- game flow ---
  /// Shows the game over screen and returns true; returns false and changes nothing when a game
  /// over, level-complete or tutorial screen is up, so the caller ends its own work (a refused
  /// game over during a line fight ends the fight as lost).
  bool GameOver();
  /// True when GameOver would show the game over screen now.
  bool CanGameOver() const;
  void GameComplete();
  /// A short wait, then the pause menu at time scale 0.
  void PausePress();
  void ResumePress();
  void MenuPress();
  void RetryPress();
  /// Back to the menu, which opens on the level select.
  void NextPress();
  /// The double-coins reward: shows the level-complete screen with the (unchanged) balance.
  void DoubleCoins();

  // --- walking and flying, view, world ---
  /// Hides the walking controls and launches the kite; the kite controls come two seconds later.
  void StartFlyingPress();
  /// Back to walking; cancels a launch still running.
  void StartMovingPress();
  /// True from StartFlyingPress until the launch is over or cancelled.
  bool launching() const;
  /// True from StartFlyingPress until StartMovingPress: the kite is out, the character stands.
  bool flying() const { return flying_; }
  void CameraToggle();
  void DayNightPress();
  bool day() const { return isDay; }
  /// Toggles `obj` between shown and hidden.
  void chatBox(GameObject* obj);
  void ShowSettingPanel();
  void ShowTutorialPanel();
  void CloseInfoPanel();
  void OpenFactoriesManagerUI();
  void kiteShopBtnPress();

  // --- pet ---
  /// Offers the chase button when a cut kite lands, unless the pet is already after a kite.
  void CheckForChaseBtn();
  void DogChasePress();

  // --- rewarded-advertisement requests ---
  void DoubleCoinsAd();
  void NightDayAd();
  void PetSelectAd(int petNumber);
  void KitePurchaseAd(int kiteNumber);
  void ShowNoAdPopup();

  /// The level whose target the game counts against (the profile's SelectedLevel at start-up).
  int currentLevel() const { return level; }

 private:
  /// The target of the current level, or 0 when the list has no entry for it (logged once).
  int LevelTarget();
  void RefreshScoreLabel();
  void ShowPopUp(int addScore);
  void ShowKiteControls(bool shown);
  void ShowWalkingControls(bool shown);
  void SetRigLayers(std::initializer_list<int> on, std::initializer_list<int> off);
  void FinishLaunch();
  /// Waits 0.2 s, then shows the pause menu ("Pause") or the kite shop ("KiteShop").
  void ShortWait(const std::string& event);
  void SetStreetLamps(bool lit);
  void PickPet();
  /// Marks Pets[index] as the player's pet and every other pet as not.
  void MarkPlayersPet(size_t index);
  bool PetFollowingKite();
  void PetChaseKite();

  void TutorialHook(int k);
  void TutorialWalkThroughComplete();
  // Joints with components this build does not have yet: each logs one line and returns.
  void CheckAchievements();
  void SetMusicVolume(float volume);
  /// The ad manager to forward a request to, or nullptr after a log line naming `request`.
  AdsManager* Ads(const std::string& request);
  /// What the ad manager's rewards call here.
  void RegisterAdOperations();
  void KiteFactoryIndicationCamOn();
  /// The line's launch flag: no line fight while the kite is launched; clearing it also clears
  /// the line's wait after a fight.
  void SetLineLaunching(bool launching);

  Sequence launch_{*this};
  Sequence panelWait_{*this};
  Sequence collectedMessage_{*this};
  std::string panelEvent_;
  bool levelReported_ = false;
  bool flying_ = false;
};

}  // namespace kf
