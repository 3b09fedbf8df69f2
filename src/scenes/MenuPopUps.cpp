// The menu's pop-ups: the gift, the profile and its erase question, the rate prompt and its
// thanks, the exit question, the name and avatar entry, and the messages that stand over them.
#include "menus/DailyGift.h"
#include "menus/MenuTexts.h"
#include "menus/PlayerName.h"
#include "menus/rateus.h"
#include "render/Palette.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiBuilder.h"

namespace kf::menu_scene {

// Builds a hidden pop-up but returns its inner card, because contents are laid out on the card. A
// caller that has to show or hide the whole thing gets the outer object through ui::PopUpOf.
// `name` is used as it stands, while `titleKey` goes through the menu's text table.
Panel* PopUp(Widget& canvas, const std::string& name, const std::string& titleKey, glm::vec2 cardSize) {
  return ui::MakePopUp(canvas, name, MenuText(titleKey), cardSize, palette::kUiPanel, palette::kUiAccent);
}

// The text is 80 narrower than its card, so a 700 wide card gets 620. Label makes every text bold,
// so the weight has to be taken off again here.
Text* Body(Panel& card, const std::string& name, const std::string& key, float y, float height) {
  Text* body = Label(card, name, key, kTop, {0, y}, {card.size.x - 80, height}, 34, palette::kUiText);
  body->bold = false;
  return body;
}

// The key is left empty so that no table lookup is made for the sign, which is set directly
// afterwards. The corner radius is half of the 72 side, which makes the square a circle; change
// both together.
Button* CloseCorner(Panel& card, const std::string& name, std::function<void()> onClick) {
  Button* close = MenuButton(card, name, "", kTopRight, {-16, 16}, {72, 72}, colors::kRed, std::move(onClick));
  close->label = "\u00d7";
  close->fontSize = 44;
  close->cornerRadius = 36;
  return close;
}

// Overwrites the anchor, pivot, offset and size of each button, which is why callers can create
// them with empty offsets and sizes. Each x is a button's centre measured from the card's middle.
// Two buttons 280 wide take 588 in all, so the first lands at -294 + 140 = -154 and the second at
// 154. A single button gets x 0.
void BottomButtons(glm::vec2 size, std::vector<Button*> buttons) {
  const float gap = 28, count = static_cast<float>(buttons.size());
  float x = -(size.x * count + gap * (count - 1)) * 0.5f + size.x * 0.5f;
  for (Button* b : buttons) {
    b->anchor = b->pivot = kBottom;
    b->offset = {x, -30};
    b->size = size;
    x += size.x + gap;
  }
}

// The raw pointer is copied into the closure when Hide is called, not when the button is pressed.
// The object must therefore exist already, and it must live as long as the button does.
std::function<void()> Hide(GameObject* object) {
  return [object] { object->SetActive(false); };
}

GameObject* Message(Widget& canvas, const std::string& name, const std::string& titleKey, const std::string& bodyKey,
                    const std::string& okName, std::function<void()> onOk) {
  Panel* card = PopUp(canvas, name, titleKey, {700, 390});
  GameObject* popUp = ui::PopUpOf(card);
  Body(*card, name + "Text", bodyKey, 112, 130);
  // The pop-up is hidden before `onOk` runs, so the action may open another panel, or this one
  // again, without having it closed afterwards. Calling an empty std::function throws, hence the
  // test: messages without an action leave `onOk` null.
  Button* ok = MenuButton(*card, okName, "Ok", kBottom, {}, {}, colors::kGreen, [popUp, onOk] {
    popUp->SetActive(false);
    if (onOk) onOk();
  });
  BottomButtons({260, 96}, {ok});
  return popUp;
}

namespace {

/// One reward of the gift: its picture over its amount.
Text* GiftTile(Panel& card, const std::string& name, const std::string& icon, float x) {
  // The tile is only a backing, so it is taken out of pointer hits. The amount returned to the
  // caller starts empty and has to be filled by it.
  Panel* tile = ui::MakePanel(card, name + "Tile", kTop, {x, 110}, {170, 160}, glm::vec4(1.0f));
  tile->raycastTarget = false;
  ui::MakeImage(*tile, name + "Icon", icon, kTop, {0, 14}, {84, 84});
  return Label(*tile, name, "", kBottom, {0, -10}, {150, 46}, 40, palette::kUiText);
}

void BuildGiftPanel(Widget& canvas, MainMenu& menu) {
  Panel* card = PopUp(canvas, "GiftPanel", "DailyGift", {680, 480});
  menu.GiftPanel = ui::PopUpOf(card);
  // DailyGift sits on the pop-up object itself and is handed the coin and gem texts to fill. The
  // spin amount is a constant, so it is written once here and the component never gets that text.
  auto* amounts = menu.GiftPanel->AddComponent<DailyGift>();
  amounts->coinsText = GiftTile(*card, "coinsText", "coin", -190);
  amounts->GemsText = GiftTile(*card, "DailyGift.GemsText", "gem", 0);
  GiftTile(*card, "GiftSpinsText", "spin", 190)->text = std::to_string(MainMenu::kGiftSpins);
  Button* collect =
      MenuButton(*card, "CollectGift(1)", "Collect", kBottom, {}, {}, colors::kGreen, [&menu] { menu.CollectGift(1); });
  Button* twice = MenuButton(*card, "DoubleGiftAd", "CollectTwice", kBottom, {}, {}, colors::kPurple,
                             [&menu] { menu.DoubleGiftAd(); });
  BottomButtons({280, 100}, {collect, twice});
  CloseCorner(*card, "CloseGiftPanel", [&menu] { menu.CloseGiftPanel(); });
}

void BuildClearPrefsPanel(Widget& canvas, MainMenu& menu) {
  Panel* card = PopUp(canvas, "ClearPrefsPanel", "ClearPrefsTitle", {760, 430});
  // Must be assigned before the buttons are made: Hide reads the pointer at once, whereas the
  // closures that capture `menu` look at it only on a click.
  menu.ClearPrefsPanel = ui::PopUpOf(card);
  Body(*card, "ClearPrefsText", "ClearPrefsText", 112, 160);
  BottomButtons({260, 96}, {MenuButton(*card, "ConfirmClearPrefs", "Erase", kBottom, {}, {}, colors::kRed,
                                       [&menu] { menu.ConfirmClearPrefs(); }),
                            MenuButton(*card, "CancelClearPrefs", "Cancel", kBottom, {}, {}, colors::kGreen,
                                       Hide(menu.ClearPrefsPanel.get()))});
}

void BuildProfilePanel(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  Panel* card = PopUp(canvas, "UserProfilePanel", "Profile", {900, 560});
  menu.UserProfilePanel = ui::PopUpOf(card);
  // The second entry in the list, as the info strip has already added its own avatar picture and
  // name text. Building the pop-ups before the strip would swap the entries and leave the object
  // names with the wrong index.
  menu.PlayerAvatarImg.push_back(ui::MakeImage(*card, "PlayerAvatarImg[1]", "", kTopLeft, {70, 116}, {170, 170}));
  Text* name = Label(*card, "PlayerNameText[1]", "", kTopLeft, {270, 140}, {560, 70}, 56, palette::kUiText);
  name->align = TextAlign::Left;
  menu.PlayerNameText.push_back(name);
  Text* hint = Label(*card, "ProfileHint", "ProfileHint", kTopLeft, {270, 216}, {560, 44}, 28, palette::kUiText);
  hint->align = TextAlign::Left;
  hint->bold = false;
  Label(*card, "ChooseAvatarTitle", "ChooseAvatar", kTop, {0, 300}, {800, 40}, 30, palette::kUiText);
  // Adds this card's choices to the menu's AvatarButtons. The login card later appends a second
  // row to the same list, so entry k stands for avatar k modulo the avatar count.
  AvatarRow(*card, menu, values, kTop, {0, 348});
  MenuButton(*card, "clearPrefs", "ClearPrefs", kBottom, {0, -28}, {380, 84}, colors::kRed, [&menu] {
    menu.clearPrefs();
  })->fontSize = 28;
  CloseCorner(*card, "CloseUserProfile", [&menu] { menu.CloseUserProfile(); });
}

void BuildRatePrompt(Widget& canvas, MainMenu& menu) {
  Panel* card = PopUp(canvas, "RateUsPanel", "RateTitle", {780, 460});
  menu.RateUsPanel = ui::PopUpOf(card);
  auto* prompt = menu.RateUsPanel->AddComponent<rateus>();
  Body(*card, "RateUsText", "RateText", 104, 48);
  // The stars are spaced 118 apart around the middle one: i = 0 to 4 gives x of -236, -118, 0, 118
  // and 236. At 104 wide they keep a gap of 14.
  for (int i = 0; i < 5; ++i) {
    Button* star = MenuButton(*card, Str("Rating(", i, ")"), "", kTop, {(static_cast<float>(i) - 2.0f) * 118, 176},
                              {104, 104}, glm::vec4(1.0f, 0.93f, 0.78f, 1.0f), [prompt, i] { prompt->Rating(i); });
    star->cornerRadius = 52;
    Image* unlit = ui::MakeImage(*star, Str("StarOutline", i), "star", kCentre, {0, 0}, {80, 80});
    unlit->color = {0.55f, 0.5f, 0.55f, 0.45f};
    // The lit star is made after the grey one at the same place and size, so switching it on
    // covers the grey. They are pushed in loop order, which keeps Stars[i] in step with the index
    // that Rating(i) receives.
    Image* lit = ui::MakeImage(*star, Str("Stars[", i, "]"), "star", kCentre, {0, 0}, {80, 80});
    lit->gameObject().SetActive(false);
    prompt->Stars.push_back(&lit->gameObject());
  }
  Button* rate = MenuButton(*card, "RateButton", "RateOnStore", kBottom, {}, {}, colors::kGreen,
                            [prompt] { prompt->RateHighRating(); });
  Button* submit = MenuButton(*card, "SubmitButton", "Submit", kBottom, {}, {}, colors::kGreen,
                              [prompt] { prompt->SubmitLessRating(); });
  // One of the two in the same place; neither is offered before a star is chosen.
  BottomButtons({340, 96}, {rate});
  // Each button gets its own call so that both are centred at x 0. Passed together they would be
  // set side by side, at -184 and 184.
  BottomButtons({340, 96}, {submit});
  rate->gameObject().SetActive(false);
  submit->gameObject().SetActive(false);
  prompt->RateButton = &rate->gameObject();
  prompt->SubmitButton = &submit->gameObject();
  CloseCorner(*card, "RateUsLater", Hide(menu.RateUsPanel.get()));

  // Made on the canvas rather than on the prompt's card, so the thanks can stay up once the prompt
  // is hidden. It is created later and so draws over the prompt.
  prompt->ThankYouPanel = Message(canvas, "ThankYouPanel", "ThankYouTitle", "ThankYouText", "CloseThankYou");
}

void BuildExitPanel(Widget& canvas, MainMenu& menu) {
  Panel* card = PopUp(canvas, "ExitPanel", "ExitTitle", {700, 380});
  menu.ExitPanel = ui::PopUpOf(card);
  Body(*card, "ExitText", "ExitText", 116, 80);
  // Quitting goes through the controller, while staying just hides the question. As with the erase
  // question, ExitPanel has to be set before Hide takes its pointer.
  BottomButtons(
      {260, 96},
      {MenuButton(*card, "exitPress", "Quit", kBottom, {}, {}, colors::kRed, [&menu] { menu.exitPress(); }),
       MenuButton(*card, "CloseExitPanel", "Stay", kBottom, {}, {}, colors::kGreen, Hide(menu.ExitPanel.get()))});
}

void BuildLogin(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  Panel* card = PopUp(canvas, "LoginMenu", "Welcome", {940, 600});
  menu.LoginMenu = ui::PopUpOf(card);
  menu.LoginMenu->SetActive(true);  // the menu's start decides whether it shows
  Label(*card, "PickAvatarTitle", "PickAvatar", kTop, {0, 112}, {800, 40}, 32, palette::kUiText);
  AvatarRow(*card, menu, values, kTop, {0, 162});
  Label(*card, "NameTitle", "YourName", kTop, {0, 266}, {800, 40}, 32, palette::kUiText);
  // The input field is created directly as a component, so its anchor, pivot, offset and size are
  // all set by hand. Its character limit comes from the shared name constant, so typing stops at
  // the same length that constant gives elsewhere.
  auto* field = card->world().CreateObject("PlayerInputText", &card->transform())->AddComponent<InputField>();
  field->anchor = field->pivot = kTop;
  field->offset = {0, 318};
  field->size = {560, 84};
  field->placeholder = MenuText("NamePlaceholder");
  field->characterLimit = static_cast<int>(kPlayerNameLimit);
  menu.PlayerInputText = field;
  Button* start = MenuButton(*card, "StartGame", "StartGame", kBottom, {0, -30}, {360, 100}, colors::kGreen,
                             [&menu] { menu.StartGame(); });
  start->fontSize = 40;
}

}  // namespace

// The erase question comes after the profile so that it draws over the card whose button asks for
// it.
void BuildMenuPopUps(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  BuildGiftPanel(canvas, menu);
  BuildProfilePanel(canvas, menu, values);
  BuildClearPrefsPanel(canvas, menu);
  BuildRatePrompt(canvas, menu);
  BuildExitPanel(canvas, menu);
}

void BuildLoginAndMessages(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  BuildLogin(canvas, menu, values);
  menu.MessagePanel = Message(canvas, "MessagePanel", "NameNeededTitle", "NameNeededText", "CloseMessagePanel");
  // The path follows the naming used when a message is built: the pop-up's name plus "Card", then
  // the name plus "Text". Renaming the panel or changing either suffix means changing this path
  // too, since the result of Find is used without a null test.
  menu.MessageText =
      menu.MessagePanel->transform().Find("MessagePanelCard/MessagePanelText")->gameObject().GetComponent<Text>();
  menu.InternetMessagePanel = Message(canvas, "InternetMessagePanel", "NoInternetTitle", "NoInternetText",
                                      "InternetOkPress", [&menu] { menu.InternetOkPress(); });
  // Over everything: the advertising components show it from any screen, even a paused one.
  menu.NoAdPopUpMessage = Message(canvas, "NoAdPopUpMessage", "NoAdTitle", "NoAdText", "CloseNoAdPopUp");
}

}  // namespace kf::menu_scene
