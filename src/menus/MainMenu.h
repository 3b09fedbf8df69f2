#pragma once
// Controller of the menu scene: the first screen (name entry, the main page or the no-connection
// message), the gem and spin counts, the level select, the way into the gameplay scene in level
// or free mode, the side panel, the gift payout, the rate prompt every tenth start, the profile,
// exit and settings-erase panels, the addresses of the game's pages, and the requests it passes
// on to game services, the shops and the advertisements.
#include <string>
#include <vector>

#include "ads/AdsManager.h"

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Log.h"
#include "engine/ui/UI.h"
#include "services/GameServices.h"

namespace kf {

class GiftReward;
class KiteSelection;

/// The addresses the menu opens (configured by the scene).
struct MenuAddresses {
  /// This game's page in the store, where the player rates it.
  std::string storePage;
  /// The maker's page of games in the store.
  std::string developerPage;
  /// The maker's social-network page.
  std::string socialPage;
  /// The store pages of the maker's other games: QuorinGames, Ad1, Ad2, Ad3, Ad4.
  std::vector<std::string> otherGames;
};

class MainMenu : public Component {
 public:
  /// What one gift collection pays.
  static constexpr int kGiftCoins = 1000, kGiftGems = 30, kGiftSpins = 1;
  static constexpr int kLevelsPerPage = 20;
  /// The pause before a scene or shop change, seconds of game time.
  static constexpr float kShortWait = 0.2f;
  /// Animator states of the side panel.
  static constexpr const char* kSidePanelOpen = "SidePanel";
  static constexpr const char* kSidePanelClosed = "SidePanleClose";
  /// Faces of the avatar choices: the chosen one stands out.
  static constexpr glm::vec4 kAvatarFace{1.0f, 0.965f, 0.894f, 1.0f};
  static constexpr glm::vec4 kChosenAvatarFace{1.0f, 0.478f, 0.235f, 1.0f};

  static InstanceRef<MainMenu> instance;

  Ref<GameObject> mainMenu;
  Ref<GameObject> loadingScreen;
  Ref<GameObject> shopMenu;
  Ref<GameObject> LevelsMenu;
  /// Shown when the player confirms an empty name.
  Ref<GameObject> MessagePanel;
  Ref<GameObject> LoginMenu;
  Ref<GameObject> InternetMessagePanel;
  /// Pages of the level select, twenty levels each.
  std::vector<Ref<GameObject>> LevelWindows;
  /// Art-kit pictures of the avatars, indexed by the profile's PlayerAvatar.
  std::vector<std::string> AvatarSprite;
  /// One button per level, index = level number.
  std::vector<Ref<Button>> LevelButtons;
  /// Every place that shows the player's avatar, and every one that shows the name.
  std::vector<Ref<Image>> PlayerAvatarImg;
  std::vector<Ref<Text>> PlayerNameText;
  Ref<Text> MessageText;
  /// The name field.
  Ref<InputField> PlayerInputText;
  Ref<Text> GemsText;
  std::vector<std::string> OpNameString;
  Ref<GameObject> GiftPanel;
  /// The spin badge; a text under it shows the spin count.
  Ref<GameObject> spinTextImg;
  /// The information strip along the top: profile, coins, gems, settings.
  Ref<GameObject> MenuInfo;
  Ref<GameObject> RateUsPanel;
  Ref<GameObject> ExitPanel;
  /// The collapsible side panel; carries the animator with its two states.
  Ref<GameObject> SidePanel;
  Ref<GameObject> UserProfilePanel;
  /// "No advertisement available", shown by the advertising components.
  Ref<GameObject> NoAdPopUpMessage;
  /// The spin count last shown on the badge.
  int SpinRemains = 0;
  Ref<GameServices> gameServices;

  // --- the rest of this game's menu scene ---
  MenuAddresses addresses;
  /// The gift button whose wait a collection starts.
  Ref<GiftReward> giftButton;
  /// The avatar choices of the name entry and the profile; the chosen one is marked.
  std::vector<Ref<Button>> AvatarButtons;
  /// The side panel's tab: the open button shows while it is closed, and the other way round.
  Ref<GameObject> sidePanelOpenButton, sidePanelCloseButton;
  /// The level select's page turning.
  Ref<Button> previousPageButton, nextPageButton;
  Ref<Text> levelPageText;
  /// Asks before the settings store is erased.
  Ref<GameObject> ClearPrefsPanel;
  /// The settings panel, once the scene has one.
  Ref<GameObject> settingsPanel;
  /// The kite and thread shop inside `shopMenu`.
  Ref<KiteSelection> kiteSelection;
  /// The prize wheel's pop-up and the gem exchange's.
  Ref<GameObject> spinWheelPanel, gemExchangePanel;

  void Start() override;
  /// The spin badge.
  void Update() override;

  // --- name entry and profile ---
  /// Confirms the name entry.
  void StartGame();
  void SelectPlayerAvatar(int avatar);
  void OpenUserProfile();
  void CloseUserProfile();

  // --- level select and the way into the game ---
  void GamePlayPress();
  /// Shows one page of the level select (clamped to the pages there are).
  void ShowLevelPage(int page);
  void PreviousLevelPage() { ShowLevelPage(levelPage_ - 1); }
  void NextLevelPage() { ShowLevelPage(levelPage_ + 1); }
  int levelPage() const { return levelPage_; }
  void SelectLevel(int Level);
  void PlayFreeModeGame();
  /// The no-connection message's OK: a player who has no name yet is asked for one.
  void InternetOkPress();

  // --- shops and panels ---
  void ShopPress();
  void ShopBackPress();
  /// Back to the main page from the level select or the shop.
  void MainMenuPress();
  void notEnoughOkPress();
  void PurchaseOKPRess();
  /// Stores the side panel's state and plays it: non-zero closes it, 0 opens it.
  void sidePanelButton(int open);
  void OpenGiftPanel();
  void CloseGiftPanel();
  /// Pays out the gift `reward` times.
  void CollectGift(int reward);
  void OpenExitPanel();
  void exitPress();
  /// Asks whether to erase the settings store (owned kites, threads, pets, timers, settings).
  void clearPrefs();
  /// Erases it: the answer yes.
  void ConfirmClearPrefs();
  void OpenSettings();
  void OpenSpinWheel();
  void CloseSpinWheel();
  void OpenGemExchange();
  void CloseGemExchange();
  /// Shows the gem balance (after anything that changes it).
  void RefreshGems();

  // --- addresses ---
  void RateUS();
  void MoreGames();
  void Fb();
  void QuorinGames() { OpenOtherGame(0); }
  void Ad1() { OpenOtherGame(1); }
  void Ad2() { OpenOtherGame(2); }
  void Ad3() { OpenOtherGame(3); }
  void Ad4() { OpenOtherGame(4); }
  /// Opens a configured address through the device (never a shell); an empty one is logged.
  void OpenAddress(const std::string& address);

  // --- game services ---
  void ShowLearderBoard();
  void ShowAchievements();

  // --- rewarded advertisements (the ad manager grants the reward when one completes) ---
  void DoubleGiftAd() {
    if (AdsManager* ads = Ads("the double gift advertisement")) ads->DoubleGiftVideo();
  }
  void SpinWheelAd() {
    if (AdsManager* ads = Ads("the spin advertisement")) ads->SpinWheelRewardedVideo();
  }
  void GamePlayRewardAd() {
    if (AdsManager* ads = Ads("the play-time reward advertisement")) ads->GamePlayRewardedVideo();
  }
  void KitePurchaseAd(int kiteNumber) {
    if (AdsManager* ads = Ads("the kite advertisement")) ads->KitePurchaseRewardedVideo(kiteNumber);
  }
  void ThreadPurchaseAd(int threadNumber) {
    if (AdsManager* ads = Ads("the thread advertisement")) ads->ShowThreadRewardedInterstitialAd(threadNumber);
  }
  void ShowFreeDailyRewardRewardedAd() {
    if (AdsManager* ads = Ads("the free daily reward advertisement")) ads->ShowFreeDailyRewardRewardedAd();
  }
  void ShowCoinsRewardedAd() {
    if (AdsManager* ads = Ads("the coins advertisement")) ads->CoinRewardedVideo();
  }

  /// Shows the profile's gem balance (after every change of it).

 private:
  void ShowFirstScreen();
  void OpenLevelsIfAsked();
  void UnlockLevelButtons();
  void CountRatePrompt();
  /// Shows a panel of the scene; one the scene does not have is named in one line.
  void OpenPanel(const Ref<GameObject>& panel, const std::string& missing);
  /// Shows or hides a pop-up that stands in for the information strip.
  void ShowOverStrip(const Ref<GameObject>& popUp, bool shown);
  void RefreshProfile();
  void MarkChosenAvatar(int chosen);
  void RefreshSpinBadge();
  void ListenForCoinsReward();
  /// Waits the short pause, then acts on `event` ("LoadGP" or "Shop").
  void ShortWait(const std::string& event);
  void AfterShortWait(const std::string& event);
  void ShowShopFirstPage();
  void OpenOtherGame(size_t index);
  /// The avatar picture for the profile's index, clamped to the pictures there are.
  std::string AvatarSpriteFor(int avatar) const;

  // Joints with the parts of the game still to come: each logs one line until its part is here.
  void StartMenuMusic();
  /// The running ad manager, or nullptr with one line naming `request`.
  static AdsManager* Ads(const std::string& request);

  int levelPage_ = 0;
};

}  // namespace kf
