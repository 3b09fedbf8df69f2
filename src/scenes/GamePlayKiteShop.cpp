/*
 * Builds a hidden panel carrying one KiteShopGP component and fills in that component's references
 * as the balance, cards and unlock message are made. Card actions split two ways: choosing and
 * buying a kite go to the shop component, the ad purchase straight to the manager. The manager
 * also gets the panel's object, the same one the close button passes to chatBox.
 */
#include "scenes/GamePlayKiteShop.h"

#include "kite/SPGameManager.h"
#include "menus/KiteShopGP.h"
#include "menus/MenuTexts.h"
#include "render/Palette.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/ShopCatalogueBuilder.h"
#include "scenes/UiBuilder.h"

namespace kf {
using namespace menu_scene;  // the menu's pop-up pieces, labels and anchors

namespace {
/// The balance the shop pays from, kept up to date by the shop.
Text* BuildBalance(Widget& panel) {
  Panel* box = ui::MakePanel(panel, "KiteShopCoins", kTopLeft, {20, 20}, {300, 84}, palette::kUiPanel);
  box->raycastTarget = false;
  ui::MakeImage(*box, "KiteShopCoinIcon", "coin", kLeft, {12, 0}, {58, 58});
  Text* balance = Label(*box, "KiteShopBalance", "", kRight, {-24, 0}, {200, 56}, 40, palette::kUiText);
  // Anchored and aligned right, so a longer balance grows leftward toward the coin.
  balance->align = TextAlign::Right;
  return balance;
}
}  // namespace

KiteShopGP* BuildGamePlayKiteShop(Widget& screens, SPGameManager& manager, const ShopValues& values) {
  // The scene goes dark behind the shop, so its controls do not compete with the cards.
  Panel* panel = ui::MakeFullPanel(screens, "KiteShopPanel", glm::vec4(glm::vec3(palette::kUiText), 0.55f), /*dim=*/true);
  manager.KiteShopPanel = &panel->gameObject();
  auto* shop = panel->gameObject().AddComponent<KiteShopGP>();
  shop->manager = &manager;
  shop->kitePrice = values.kitePrices;
  shop->coinText = BuildBalance(*panel);
  Label(*panel, "KiteShopTitle", "KiteShopTitle", kTop, {0, 28}, {560, 80}, 64, colors::kWhite);
  GameObject* panelObject = &panel->gameObject();
  Button* close = MenuButton(*panel, "chatBox(KiteShopPanel)", "", kTopRight, {-20, 20}, {96, 96}, colors::kRed,
                             [&manager, panelObject] { manager.chatBox(panelObject); });
  close->label = "\u00d7";
  close->fontSize = 52;
  // Half of the button's 96 makes it a full circle.
  close->cornerRadius = 48;

  // The callbacks hold the shop's pointer and a reference to the manager, so both must outlive the
  // cards.
  const shop_scene::KiteActions actions{[shop](int i) { shop->Kite(i); }, [shop](int i) { shop->KitePurchase(i); },
                                        [&manager](int i) { manager.KitePurchaseAd(i); }};
  // Sized before the cards are built, because the callback below writes by index: with kiteCount
  // 3, slots 0 to 2 must already exist.
  shop->kites.assign(static_cast<size_t>(values.kiteCount), nullptr);
  shop_scene::BuildCatalogue(*panel, "KiteList", values.kiteCount, values.kiteCell, values.visibleKiteColumns, kTop,
                             {0, values.cardTop - 60}, values, [&](Widget& content, int i) {
                               shop->kites[static_cast<size_t>(i)] =
                                   shop_scene::BuildItemCard(content, shop_scene::KiteCard(i, values, actions), values);
                             });
  // The message below hangs on screens, not on this panel, so hiding the shop leaves it alone.
  panel->gameObject().SetActive(false);
  // Over the shop.
  shop->kitePurchasedMenu = Message(screens, "kitePurchasedMenu", "KiteUnlockedTitle", "KiteUnlockedText",
                                    "chatBox(kitePurchasedMenu)");
  return shop;
}

}  // namespace kf
