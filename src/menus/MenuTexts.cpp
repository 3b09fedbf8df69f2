/*
 * Holds the menu's English wording in one table and turns a key into the text to display. MenuText
 * finds the key's row, then asks Localization for the same key under a "menu." prefix, handing
 * over the English as the fallback. MenuTextWith builds on that and puts a value into the finished
 * text. The table decides which keys exist: a text found only in a language file is not reached,
 * because the lookup there happens after a row has matched. A new text therefore needs its row
 * here first, and a translation can follow later.
 */
#include "menus/MenuTexts.h"

#include "engine/scene/Log.h"
#include "settings/Localization.h"

namespace kf {

// The table is built on the first call and stays in place until the program ends, so the returned
// reference can be kept and no call copies the rows. Building it on demand also lets another
// file's static initialiser ask for a text without depending on the order in which files are
// initialised.
const std::vector<std::pair<std::string, std::string>>& MenuTextTable() {
  // A vector keeps the rows in the order they are written, which a map would replace with its own
  // sorting. The cost is the row-by-row search in MenuText.
  static const std::vector<std::pair<std::string, std::string>> table = {
      // main page
      {"Title", "kitefield"},
      {"Tagline", "Fly high, cut lines, rule the sky!"},
      {"LevelMode", "Level Mode"},
      {"FreeMode", "Free Mode"},
      {"DailyGift", "Daily Gift"},
      {"FreeReward", "Free Reward"},
      {"OpenGift", "Open!"},
      {"OpenNow", "Open now"},
      {"FreeCoins", "Free coins"},
      {"NextCoins", "More coins in"},
      {"Shop", "Shop"},
      {"Spin", "Spin"},
      {"Leaderboard", "Leaderboard"},
      {"Achievements", "Achievements"},
      {"Settings", "Settings"},
      {"Exit", "Exit"},
      // side panel
      {"More", "More"},
      {"RateUS", "Rate Us"},
      {"MoreGames", "More Games"},
      {"Fb", "Follow Us"},
      {"OurGames", "Our other games"},
      // level select and loading
      {"Back", "Back"},
      {"SelectLevel", "Select Level"},
      {"Page", "Page"},
      {"Loading", "Loading..."},
      {"LoadingTip", "Tip: tap Cut fast when your line crosses another kite's!"},
      // gift
      {"Collect", "Collect"},
      {"CollectTwice", "Collect x2"},
      // play-time reward
      {"PlayTimeReward", "Play-time reward!"},
      {"StayForIt", "Stay for it"},
      {"Close", "Close"},
      // profile
      {"Profile", "Your Profile"},
      {"ProfileHint", "Tap a picture to change your avatar."},
      {"ChooseAvatar", "Avatar"},
      {"ClearPrefs", "Erase saved settings"},
      {"ClearPrefsTitle", "Erase settings?"},
      {"ClearPrefsText",
       "This erases your owned kites, threads and pets, the gift timers and your settings. It cannot be undone."},
      {"Erase", "Erase"},
      {"Cancel", "Cancel"},
      // rate prompt
      {"RateTitle", "Enjoying kitefield?"},
      {"RateText", "How many stars would you give it?"},
      {"RateOnStore", "Rate in the store"},
      {"Submit", "Submit"},
      {"ThankYouTitle", "Thank you!"},
      {"ThankYouText", "Your rating helps us make kitefield better."},
      // exit
      {"ExitTitle", "Leave kitefield?"},
      {"ExitText", "Your progress is saved."},
      {"Quit", "Quit"},
      {"Stay", "Stay"},
      // spin wheel ("{0}" stands for a number)
      {"WheelTitle", "Lucky Wheel"},
      {"SpinsLeft", "Spins left"},
      {"SpinButton", "SPIN"},
      {"FreeSpin", "Free spin"},
      {"MoreSpins", "More spins"},
      {"WheelHint", "Tap SPIN and try your luck!"},
      {"WheelTurning", "Good luck!"},
      {"WonCoins", "You won {0} coins!"},
      {"WonSpin", "An extra spin!"},
      {"WonKite", "A new kite is yours!"},
      {"WonThread", "A new thread is yours!"},
      {"WonNothing", "No prize this time."},
      {"OwnEveryKite", "You own every kite already!"},
      {"OwnEveryThread", "You own every thread already!"},
      {"CoinsAmount", "{0} coins"},
      {"PrizeSpin", "Extra spin"},
      {"PrizeNothing", "No prize"},
      {"PrizeKite", "Next kite"},
      {"PrizeThread", "Next thread"},
      {"WheelTryAgain", "Try again"},
      {"WheelKite", "Kite"},
      {"WheelThread", "Thread"},
      {"OddsTitle", "Chances"},
      {"OddsText", "Of each prize on the next spin, from where the wheel rests now."},
      // gem exchange
      {"GemExchangeTitle", "Gem Exchange"},
      {"YourGems", "Your gems"},
      {"SpinsAmount", "{0} spins"},
      {"OneSpin", "1 spin"},
      {"NotEnoughGemsTitle", "Not enough gems"},
      {"NotEnoughGemsText", "Collect gems from the daily gift, then come back."},
      // pet shop
      {"PetShopTitle", "Pet Shop"},
      {"PetShopHint", "Choose the dog that walks with you."},
      {"Pet0", "Goldie"},
      {"Pet1", "Domino"},
      {"Pet2", "Cocoa"},
      {"Pet3", "Biscuit"},
      {"PetChosen", "With you"},
      {"PetLevel", "Level"},
      {"PetUnlockNow", "Unlock now"},
      // name entry and messages
      {"Welcome", "Welcome to kitefield!"},
      {"PickAvatar", "Pick your avatar"},
      {"YourName", "What is your name?"},
      {"NamePlaceholder", "Your name"},
      {"StartGame", "Let's fly!"},
      {"NameNeededTitle", "Name needed"},
      {"NameNeededText", "Please type your name to start."},
      {"NoInternetTitle", "No internet"},
      {"NoInternetText", "Levels need an internet connection. Check it and try again, or play Free Mode."},
      {"NoAdTitle", "No video right now"},
      {"NoAdText", "Please try again in a little while."},
      {"Ok", "OK"},
      // kite and thread shops
      {"ShopTitle", "Shop"},
      {"Kites", "Kites"},
      {"Threads", "Threads"},
      {"KitesTileText", "Choose the kite you fly"},
      {"ThreadsTileText", "Stronger lines win fights"},
      {"OwnedCount", "Owned"},
      {"InUse", "\u2605 In use"},
      {"TapToUse", "Tap to use"},
      {"FreeWithAd", "Free"},
      {"Strength", "Strength"},
      {"NotEnoughTitle", "Not enough!"},
      {"NotEnoughCoins", "You need more coins. Cut kites and open gifts to earn them."},
      {"NotEnoughGems", "You need more gems. Open the daily gift to earn them."},
      {"KiteUnlockedTitle", "Kite unlocked!"},
      {"KiteUnlockedText", "Tap it in the shop to fly it."},
      {"ThreadUnlockedTitle", "Thread unlocked!"},
      {"ThreadUnlockedText", "Tap it in the shop to fly with it."},
      {"PrizeTitle", "You won!"},
      {"PrizeText", "A new one for your collection"},
      {"KiteShopTitle", "Kite Shop"},
      {"Close", "Close"},
  };
  return table;
}

// Compares the key exactly, including upper and lower case, and stops at the first match, so with
// a repeated key the earlier row supplies the English. For "Shop" the request to Localization is
// "menu.Shop" with "Shop" as the fallback. The result is a string of its own, so a caller can
// change it without touching the table.
std::string MenuText(const std::string& key) {
  // In the player's language where its file has the text, else the English written here.
  for (const auto& [k, english] : MenuTextTable())
    if (k == key) return Localization::Text("menu." + k, english);
  // Reached only when no row matched. The line is logged on each such call, so a misspelt key in
  // code that runs often fills the log.
  Log::Error(Str("the menu has no text \"", key, "\""));
  // Returning the key leaves something visible on screen, which shows where the wrong key is used.
  return key;
}

// Fills one placeholder. "WonCoins" with the value "500" starts as "You won {0} coins!"; the
// marker is found at position 8, its three characters are replaced, and the result is "You won 500
// coins!".
std::string MenuTextWith(const std::string& key, const std::string& value) {
  std::string text = MenuText(key);
  // The search runs on the text after translation, so a language may put the number wherever its
  // grammar wants it, as long as "{0}" itself is kept.
  const size_t at = text.find("{0}");
  // Only the first "{0}" is replaced; a second one would stay visible. A text without the marker,
  // including the key returned for an unknown text, comes back unchanged and the value is dropped.
  // The length 3 belongs to "{0}" and must change with it.
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace kf
