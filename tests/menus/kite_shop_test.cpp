// The kite and thread shops as a player meets them: the menu's shop pages and their paged kite
// list, buying with coins and gems at the edges of the balance, the ownership kept before the
// payment, the prizes of the spin wheel, the gameplay shop paying through the gameplay wallet, and
// the chosen kite and thread on the player's kite in the next flight.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "MenuFixture.h"
#include "engine/storage/SettingsStore.h"
#include "kite/KiteTextures.h"
#include "kite/PlayerHealth.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "menus/KiteSelection.h"
#include "menus/KiteShopGP.h"
#include "menus/ShopCatalogue.h"
#include "render/ArtKit.h"

namespace kf {
namespace {

class KiteShopTest : public test::MenuTest {
 protected:
  KiteSelection& shop() { return *menu().kiteSelection; }
  /// Opens the menu on `profile` (the first time; later the profile's fields it names are set and
  /// the menu opened again) and walks into the shop's kite page.
  void OpenKitePage(const std::string& profile) {
    if (!started_)
      OpenMenu(profile);
    else if (record().FromJson(profile))
      ReopenMenu();
    started_ = true;
    ASSERT_EQ(Run("press ShopPress\nwait 0.3\npress IndianFighterMenu\n"), "");
  }
  bool started_ = false;
  /// Plays free mode from the menu; the gameplay scene is running afterwards.
  void PlayFreeMode() { ASSERT_EQ(Run("press MainMenuPress\npress PlayFreeModeGame\nwait 0.25\nexpect scene GamePlay\n"), ""); }
  static SPGameManager& manager() { return *SPGameManager::instance; }
  KiteTextures& playerKite() { return *manager().player->GetComponentInChildren<KiteTextures>(true); }
  TexturePtr KitePicture() { return playerKite().kiteFace->sharedMaterial()->mainTexture; }
  /// The texture of the player's line, as its first segment draws it.
  TexturePtr LinePicture() {
    auto* line = manager().player->GetComponent<PlayerRope>();
    return line->segments()[0]->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture;
  }
};

TEST_F(KiteShopTest, TheShopOpensOnItsFirstPageAndItsTabsAndBackLeadAround) {
  OpenMenu(R"({"Login":1})");
  ASSERT_EQ(Run("press ShopPress\nexpect active mainMenu\nwait 0.3\nexpect inactive mainMenu\nexpect active shopMenu\n"
                "expect active ShopParent\nexpect inactive KitesPanel\nexpect inactive ThreadShop\n"
                "press IndianFighterMenu\nexpect active KitesPanel\nexpect inactive ShopParent\n"
                "expect text KitesOwnedText \"Owned 1 / 36\"\npress ThreadsButton\nexpect active ThreadShop\n"
                "expect inactive KitesPanel\nexpect text ThreadsOwnedText \"Owned 1 / 8\"\npress KitesButton\n"
                "expect active KitesPanel\npress MainMenuPress\nexpect active mainMenu\nexpect inactive shopMenu\n"
                "press ShopPress\nwait 0.3\nexpect active ShopParent\nexpect inactive KitesPanel\n"),
            "");
  EXPECT_TRUE(shop().isShop);
}

TEST_F(KiteShopTest, TheKiteListTurnsPageByPageOverEveryKiteOfTheArtKit) {
  OpenKitePage(R"({"Login":1})");
  ASSERT_EQ(shop().kites.size(), static_cast<size_t>(ArtKit::kKiteCount));
  for (int i = 0; i < ArtKit::kKiteCount; ++i) EXPECT_EQ(shop().kites[static_cast<size_t>(i)]->icon, Str("kite", i));
  // Ten kites a page, in order; the arrows stop at both ends, and a kite off the page takes no finger.
  ASSERT_EQ(Run("expect onscreen KitePurchase(8)\nexpect onscreen KitePurchaseAd(9)\n"
                "expect not-interactable PreviousKiteList\n"
                "expect interactable NextKiteList\n"),
            "");
  EXPECT_NE(Run("press KitePurchase(10)\n"), "");
  ASSERT_EQ(Run("press NextKiteList\nexpect onscreen KitePurchase(10)\nexpect onscreen KitePurchase(18)\n"
                "press NextKiteList\npress NextKiteList\nexpect onscreen KitePurchase(35)\n"
                "expect not-interactable NextKiteList\npress PreviousKiteList\nexpect onscreen KitePurchase(25)\n"),
            "");
  // The eight threads fit on their page: no arrows.
  ASSERT_EQ(Run("press ThreadsButton\nexpect inactive PreviousThreadList\nexpect inactive NextThreadList\n"
                "expect onscreen ThreadPurchase(7)\n"),
            "");
}

TEST_F(KiteShopTest, BuyingAtTheEdgesOfTheBalance) {
  const struct {
    const char* what;
    std::string profile, script;
  } cases[] = {
      {"a price equal to the balance leaves 0", R"({"Login":1,"Score":500})",
       "press KitePurchase(1)\nexpect profile Score 0\nexpect setting Kite1 1\nexpect active kitePurchasedMenu\n"
       "expect text bestScoreLabel \"0\"\npress KiteOkPress\nexpect inactive KitePurchase(1)\n"
       "expect interactable Kite(1)\n"},
      {"one coin short", R"({"Login":1,"Score":499})",
       "press KitePurchase(1)\nexpect profile Score 499\nexpect setting Kite1 absent\nexpect active notEnoughMenu\n"
       "expect text notEnoughMenuText \"You need more coins. Cut kites and open gifts to earn them.\"\n"
       "expect inactive kitePurchasedMenu\npress notEnoughOkPress\nexpect not-interactable Kite(1)\n"},
      {"a 40-gem thread with 100 gems leaves 60", R"({"Login":1,"Gems":100})",
       "press ThreadsButton\npress ThreadPurchase(2)\nexpect profile Gems 60\nexpect setting Threads2 1\n"
       "expect text MainMenu.GemsText \"60\"\nexpect active ThreadPurchaseMenu\npress PurchaseOKPRess\n"
       "expect interactable Thread(2)\nexpect text ThreadsOwnedText \"Owned 2 / 8\"\n"},
      {"gems short", R"({"Login":1,"Gems":39})",
       "press ThreadsButton\npress ThreadPurchase(2)\nexpect profile Gems 39\nexpect setting Threads2 absent\n"
       "expect text notEnoughMenuText \"You need more gems. Open the daily gift to earn them.\"\n"},
      {"coins earned after the shop opened count", R"({"Login":1,"Score":0})",
       "set profile Score 1000\npress KitePurchase(2)\nexpect profile Score 0\nexpect setting Kite2 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenKitePage(c.profile);
    EXPECT_EQ(Run(c.script), "");
    SettingsStore::DeleteAll();
  }
}

TEST_F(KiteShopTest, AnOwnedItemIsNeverChargedAgain) {
  OpenKitePage(R"({"Login":1,"Score":5000,"Gems":100})");
  ASSERT_EQ(Run("set setting Kite3 1\nset setting Threads1 1\nframes 1\nexpect inactive KiteLock[3]\n"), "");
  const long saves = PlayerDataManager::saveCount();
  shop().KitePurchase(3);
  shop().ThreadPurchase(1);
  shop().KitePurchase(0);  // every player's first kite
  EXPECT_EQ(record().Score, 5000);
  EXPECT_EQ(record().Gems, 100);
  EXPECT_EQ(PlayerDataManager::saveCount(), saves);
  EXPECT_FALSE(shop().kitePurchasedMenu->activeSelf());
  EXPECT_TRUE(Log::Contains("kite 3 is owned already; nothing is charged"));
  // Items outside the catalogue are not sold, given or chosen, whatever the caller asks.
  for (int n : {-1, 36, 1000}) {
    shop().KitePurchase(n);
    shop().KitePurchaseAd(n);
    shop().Kite(n);
  }
  EXPECT_EQ(record().Score, 5000);
  EXPECT_EQ(record().KiteTexture, 0);
  EXPECT_FALSE(SettingsStore::HasKey("Kite36"));
}

TEST_F(KiteShopTest, AKiteIsChosenOnceOwnedAndTheChoiceShowsOnItsCard) {
  OpenKitePage(R"({"Login":1})");
  ASSERT_EQ(Run("expect text KiteState[0] \"\u2605 In use\"\nexpect not-interactable Kite(3)\nset setting Kite3 1\n"
                "frames 1\nexpect text KiteState[3] \"Tap to use\"\npress Kite(3)\nexpect profile KiteTexture 3\n"
                "expect text KiteState[3] \"\u2605 In use\"\nexpect text KiteState[0] \"Tap to use\"\n"
                "press ThreadsButton\nset setting Threads4 1\nframes 1\npress Thread(4)\n"
                "expect profile ThreadTexture 4\n"),
            "");
  shop().Kite(5);  // not owned
  EXPECT_EQ(record().KiteTexture, 3);
}

TEST_F(KiteShopTest, AdvertisedItemsAskTheAdManagerAndItsRewardUnlocksWithoutCharge) {
  OpenKitePage(R"({"Login":1,"Score":100000,"Gems":500})");
  // Once the networks have loaded, a watched advertisement unlocks without charge.
  ASSERT_EQ(Run("wait 1.5\nad rewarded complete\npress KitePurchaseAd(4)\nwait 6\nexpect setting Kite4 1\nexpect profile Score 100000\n"
                "press KiteOkPress\npress ThreadsButton\nad interstitial complete\npress ThreadPurchaseAd(5)\nwait 6\n"
                "expect setting Threads5 1\nexpect profile Gems 500\n"),
            "");
  shop().KitePurchaseAd(4);  // the advertisement watched to its end
  shop().ThreadPurchaseAd(5);
  EXPECT_EQ(Run("expect setting Kite4 1\nexpect setting Threads5 1\nexpect active kitePurchasedMenu\n"
                "expect active ThreadPurchaseMenu\nexpect profile Score 100000\nexpect profile Gems 500\n"
                "expect interactable Thread(5)\n"),
            "");
}

TEST_F(KiteShopTest, SpinWheelPrizesUnlockTheFirstItemsNotOwnedInOrder) {
  OpenMenu(R"({"Login":1})");
  // No key written: kite 0 is "won" although every player has it (kept: the prize follows the keys).
  shop().SpinWheelKitePurchase();
  EXPECT_EQ(SettingsStore::GetInt("Kite0"), 1);
  for (const char* key : {"Kite1", "Kite3"}) SettingsStore::SetInt(key, 1);
  shop().KiteWinPanel->SetActive(false);
  shop().SpinWheelKitePurchase();
  EXPECT_EQ(SettingsStore::GetInt("Kite2"), 1);
  EXPECT_TRUE(shop().KiteWinPanel->activeSelf());
  EXPECT_TRUE(shop().kitePurchasedMenu->activeSelf());
  EXPECT_EQ(shop().WinImgToShow->sprite, "kite2");
  shop().SpinWheelKitePurchase();
  EXPECT_EQ(SettingsStore::GetInt("Kite4"), 1);
  EXPECT_EQ(shop().WinImgToShow->sprite, "kite4");
  ASSERT_EQ(Run("press CloseWinPanel\nexpect inactive KiteWinPanel\nexpect inactive kitePurchasedMenu\n"), "");

  // Every thread owned: nothing changes and nothing shows.
  for (int i = 0; i < ArtKit::kThreadCount; ++i) SettingsStore::SetInt(shop::ThreadKey(i), 1);
  const long saves = PlayerDataManager::saveCount();
  shop().SpinWheelThreadPurchase();
  EXPECT_FALSE(shop().KiteWinPanel->activeSelf());
  EXPECT_FALSE(shop().ThreadPurchaseMenu->activeSelf());
  EXPECT_EQ(PlayerDataManager::saveCount(), saves);
}

TEST_F(KiteShopTest, APrizeUnlocksThroughAShopThatWasNeverOpened) {
  OpenMenu(R"({"Login":1})");
  ASSERT_FALSE(menu().shopMenu->activeSelf());
  SettingsStore::SetInt("Threads0", 1);
  shop().SpinWheelThreadPurchase();
  EXPECT_EQ(SettingsStore::GetInt("Threads1"), 1);
  EXPECT_EQ(Run("expect active KiteWinPanel\npress CloseWinPanel\npress ShopPress\nwait 0.3\npress ThreadButtonPress\n"
                "expect interactable Thread(1)\n"
                "expect inactive ThreadLock[1]\n"),
            "");
}

// The ownership is on the disk before the payment's save starts; a store that cannot keep it sells
// nothing, so a power cut never leaves the coins paid and the kite lost.
TEST_F(KiteShopTest, TheOwnershipIsKeptBeforeThePaymentIsSaved) {
  OpenKitePage(R"({"Login":1,"Score":2000})");
  const std::string store = dir.file("settings.db");
  bool ownedWhenPaid = false;
  const shop::Sale sale = shop::Sell(
      shop().kites, shop().kitePrice, shop::KiteKey, 1, 2000,
      [&](int price) {
        EXPECT_EQ(price, 500);
        sqlite3* other = nullptr;  // another reader of the file, as the next start would be
        ASSERT_EQ(sqlite3_open_v2(store.c_str(), &other, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(other, "SELECT int_value FROM settings WHERE key = 'Kite1'", -1, &st, nullptr);
        const int step = sqlite3_step(st);
        ownedWhenPaid = step == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
        EXPECT_TRUE(ownedWhenPaid) << step << " " << sqlite3_errmsg(other);
        sqlite3_finalize(st);
        sqlite3_close(other);
      },
      "kite 1");
  EXPECT_EQ(sale, shop::Sale::Sold);
  EXPECT_TRUE(ownedWhenPaid);

  SettingsStore::Open(dir.file("no-such-folder/settings.db"));  // a store that cannot be written now
  const long saves = PlayerDataManager::saveCount();
  shop().KitePurchase(2);
  EXPECT_EQ(record().Score, 2000);
  EXPECT_EQ(PlayerDataManager::saveCount(), saves);
  EXPECT_FALSE(SettingsStore::HasKey("Kite2"));
  EXPECT_FALSE(shop().kitePurchasedMenu->activeSelf());
  EXPECT_TRUE(Log::Contains("the settings store cannot keep kite 2 now; nothing is charged"));
}

TEST_F(KiteShopTest, TheChosenKiteAndThreadFlyInTheNextGame) {
  OpenKitePage(R"({"Login":1,"TutotialCompleted":true,"Score":3000,"Gems":20})");
  ASSERT_EQ(Run("press KitePurchase(3)\npress KiteOkPress\npress Kite(3)\npress ThreadsButton\n"
                "press ThreadPurchase(1)\npress PurchaseOKPRess\npress Thread(1)\nexpect profile KiteTexture 3\n"
                "expect profile ThreadTexture 1\n"),
            "");
  PlayFreeMode();
  EXPECT_EQ(KitePicture(), ArtKit::Get().KiteTexture(3));
  EXPECT_EQ(LinePicture(), ArtKit::Get().ThreadTexture(1));
  EXPECT_TRUE(playerKite().YellowTail->activeSelf());
  EXPECT_FALSE(playerKite().RedTail->activeSelf());
  EXPECT_EQ(world().FindObjectOfType<PlayerHealth>()->maxHealth, 200);
}

// The profile's indexes are read clamped to the catalogues, never rewritten; the line's strength
// follows the thread: 150, 200, then 250.
TEST_F(KiteShopTest, ProfileIndexesAreClampedWhereTheyAreUsed) {
  const struct {
    int kite, thread, shownKite, shownThread, strength;
  } cases[] = {{99, 99, 35, 7, 250}, {-4, -1, 0, 0, 150}, {17, 2, 17, 2, 250}, {0, 0, 0, 0, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Str(c.kite, " ", c.thread));
    OpenKitePage(Str(R"({"Login":1,"TutotialCompleted":true,"KiteTexture":)", c.kite, R"(,"ThreadTexture":)", c.thread,
                     "}"));
    EXPECT_EQ(Find<Text>(Str("KiteState[", c.shownKite, "]"))->text, "\u2605 In use");
    PlayFreeMode();
    EXPECT_EQ(KitePicture(), ArtKit::Get().KiteTexture(c.shownKite));
    EXPECT_EQ(LinePicture(), ArtKit::Get().ThreadTexture(c.shownThread));
    EXPECT_EQ(world().FindObjectOfType<PlayerHealth>()->maxHealth, c.strength);
    EXPECT_EQ(record().KiteTexture, c.kite);
    EXPECT_EQ(record().ThreadTexture, c.thread);
  }
}

class GamePlayShopTest : public KiteShopTest {
 protected:
  /// Plays free mode with the kite factory bought and opens the kite shop from its button.
  void OpenGamePlayShop(const std::string& profile) {
    OpenMenu(profile);
    ASSERT_EQ(Run("press PlayFreeModeGame\nwait 0.25\nexpect scene GamePlay\n"), "");
    manager().ShopButton->SetActive(true);  // the player stands in the shop's zone
    ASSERT_EQ(Run("press ShopButton\nwait 0.25\nexpect active KiteShopPanel\nexpect inactive ShopButton\n"), "");
  }
  KiteShopGP& gameShop() { return *world().FindObjectOfType<KiteShopGP>(); }
};

TEST_F(GamePlayShopTest, PurchasesGoThroughTheGameplayWalletSoPriceTestsSeeTheBalance) {
  OpenGamePlayShop(R"({"Login":1,"TutotialCompleted":true,"KiteFactoryPurchased":true,"Score":1500})");
  ASSERT_EQ(Run("expect text KiteShopBalance \"1.5k\"\npress KitePurchase(2)\nexpect profile Score 500\n"
                "expect setting Kite2 1\nexpect active kitePurchasedMenu\nexpect text scoreLabel \"500\"\n"
                "expect text KiteShopBalance \"500\"\npress chatBox(kitePurchasedMenu)\n"),
            "");
  EXPECT_EQ(manager().TotalsScore, 500) << "a farm's price test reads the balance after the purchase";
  EXPECT_EQ(gameShop().coin, 500);
  // Equal to the balance: bought, 0 left; then one coin short shows the gameplay's message.
  ASSERT_EQ(Run("press KitePurchase(1)\nexpect profile Score 0\npress chatBox(kitePurchasedMenu)\n"
                "press KitePurchase(3)\nexpect active NotEnoughCashMenu\nexpect setting Kite3 absent\n"
                "press chatBox(NotEnoughCashMenu)\n"),
            "");
  EXPECT_EQ(manager().TotalsScore, 0);
  manager().UpdateScore(1500);  // coins earned in the game count at once
  gameShop().KitePurchase(3);
  EXPECT_EQ(record().Score, 0);
  EXPECT_EQ(manager().TotalsScore, 0);
  const long saves = PlayerDataManager::saveCount();
  gameShop().KitePurchase(3);  // owned now
  EXPECT_EQ(PlayerDataManager::saveCount(), saves);
}

TEST_F(GamePlayShopTest, ChoosingAKiteChangesTheFlyingKiteAtOnce) {
  OpenGamePlayShop(R"({"Login":1,"TutotialCompleted":true,"KiteFactoryPurchased":true})");
  SettingsStore::SetInt("Kite17", 1);
  gameShop().KitePurchaseAd(17);  // the advertisement's reward
  ASSERT_EQ(Run("press chatBox(kitePurchasedMenu)\npress NextKiteList\npress Kite(17)\nexpect profile KiteTexture 17\n"
                "expect text KiteState[17] \"\u2605 In use\"\n"),
            "");
  EXPECT_EQ(KitePicture(), ArtKit::Get().KiteTexture(17));
  EXPECT_TRUE(playerKite().BlueTail->activeSelf());
  ASSERT_EQ(Run("wait 1.5\nad rewarded complete\npress KitePurchaseAd(19)\nwait 6\nexpect setting Kite19 1\n"
                "press chatBox(kitePurchasedMenu)\n"),
            "");
  ASSERT_EQ(Run("press chatBox(KiteShopPanel)\nexpect inactive KiteShopPanel\n"), "");
}

}  // namespace
}  // namespace kf
