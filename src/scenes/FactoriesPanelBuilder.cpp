/*
 * Builds the factories screen once as a widget tree and leaves it hidden. BuildFactoriesPanel
 * makes the canvas, the dimmed screen carrying the FactoriesManagerUI component, the card and its
 * tab buttons, then passes card and component to one function per tab. Each of these builds a
 * hidden body from the values and one shared Layout, and stores what it made in the component's
 * fields. Presses run the other way: lambdas call the component, the game manager, or a singleton
 * looked up at the press. The order in which children are made fixes their indices, so keep it
 * wherever a comment states one.
 */
#include "scenes/FactoriesPanelBuilder.h"

#include <string>

#include "economy/FactoriesManagerUI.h"
#include "economy/ForestCutting.h"
#include "economy/HayFactoryManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "kite/SPGameManager.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf {
namespace {
// Anchors are fractions of the parent with y growing downward, so a positive y offset moves down
// and a right-hand anchor needs a negative x offset to stay inside.
constexpr glm::vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
const glm::vec4 kClear{0.0f};
/// The panel's canvas: above the HUD (10), under its screens (20).
constexpr int kSortingOrder = 18;

/// Where things sit on the card, reference pixels.
struct Layout {
  // Two columns take 578 + 16 + 578 = 1172, so with both margins the card must be at least 1220
  // wide or the right column runs past the body.
  float margin = 24, gap = 12;
  glm::vec2 tab{270, 84};
  glm::vec2 close{170, 84};
  float bodyTop = 124;       // under the tabs
  float figuresHeight = 92;  // the figures' strip at the top of a tab
  // The height is tight: the caption takes 8 to 52 and the effect 54 to 92, and the 84 high buy
  // button leaves 8 above and below.
  glm::vec2 cell{578, 100};  // an upgrade row
  glm::vec2 buy{176, 84};    // its buy button
  float captionFont = 32, effectFont = 24, figureFont = 30;
};

// The pivot equals the anchor, so the offset is the inset from that same edge or corner: {-14, 0}
// on kRight ends the label 14 inside the right edge. Callers that want another colour set it on
// the returned text.
Text* Label(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, TextAlign align = TextAlign::Left, bool bold = false) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->pivot = anchor;
  label->align = align;
  label->bold = bold;
  label->color = palette::kUiText;
  return label;
}

// Boxes only hold or back other widgets, so they are taken out of pointer hits and leave those to
// the buttons.
Panel* Box(Widget& parent, const std::string& name, glm::vec2 offset, glm::vec2 size, glm::vec4 color) {
  Panel* box = ui::MakePanel(parent, name, kTopLeft, offset, size, color);
  box->pivot = kTopLeft;
  box->raycastTarget = false;
  return box;
}

/// A buy button: a coin and the price as a plain integer (its second child).
Button* BuyButton(Widget& row, const std::string& name, int price, glm::vec2 size, std::function<void()> buy) {
  Button* button = ui::MakeButton(row, name, "", kRight, {-12, 0}, size, std::move(buy));
  button->pivot = kRight;
  ui::MakeImage(*button, "Coin", "coin", kLeft, {14, 0}, {44, 44})->pivot = kLeft;
  // The coin covers 14 to 58. At the usual width of 176 the price is 176 - 72 = 104 wide and ends
  // at 162, so it starts right where the coin stops.
  Text* priceText = Label(*button, "Price", std::to_string(price), kRight, {-14, 0}, {size.x - 72, 50}, 34,
                      TextAlign::Right, true);
  priceText->color = palette::kUiPanel;
  return button;
}

/// An upgrade row: caption, what it does, the bought mark, the buy button (children 0 to 3). Returns
/// the button.
Button* UpgradeRow(Widget& tab, const std::string& name, glm::vec2 at, const FactoriesPanelValues::Upgrade& upgrade,
                  const Layout& l, const std::string& buttonName, std::function<void()> buy) {
  Panel* row = Box(tab, name, at, l.cell, palette::Hex(0xfbe6c4));
  row->cornerRadius = 20;
  // 578 - 176 - 88 = 314, so texts starting at 18 end at 332, about where the 48 wide star begins;
  // the star ends at 378, 12 short of the buy button.
  const float textWidth = l.cell.x - l.buy.x - 88;
  Label(*row, "Caption", upgrade.caption, kTopLeft, {18, 8}, {textWidth, 44}, l.captionFont, TextAlign::Left, true);
  Label(*row, "Effect", upgrade.effect, kTopLeft, {18, 54}, {textWidth, 38}, l.effectFont);
  Image* bought = ui::MakeImage(*row, "Bought", "star", kRight, {-l.buy.x - 24, 0}, {48, 48});
  bought->pivot = kRight;
  // Hidden until the upgrade is bought, but made before the button all the same, which keeps the
  // button as child 3.
  bought->gameObject().SetActive(false);
  return BuyButton(*row, buttonName, upgrade.price, l.buy, std::move(buy));
}

/// The tab body under the tab buttons, hidden until its tab (the `index`th) is chosen; a bar under
/// its tab button, shown with it, says which tab is open.
Panel* TabBody(Widget& card, const std::string& name, int index, const FactoriesPanelValues& v, const Layout& l) {
  Panel* body = Box(card, name, {l.margin, l.bodyTop}, {v.cardSize.x - 2 * l.margin, v.cardSize.y - l.bodyTop - l.margin},
                    kClear);
  // The body starts at the same x as the first tab button, so index 1 puts the bar at 282 + 24 =
  // 306, centred under a tab that spans 282 to 552. The y of -9 lifts it out of the body into the
  // 16 high gap below the buttons. `index` must match the button order in BuildFactoriesPanel.
  Panel* bar = Box(*body, name + ".Open", {static_cast<float>(index) * (l.tab.x + l.gap) + 24, -9},
                   {l.tab.x - 48, 7}, palette::kUiText);
  bar->cornerRadius = 3;
  body->gameObject().SetActive(false);
  return body;
}

/// Figures in a strip, two a line.
std::vector<Text*> Figures(Widget& tab, const std::vector<std::string>& names, const Layout& l) {
  // The strip spans both columns. Two lines of 42 from y 4 end at 88 of its 92, so four figures
  // are the most it holds.
  Panel* strip = Box(tab, "Figures", {0, 0}, {l.cell.x * 2 + l.gap + 4, l.figuresHeight}, palette::Hex(0xfbe6c4));
  strip->cornerRadius = 20;
  std::vector<Text*> figures;
  // Name 3 lands at x 20 + 590 = 610, y 4 + 42 = 46. The texts start empty and come back in the
  // order of `names`, and callers pick them by position, so a reordered list must be matched
  // there.
  for (size_t i = 0; i < names.size(); ++i) {
    const glm::vec2 at{20 + static_cast<float>(i % 2) * (l.cell.x + l.gap), 4 + static_cast<float>(i / 2) * 42};
    figures.push_back(Label(*strip, names[i], "", kTopLeft, at, {l.cell.x - 30, 42}, l.figureFont));
  }
  return figures;
}

/// Cell `i` of the two-column grid under the figures.
glm::vec2 Cell(size_t i, const Layout& l) {
  // Cell 3 is the right column of the second row: x 594, y 92 + 12 + 112 = 216, measured from the
  // tab body's corner.
  return {static_cast<float>(i % 2) * (l.cell.x + l.gap + 4),
          l.figuresHeight + l.gap + static_cast<float>(i / 2) * (l.cell.y + l.gap)};
}

void KiteTab(Widget& card, FactoriesManagerUI& ui, SPGameManager& manager, const FactoriesPanelValues& v, const Layout& l) {
  Panel* tab = TabBody(card, "KiteMakingFactoryDetailsPanel", 0, v, l);
  ui.KiteMakingFactoryDetailsPanel = &tab->gameObject();
  const auto figures = Figures(*tab, {"ProcessingLogsText", "MakingTotalKitesText", "KiteFactoryTotalIncomText",
                                      "LogStorageCapacityText"}, l);
  ui.ProcessingLogsText = figures[0];
  ui.MakingTotalKitesText = figures[1];
  ui.KiteFactoryTotalIncomText = figures[2];
  ui.LogStorageCapacityText = figures[3];
  for (size_t i = 0; i < v.kiteUpgrades.size(); ++i) {
    // An upgrade's position in kiteUpgrades is the number passed to UpgradeKiteMakingFactory, so
    // reordering the values changes what each row buys. It is captured by value because the loop
    // is long over when the button is pressed.
    const int upgrade = static_cast<int>(i);
    Button* buy = UpgradeRow(*tab, "KiteMakingFacotyUpgrades[" + std::to_string(i) + "]", Cell(i, l), v.kiteUpgrades[i],
                             l, "UpgradeKiteMakingFactory(" + std::to_string(i) + ")",
                             [&ui, upgrade] { ui.UpgradeKiteMakingFactory(upgrade); });
    // Keeps the whole row, from which both the star and the button can be reached; HayTab stores
    // the button itself.
    ui.KiteMakingFacotyUpgrades.push_back(&buy->transform().parent()->gameObject());
  }
  // The last cell: the kite shop the factory opens.
  const glm::vec2 shopAt = Cell(v.kiteUpgrades.size(), l);
  // Centred in its cell: 578 / 2 - 150 = 139 from the left, and 8 down because the button is 84
  // high in a row of 100. It follows the last upgrade, so it moves when the number of upgrades
  // changes.
  Button* shop = ui::MakeButton(*tab, "kiteShopBtnPress", "Kite shop", kTopLeft, shopAt + glm::vec2(l.cell.x * 0.5f - 150, 8),
                                {300, l.buy.y}, [&manager] { manager.kiteShopBtnPress(); });
  shop->pivot = kTopLeft;
  shop->icon = "kite1";
}

// This tab has no figures or rows, just one box centred over the two columns at (1168 - 760) / 2 =
// 204.
void ForestTab(Widget& card, FactoriesManagerUI& ui, const FactoriesPanelValues& v, const Layout& l) {
  Panel* tab = TabBody(card, "ForestDetailsPanel", 1, v, l);
  ui.ForestDetailsPanel = &tab->gameObject();
  // The box's children: 0 its title, 1 the regrow button, 2 the explanation.
  Panel* box = Box(*tab, "ReGrowTrees", {(l.cell.x * 2 + l.gap - 760) * 0.5f, 40}, {760, 380}, palette::Hex(0xfbe6c4));
  box->cornerRadius = 28;
  Label(*box, "ReGrowTreesTitle", "Regrow the forest", {0.5f, 0.0f}, {0, 24}, {700, 60}, 44, TextAlign::Center, true);
  // The forest is looked up on each press, so the panel can be built before it exists; with no
  // instance the press does nothing.
  Button* regrow = ui::MakeButton(*box, "ReGrowTreesButton", "", kCentre, {0, -10}, {360, 110}, [] {
    if (ForestCutting* forest = ForestCutting::instance.get()) forest->ReGrowTree();
  });
  Label(*regrow, "RegrowLabel", "Regrow", kLeft, {24, 0}, {170, 60}, 40, TextAlign::Left, true)->color = palette::kUiPanel;
  Text* price = Label(*regrow, "Price", Str(ForestCutting::kRegrowCost), kRight, {-24, 0}, {120, 60}, 40,
                      TextAlign::Right, true);
  price->color = palette::kUiPanel;
  // Its second child is the price (the label, the price, then the coin).
  ui::MakeImage(*regrow, "Coin", "coin", kCentre, {40, 0}, {48, 48});
  // Left empty here and not kept in any field, so its place as the box's last child has to stay.
  Label(*box, "ReGrowTreesExplanation", "", {0.5f, 1.0f}, {0, -30}, {700, 80}, 32, TextAlign::Center);
  ui.ReGrowTreesButton = regrow;
}

void HayTab(Widget& card, FactoriesManagerUI& ui, const FactoriesPanelValues& v, const Layout& l) {
  Panel* tab = TabBody(card, "HayFactoryDetailsPanel", 2, v, l);
  ui.HayFactoryDetailsPanel = &tab->gameObject();
  const auto figures = Figures(*tab, {"HayFactoryIncomeText", "ProcessingHayText", "HayDeliveryCapacityText"}, l);
  ui.HayFactoryIncomeText = figures[0];
  ui.ProcessingHayText = figures[1];
  ui.HayDeliveryCapacityText = figures[2];
  // Runs parallel to `buttons` below: entry i of both describes one vehicle, and the loop's 2 has
  // to grow with them. The prices come from the manager's own constants, not from the panel values
  // as in the kite tab.
  const FactoriesPanelValues::Upgrade vehicles[] = {
      {v.tractorCaption, v.tractorEffect, HayFactoryManager::kTractorUpgradePrice},
      {v.combineCaption, v.combineEffect, HayFactoryManager::kCombineUpgradePrice}};
  const std::pair<const char*, void (HayFactoryManager::*)()> buttons[] = {
      {"UpgradeTractor", &HayFactoryManager::UpgradeTractor}, {"UpgradeCombine", &HayFactoryManager::UpgradeCombine}};
  for (size_t i = 0; i < 2; ++i) {
    const auto upgrade = buttons[i].second;
    Button* buy = UpgradeRow(*tab, "HayVehicleUpgradeBts[" + std::to_string(i) + "]", Cell(i, l), vehicles[i], l,
                             buttons[i].first, [upgrade] {
                               if (HayFactoryManager* factory = HayFactoryManager::instance.get()) (factory->*upgrade)();
                             });
    ui.HayVehicleUpgradeBts.push_back(&buy->gameObject());
  }
}

}  // namespace

// The buttons keep a reference to `manager`, which must therefore outlive the panel. The returned
// component belongs to the screen object.
FactoriesManagerUI* BuildFactoriesPanel(World& world, SPGameManager& manager, const FactoriesPanelValues& v) {
  const Layout l;
  Canvas* canvas = ui::MakeCanvas(world, "FactoriesPanel", kSortingOrder);
  Panel* screen = ui::MakeFullPanel(*canvas, "FactoriesManagerUIPanel", kClear, /*dim=*/true);
  GameObject* screenObject = &screen->gameObject();
  // Switched off before the component is added, so the component never sits on an active screen
  // while its fields are still unfilled.
  screenObject->SetActive(false);  // opened by the HUD's farm button
  auto* panel = screenObject->AddComponent<FactoriesManagerUI>();
  auto* sound = screenObject->AddComponent<AudioSource>();
  sound->clip = Synth::Clip("coin");
  manager.FactoriesManagerUIPanel = screenObject;

  Panel* card = ui::MakePanel(*screen, "FactoriesCard", kCentre, {0, 0}, v.cardSize, palette::kUiPanel);
  card->cornerRadius = 32;
  struct Tab {
    const char* name;
    const char* label;
    void (FactoriesManagerUI::*press)();
  };
  // The order gives each button its x (24, 306, 588) and must agree with the indices 0, 1 and 2
  // the tab functions pass to TabBody.
  const Tab tabs[] = {{"KiteFactoryButton", "Kite factory", &FactoriesManagerUI::KiteFactoryButton},
                      {"ForesstButtonPress", "Forest", &FactoriesManagerUI::ForesstButtonPress},
                      {"HayFactoryButtonPress", "Hay farm", &FactoriesManagerUI::HayFactoryButtonPress}};
  for (size_t i = 0; i < std::size(tabs); ++i) {
    // Copied so that the lambda holds the member pointer itself and not a reference into `tabs`,
    // which is gone once this function returns.
    const auto press = tabs[i].press;
    Button* tab = ui::MakeButton(*card, tabs[i].name, tabs[i].label, kTopLeft,
                                 {l.margin + static_cast<float>(i) * (l.tab.x + l.gap), l.margin}, l.tab,
                                 [panel, press] { (panel->*press)(); });
    tab->pivot = kTopLeft;
    tab->fontSize = 34;
  }
  // Closing goes through the manager, which is given the screen object, instead of hiding the
  // screen directly.
  Button* close = ui::MakeButton(*card, "chatBox(FactoriesManagerUIPanel)", "Close", kTopRight, {-l.margin, l.margin},
                                 l.close, [&manager, screenObject] { manager.chatBox(screenObject); });
  close->pivot = kTopRight;
  close->fontSize = 34;

  // These need the component to exist, since they write into its fields. All three bodies come out
  // hidden, so a tab shows only once something activates it.
  KiteTab(*card, *panel, manager, v, l);
  ForestTab(*card, *panel, v, l);
  HayTab(*card, *panel, v, l);
  return panel;
}

}  // namespace kf
