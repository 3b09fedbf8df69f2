// The menu's kite and thread shop: the first page's two ways in, the kite page (a paged list of
// every kite of the art kit) and the thread page, the tabs between them, and the shop's messages.
#include "kite/PlayerHealth.h"
#include "menus/KiteSelection.h"
#include "menus/MenuTexts.h"
#include "render/Palette.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/ShopCatalogueBuilder.h"
#include "scenes/UiBuilder.h"

namespace kf::menu_scene {
namespace {

/// A big picture tile that opens a page.
void PageTile(Widget& page, const std::string& name, const std::string& titleKey, const std::string& textKey,
              const std::string& icon, float x, glm::vec4 face, const ShopValues& values, std::function<void()> open) {
  const glm::vec2 size = values.pageTile;
  // In the middle of the room under the tabs.
  Button* tile = MenuButton(page, name, "", kCentre, {x, values.cardTop * 0.5f - 20}, size, face, std::move(open));
  tile->cornerRadius = 32;
  // Offsets run down from the tile's top edge: the picture takes 26 to 196, the title 206 to 266
  // and the text 266 to 306. A page tile shorter than that lets the text run out at the bottom.
  ui::MakeImage(*tile, name + "Icon", icon, kTop, {0, 26}, {170, 170});
  Label(*tile, name + "Title", titleKey, kTop, {0, 206}, {size.x - 40, 60}, 50, colors::kWhite);
  Label(*tile, name + "Text", textKey, kTop, {0, 266}, {size.x - 40, 40}, 28, colors::kWhite)->bold = false;
}

// This page is left active while the kite and thread pages hide themselves, so it is the one in
// view when the shop object is first switched on.
void BuildFirstPage(Widget& shopMenu, KiteSelection& shop, const ShopValues& values) {
  Panel* first = ui::MakeGroup(shopMenu, "ShopParent");
  shop.ShopParent = &first->gameObject();
  // Half a tile plus 16 leaves 32 between the two tiles: at a width of 400 the centres sit at -216
  // and 216, the inner edges at -16 and 16.
  const float x = values.pageTile.x * 0.5f + 16;
  PageTile(*first, "IndianFighterMenu", "Kites", "KitesTileText", "kite5", -x, colors::kBlue, values,
           [&shop] { shop.IndianFighterMenu(); });
  PageTile(*first, "ThreadButtonPress", "Threads", "ThreadsTileText", "thread3", x, colors::kPurple, values,
           [&shop] { shop.ThreadButtonPress(); });
}

// Starts with empty text; the page that calls it hands the returned pointer to KiteSelection. The
// edge is negated because the label hangs from the right side and has to move inwards.
Text* OwnedLabel(Widget& page, const std::string& name, const MenuSceneValues& values, float top) {
  Text* owned = Label(page, name, "", kTopRight, {-values.edge, top}, {260, 72}, 32, colors::kWhite);
  owned->align = TextAlign::Right;
  return owned;
}

void BuildKitePage(Widget& shopMenu, KiteSelection& shop, MainMenu& menu, const MenuSceneValues& values, float top) {
  const ShopValues& v = values.shop;
  Panel* page = ui::MakeGroup(shopMenu, "KitesPanel");
  shop.KitesPanel = &page->gameObject();
  // Selecting and buying go to the shop component, but the video offer goes to MainMenu. A new
  // action has to be bound to the right one of the two.
  const shop_scene::KiteActions actions{[&shop](int i) { shop.Kite(i); }, [&shop](int i) { shop.KitePurchase(i); },
                                        [&menu](int i) { menu.KitePurchaseAd(i); }};
  // The list gets its full length before the catalogue is built, because the callback below stores
  // each card by index instead of appending it.
  shop.kites.assign(static_cast<size_t>(v.kiteCount), nullptr);
  // The callback refers to the local `actions`, so it may be used only while this function runs.
  // The handlers inside `actions` refer to the shop and the menu instead, which have to outlive
  // the buttons.
  shop_scene::BuildCatalogue(*page, "KiteList", v.kiteCount, v.kiteCell, v.visibleKiteColumns, kTop, {0, v.cardTop},
                             v, [&](Widget& content, int i) {
                               shop.kites[static_cast<size_t>(i)] =
                                   shop_scene::BuildItemCard(content, shop_scene::KiteCard(i, v, actions), v);
                             });
  shop.kitePrice = v.kitePrices;
  shop.kitesOwnedText = OwnedLabel(*page, "KitesOwnedText", values, top);
  page->gameObject().SetActive(false);
}

// Makes the description of one thread's card; BuildThreadPage passes it straight to BuildItemCard.
// The index ties everything together: for thread 3 the picture is "thread3" and the handlers call
// Thread(3), ThreadPurchase(3) and ThreadPurchaseAd(3).
shop_scene::ItemCard ThreadCard(int i, KiteSelection& shop, MainMenu& menu, const ShopValues& v) {
  shop_scene::ItemCard card =
      shop_scene::PricedCard("Thread", Str("thread", i), i, v.threadCell, v.threadPrices, v.adThreads, "gem");
  // The strength line is put together here as a finished string, so it does not follow a later
  // change of its parts by itself.
  card.subtitle = Str(MenuText("Strength"), " ", PlayerHealth::StrengthOf(i));
  // The index is captured by value, since the parameter is gone by the time the button is pressed.
  card.select = [&shop, i] { shop.Thread(i); };
  card.buy = [&shop, i] { shop.ThreadPurchase(i); };
  card.watchAd = [&menu, i] { menu.ThreadPurchaseAd(i); };
  return card;
}

void BuildThreadPage(Widget& shopMenu, KiteSelection& shop, MainMenu& menu, const MenuSceneValues& values, float top) {
  const ShopValues& v = values.shop;
  Panel* page = ui::MakeGroup(shopMenu, "ThreadShop");
  shop.ThreadShop = &page->gameObject();
  // Division rounded up, so a part-filled column still counts: with 2 rows, 10 threads give 11 / 2
  // = 5 columns and 11 threads give 12 / 2 = 6. The number of rows must not be 0.
  const int columns = (v.threadCount + v.rows - 1) / v.rows;  // every thread at a glance
  shop.Threads.assign(static_cast<size_t>(v.threadCount), nullptr);
  shop_scene::BuildCatalogue(*page, "ThreadList", v.threadCount, v.threadCell, columns, kTop, {0, v.cardTop}, v,
                             [&](Widget& content, int i) {
                               shop.Threads[static_cast<size_t>(i)] =
                                   shop_scene::BuildItemCard(content, ThreadCard(i, shop, menu, v), v);
                             });
  // The same list ThreadCard gives to the cards, so the price shown and the price the shop holds
  // agree index by index.
  shop.ThreadPrice = v.threadPrices;
  shop.threadsOwnedText = OwnedLabel(*page, "ThreadsOwnedText", values, top);
  page->gameObject().SetActive(false);
}

// The tabs hang on the shop itself and not on a page, so hiding a page leaves them in place. Both
// start in the colour of an unselected tab, and KiteSelection keeps the pointers to them.
void BuildTabs(Widget& shopMenu, KiteSelection& shop, const MenuSceneValues& values, float top) {
  const glm::vec2 size = values.shop.tab;
  const float x = size.x * 0.5f + 8;
  shop.KitesButton = MenuButton(shopMenu, "KitesButton", "Kites", kTop, {-x, top}, size, KiteSelection::kOtherTab,
                                [&shop] { shop.IndianFighterMenu(); });
  shop.ThreadsButton = MenuButton(shopMenu, "ThreadsButton", "Threads", kTop, {x, top}, size, KiteSelection::kOtherTab,
                                  [&shop] { shop.ThreadButtonPress(); });
  shop.KitesButton->icon = "kite5";
  shop.ThreadsButton->icon = "thread3";
}

}  // namespace

// Builds the shop and leaves it hidden. `menu.mainMenu` has to be set beforehand, as its value is
// copied into the shop here, and BuildShopPopUps has to come afterwards, as it needs the
// `menu.kiteSelection` stored here.
void BuildShop(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  // The whole shop, over the village dimmed as the level select dims it.
  Panel* shopMenu = ui::MakeFullPanel(canvas, "shopMenu", glm::vec4(glm::vec3(palette::kUiText), 0.35f));
  menu.shopMenu = &shopMenu->gameObject();
  // The component sits on the shop's own object, and the buttons below keep references to it, so
  // it has to live as long as they do.
  auto* shop = shopMenu->gameObject().AddComponent<KiteSelection>();
  menu.kiteSelection = shop;
  shop->menu = &menu;
  shop->mainMenu = menu.mainMenu;
  shop->parentShop = menu.shopMenu;

  // One row under the menu's strip, shared by the back button, the tabs and both owned labels. All
  // of them take this value, so they move together.
  const float top = values.edge + values.stripHeight + 12;
  // The arrow is put in front of the finished label, which keeps it out of the text key.
  MenuButton(*shopMenu, "MainMenuPress", "Back", kTopLeft, {values.edge, top}, {200, 72}, palette::kUiAccent, [&menu] {
    menu.MainMenuPress();
  })->label.insert(0, "\u2190 ");
  BuildTabs(*shopMenu, *shop, values, top);
  BuildFirstPage(*shopMenu, *shop, values.shop);
  BuildKitePage(*shopMenu, *shop, menu, values, top);
  BuildThreadPage(*shopMenu, *shop, menu, values, top);
  shopMenu->gameObject().SetActive(false);
}

// Dereferences `menu.kiteSelection`, so BuildShop must have run. The messages are children of the
// canvas and not of the shop, so they can show while the shop is hidden, as when the wheel gives a
// prize.
void BuildShopPopUps(Widget& canvas, MainMenu& menu) {
  KiteSelection& shop = *menu.kiteSelection;
  shop.notEnoughMenu = Message(canvas, "notEnoughMenu", "NotEnoughTitle", "NotEnoughCoins", "notEnoughOkPress",
                               [&menu] { menu.notEnoughOkPress(); });
  // The path repeats the message's name twice, for its card and for its text. Renaming the message
  // means changing this path too, since the result of the search is used at once.
  shop.notEnoughText =
      shop.notEnoughMenu->transform().Find("notEnoughMenuCard/notEnoughMenuText")->gameObject().GetComponent<Text>();
  shop.kitePurchasedMenu = Message(canvas, "kitePurchasedMenu", "KiteUnlockedTitle", "KiteUnlockedText", "KiteOkPress",
                                   [&shop] { shop.KiteOkPress(); });
  shop.ThreadPurchaseMenu = Message(canvas, "ThreadPurchaseMenu", "ThreadUnlockedTitle", "ThreadUnlockedText",
                                    "PurchaseOKPRess", [&menu] { menu.PurchaseOKPRess(); });

  // The spin wheel's prize, over the wheel and the unlock message it brings.
  Panel* card = PopUp(canvas, "KiteWinPanel", "PrizeTitle", {640, 540});
  shop.KiteWinPanel = ui::PopUpOf(card);
  Panel* halo = ui::MakePanel(*card, "WinImgHalo", kTop, {0, 112}, {220, 220}, glm::vec4(1.0f));
  halo->cornerRadius = 110;
  halo->raycastTarget = false;
  shop.WinImgToShow = ui::MakeImage(*halo, "WinImgToShow", "kite0", kCentre, {0, 0}, {180, 180});
  shop.WinImgToShow->anchor = shop.WinImgToShow->pivot = kCentre;
  Body(*card, "KiteWinText", "PrizeText", 342, 44);
  BottomButtons({300, 96}, {MenuButton(*card, "CloseWinPanel", "Collect", kBottom, {}, {}, colors::kGreen,
                                       [&shop] { shop.CloseWinPanel(); })});
}

}  // namespace kf::menu_scene
