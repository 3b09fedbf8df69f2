/*
 * Drives the menu scene: which panel is open, name entry, level choice, gifts and outside pages.
 * Start picks the first screen from the network and login state, then fills the displays from the
 * profile; handlers that change the shared record also save it. Entering the game and opening the
 * shop go through ShortWait, whose event name tells AfterShortWait what to do. The shop's pages
 * belong to KiteSelection, and the two components call each other when pages change.
 */
#include "menus/MainMenu.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ads/AdOperations.h"
#include "ads/AdsManager.h"
#include "core/PlayerDataManager.h"
#include "core/SceneNames.h"
#include "core/SetScore.h"
#include "engine/animation/Animator.h"
#include "engine/os/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "menus/GiftReward.h"
#include "menus/KiteSelection.h"
#include "menus/MenuPanels.h"
#include "menus/MenuTexts.h"
#include "menus/PlayerName.h"
#include "settings/Music.h"

namespace kf {

// Assigned in Start, so code that runs earlier in the scene's start-up cannot count on it.
InstanceRef<MainMenu> MainMenu::instance;

namespace {
PlayerData& Record() { return PlayerDataManager::Record(); }

void Missing(const std::string& what) { Log::Info(Str("MainMenu: ", what)); }

/// Adds like the 32-bit counter it is, wrapping instead of overflowing undefined.
int WrappingAdd(int value, int64_t amount) {
  // Unsigned arithmetic works modulo 2^32: 2147483647 plus 1 gives -2147483648, and a negative
  // amount subtracts as expected.
  return static_cast<int>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount));
}

// Index 9 in a list of 5 gives 4. An empty list gives 0, because std::clamp needs a low bound no
// higher than its high one; callers must still test for an empty list before indexing.
int Clamped(int index, size_t count) { return std::clamp(index, 0, std::max(0, static_cast<int>(count) - 1)); }
}  // namespace

// --- start-up and every frame ---

void MainMenu::Start() {
  instance = this;
  Time::setTimeScale(1.0f);  // the gameplay scene may have left the game paused
  // Has to run before OpenLevelsIfAsked, which hides the main page that this may just have shown.
  ShowFirstScreen();
  // A reference already set on the component wins; the running instance is only the fallback.
  if (!gameServices) gameServices = GameServices::Instance;
  if (gameServices) gameServices->AddScoreToLeaderboard();
  ShowPanel(loadingScreen, false);
  ShowPanel(shopMenu, false);
  OpenLevelsIfAsked();
  UnlockLevelButtons();
  RefreshGems();
  StartMenuMusic();
  CountRatePrompt();
  // Replays the stored state through the button's own handler, so the animation and both buttons
  // agree with the profile from the start.
  sidePanelButton(Record().SidePanel);
  RefreshProfile();
  RefreshSpinBadge();
  ListenForCoinsReward();
  AdOperations::Register(*this, "MainMenu.NoAdPopUpMessage", [this] { ShowPanel(NoAdPopUpMessage, true); });
}

// Polled every frame, so a change to the spin count made elsewhere shows without a notification.
void MainMenu::Update() { RefreshSpinBadge(); }

void MainMenu::ShowFirstScreen() {
  // Offline, the login state is not looked at yet; InternetOkPress opens the name entry later if
  // it is still needed.
  if (!Device::IsNetworkReachable()) {
    ShowPanel(InternetMessagePanel, true);
    ShowPanel(LoginMenu, false);
    return;
  }
  const bool named = Record().Login != 0;
  ShowPanel(mainMenu, named);
  ShowPanel(LoginMenu, !named);
}

void MainMenu::OpenLevelsIfAsked() {
  // A one-time request kept in the profile: it is cleared and saved once served, so the next menu
  // load does not open the levels again.
  if (Record().showLevelsMenu != 1) return;
  GamePlayPress();
  Record().showLevelsMenu = 0;
  PlayerDataManager::SaveData();
}

void MainMenu::UnlockLevelButtons() {
  const int unlocked = Record().UnlockedLevel;
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    Button* button = LevelButtons[i].get();
    if (!button) continue;
    // UnlockedLevel 4 enables buttons 0 to 4, five in all, and -1 enables none. This only ever
    // enables: a button the scene already made touchable stays so, and gets no lock icon.
    if (static_cast<int64_t>(i) <= unlocked) button->interactable = true;
    button->icon = button->interactable ? "" : "lock";
  }
}

void MainMenu::CountRatePrompt() {
  PlayerData& record = Record();
  // A player who has rated is never prompted again, so the count goes on for ever: it stops at the
  // largest integer instead of overflowing.
  if (record.RateUsTurn < std::numeric_limits<int>::max()) record.RateUsTurn += 1;
  PlayerDataManager::SaveData();
  // A stored count of 9 becomes 10 and prompts. The reset then puts the next prompt ten menu
  // starts away, unless the player rates first.
  if (record.RateUsTurn >= 10 && record.RateUs != 1) {
    ShowPanel(RateUsPanel, true);
    record.RateUsTurn = 0;
    PlayerDataManager::SaveData();
  }
}

void MainMenu::ListenForCoinsReward() {
  // A coins reward brings the menu back to its main page.
  if (auto* wallet = world().FindObjectOfType<SetScore>())
    wallet->coinsAddedListeners.push_back([menu = Ref<MainMenu>(this)] {
      // The listener sits in the wallet's list and may outlive this menu, so it holds a Ref and
      // tests it instead of capturing this.
      if (menu) menu->MainMenuPress();
    });
}

void MainMenu::RefreshSpinBadge() {
  SpinRemains = Record().Spin;
  ShowPanel(spinTextImg, SpinRemains != 0);
  if (!spinTextImg) return;
  if (auto* count = spinTextImg->GetComponentInChildren<Text>()) count->text = std::to_string(SpinRemains);
}

void MainMenu::RefreshGems() {
  if (GemsText) GemsText->text = std::to_string(Record().Gems);
}

std::string MainMenu::AvatarSpriteFor(int avatar) const {
  if (AvatarSprite.empty()) return "";
  // A stored number past the end shows the last picture and a negative one the first.
  return AvatarSprite[static_cast<size_t>(Clamped(avatar, AvatarSprite.size()))];
}

void MainMenu::RefreshProfile() {
  const int avatar = Record().PlayerAvatar;
  const std::string sprite = AvatarSpriteFor(avatar);
  for (const auto& image : PlayerAvatarImg)
    if (image) image->sprite = sprite;
  // Shown as typed, never read as markup.
  const std::string name = CleanPlayerName(Record().PlayerName);
  for (const auto& text : PlayerNameText)
    if (text) {
      text->text = name;
      text->richText = false;
    }
  MarkChosenAvatar(AvatarSprite.empty() ? -1 : Clamped(avatar, AvatarSprite.size()));
}

void MainMenu::MarkChosenAvatar(int chosen) {
  // The rows of choices follow one another, each in the pictures' order.
  for (size_t i = 0; i < AvatarButtons.size(); ++i) {
    Button* choice = AvatarButtons[i].get();
    if (!choice) continue;
    const bool marked = static_cast<int>(i % AvatarSprite.size()) == chosen;
    choice->scale = glm::vec2(marked ? 1.12f : 0.92f);
    choice->color = marked ? kChosenAvatarFace : kAvatarFace;
  }
}

// --- name entry and profile ---

void MainMenu::StartGame() {
  // The test below is on the cleaned name, so input that cleaning empties is refused like a blank
  // field, and so is a missing input field.
  const std::string name = PlayerInputText ? CleanPlayerName(PlayerInputText->text) : std::string();
  if (name.empty()) {
    ShowPanel(MessagePanel, true);
    return;
  }
  // Both fields before the one save: a profile is never logged in without its name.
  PlayerData& record = Record();
  record.Login = 1;
  record.PlayerName = name;
  PlayerDataManager::SaveData();
  Log::Info(Str("Login Value: ", record.Login));
  RefreshProfile();
  ShowPanel(mainMenu, true);
  ShowPanel(LoginMenu, false);
}

void MainMenu::SelectPlayerAvatar(int avatar) {
  Record().PlayerAvatar = avatar;
  PlayerDataManager::SaveData();
  RefreshProfile();  // the choice shows at once
}

// One flag drives both, so the strip returns exactly when the pop-up closes.
void MainMenu::ShowOverStrip(const Ref<GameObject>& popUp, bool shown) {
  ShowPanel(popUp, shown);
  ShowPanel(MenuInfo, !shown);
}

void MainMenu::OpenUserProfile() {
  ShowOverStrip(UserProfilePanel, true);
  RefreshProfile();
}

void MainMenu::CloseUserProfile() { ShowOverStrip(UserProfilePanel, false); }

// --- level select and the way into the game ---

void MainMenu::GamePlayPress() {
  ShowPanel(mainMenu, false);
  ShowPanel(LevelsMenu, true);
  // The page that holds the highest unlocked level.
  const int unlocked = std::max(Record().UnlockedLevel, 0);
  // Integer division: with 10 levels to a page, an unlocked level of 23 would open page 2, the
  // third one.
  ShowLevelPage(unlocked / kLevelsPerPage);
}

void MainMenu::ShowLevelPage(int page) {
  // Clamped before use, so paging past an end stays on the last valid page: with 3 windows, page 5
  // becomes 2, the label reads 3 / 3 and the next button greys.
  levelPage_ = Clamped(page, LevelWindows.size());
  for (size_t i = 0; i < LevelWindows.size(); ++i) ShowPanel(LevelWindows[i], static_cast<int>(i) == levelPage_);
  const int pages = static_cast<int>(LevelWindows.size());
  if (previousPageButton) previousPageButton->interactable = levelPage_ > 0;
  if (nextPageButton) nextPageButton->interactable = levelPage_ < pages - 1;
  if (levelPageText) levelPageText->text = Str(MenuText("Page"), " ", levelPage_ + 1, " / ", pages);
}

void MainMenu::SelectLevel(int Level) {
  // Tested before the record is touched, so a refused start leaves the mode and the selected level
  // as they were.
  if (!Device::IsNetworkReachable()) {
    ShowPanel(InternetMessagePanel, true);
    return;
  }
  PlayerData& record = Record();
  record.GameMode = 1;
  record.SelectedLevel = Level;
  PlayerDataManager::SaveData();
  ShowPanel(loadingScreen, true);
  ShortWait("LoadGP");
}

void MainMenu::PlayFreeModeGame() {
  Record().GameMode = 0;
  PlayerDataManager::SaveData();
  ShortWait("LoadGP");
}

void MainMenu::InternetOkPress() {
  ShowPanel(InternetMessagePanel, false);
  if (Record().Login == 0) ShowPanel(LoginMenu, true);
}

void MainMenu::ShortWait(const std::string& event) {
  // The event is captured by value, because the caller's temporary string is gone by the time the
  // routine runs.
  StartRoutine(kShortWait, [this, event] { AfterShortWait(event); });
}

// An event name other than these two does nothing.
void MainMenu::AfterShortWait(const std::string& event) {
  if (event == "LoadGP") {
    world().LoadScene(kGamePlayScene);
  } else if (event == "Shop") {
    ShowPanel(mainMenu, false);
    ShowPanel(shopMenu, true);
    ShowShopFirstPage();
  }
}

// --- shops and panels ---

void MainMenu::ShopPress() {
  if (!shopMenu || !kiteSelection) {
    Missing("no KiteSelection in the scene; the kite shop is not opened");
    return;
  }
  ShortWait("Shop");
}

void MainMenu::ShowShopFirstPage() {
  // Used without a test here, because ShopPress checks for it before starting the wait that leads
  // to this point.
  kiteSelection->isShop = true;
  ShowPanel(kiteSelection->ShopParent, true);
}

// Closes only the level select; KiteSelection calls this whenever it turns to one of its pages.
void MainMenu::ShopBackPress() { ShowPanel(LevelsMenu, false); }

void MainMenu::MainMenuPress() {
  ShowPanel(LevelsMenu, false);
  ShowPanel(shopMenu, false);
  // BackToMenu shows the main page itself while closing the shop's pages, so the direct call is
  // needed only without a shop.
  if (kiteSelection)
    kiteSelection->BackToMenu();
  else
    ShowPanel(mainMenu, true);  // the screen is never left empty
}

void MainMenu::notEnoughOkPress() {
  if (kiteSelection) ShowPanel(kiteSelection->notEnoughMenu, false);
}

void MainMenu::PurchaseOKPRess() {
  if (!kiteSelection) return;
  ShowPanel(kiteSelection->kitePurchasedMenu, false);
  ShowPanel(kiteSelection->ThreadPurchaseMenu, false);
}

void MainMenu::sidePanelButton(int open) {
  Record().SidePanel = open;
  PlayerDataManager::SaveData();
  // Going by its use, a nonzero value means closed: 1 plays the closed animation and offers the
  // button that opens the panel.
  const bool closed = open != 0;
  if (Animator* animator = SidePanel ? SidePanel->GetComponent<Animator>() : nullptr)
    animator->Play(closed ? kSidePanelClosed : kSidePanelOpen);
  ShowPanel(sidePanelOpenButton, closed);
  ShowPanel(sidePanelCloseButton, !closed);
}

void MainMenu::OpenGiftPanel() { ShowOverStrip(GiftPanel, true); }

void MainMenu::CloseGiftPanel() { ShowOverStrip(GiftPanel, false); }

void MainMenu::CollectGift(int reward) {
  // Every field first, then one save.
  PlayerData& record = Record();
  // The products are formed in 64 bits, so a large reward does not overflow before WrappingAdd
  // reduces the sum. A reward of 2 pays each amount twice.
  record.Spin = WrappingAdd(record.Spin, int64_t{kGiftSpins} * reward);
  record.Score = WrappingAdd(record.Score, int64_t{kGiftCoins} * reward);
  record.Gems = WrappingAdd(record.Gems, int64_t{kGiftGems} * reward);
  PlayerDataManager::SaveData();
  RefreshSpinBadge();
  if (SetScore* wallet = SetScore::instance.get()) wallet->UpdateCoins();
  RefreshGems();
  // The payout is already saved at this point; a missing button costs only the next wait, not the
  // gift.
  if (giftButton)
    giftButton->RewardBtnClick();
  else
    Missing("no gift button in the scene; no wait started");
  CloseGiftPanel();
}

void MainMenu::OpenExitPanel() { ShowPanel(ExitPanel, true); }

void MainMenu::exitPress() { Device::Quit(); }

void MainMenu::clearPrefs() { ShowPanel(ClearPrefsPanel, true); }

void MainMenu::ConfirmClearPrefs() {
  // This empties the whole store, which also holds the kite and thread unlocks and the gift's
  // stamp; hence the separate confirmation panel.
  SettingsStore::DeleteAll();
  Log::Info("MainMenu: every key of the settings store was erased");
  ShowPanel(ClearPrefsPanel, false);
}

// Logs a missing panel, so a button press that shows nothing leaves a trace.
void MainMenu::OpenPanel(const Ref<GameObject>& panel, const std::string& missing) {
  if (panel)
    panel->SetActive(true);
  else
    Missing(missing);
}

void MainMenu::OpenSettings() { OpenPanel(settingsPanel, "no Setting panel in the scene; the settings are not shown"); }

void MainMenu::OpenSpinWheel() { OpenPanel(spinWheelPanel, "no SpinWheel in the scene; the spin wheel is not shown"); }

void MainMenu::CloseSpinWheel() { ShowPanel(spinWheelPanel, false); }

void MainMenu::OpenGemExchange() {
  OpenPanel(gemExchangePanel, "no ShopManager in the scene; the gem exchange is not shown");
}

void MainMenu::CloseGemExchange() { ShowPanel(gemExchangePanel, false); }

// --- addresses ---

void MainMenu::OpenAddress(const std::string& address) {
  if (address.empty()) {
    Missing("no address is configured for this button");
    return;
  }
  Device::OpenURL(address);
}

void MainMenu::RateUS() {
  OpenAddress(addresses.storePage);
  // Recorded on the press itself, whatever the player then does on the page; from now on
  // CountRatePrompt no longer prompts.
  Record().RateUs = 1;
  PlayerDataManager::SaveData();
}

void MainMenu::MoreGames() { OpenAddress(addresses.developerPage); }

void MainMenu::Fb() { OpenAddress(addresses.socialPage); }

void MainMenu::OpenOtherGame(size_t index) {
  // An index past the list becomes an empty address, which OpenAddress logs and does not open.
  OpenAddress(index < addresses.otherGames.size() ? addresses.otherGames[index] : std::string());
}

// --- game services ---

void MainMenu::ShowLearderBoard() {
  if (gameServices)
    gameServices->ShowLeaderboard();
  else
    Missing("no GameServices running; the leaderboard is not shown");
}

void MainMenu::ShowAchievements() {
  if (gameServices)
    gameServices->ShowAchievements();
  else
    Missing("no GameServices running; the achievements are not shown");
}

// --- joints with components still to come ---

void MainMenu::StartMenuMusic() {
  // Only the volume is set here, to half, and only when a Music holder is already running.
  if (Music::instanceRef.get())
    Music::SetVolume(0.5f);
  else
    Missing("no Music holder running; the menu music is not set to volume 0.5");
}

AdsManager* MainMenu::Ads(const std::string& request) { return AdsManager::Find(request); }

}  // namespace kf
