#pragma once
// The pieces of the menu scene, each built onto the menu's canvas and wired into its controller.
// MenuScene.cpp puts them together in drawing order.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UI.h"
#include "menus/MainMenu.h"
#include "scenes/MenuSceneValues.h"

namespace kf::menu_scene {

/// Profile button, coin and gem boxes, settings and exit along the top.
void BuildInfoStrip(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);
/// Title, the two mode buttons, the gift and the timed reward, the bottom row and the side panel.
void BuildMainPage(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);
/// Pages of level buttons with page turning and the way back.
void BuildLevelSelect(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);
void BuildLoadingScreen(Widget& canvas, MainMenu& menu);

/// The pop-ups: gift, profile and its erase question, rate prompt and thanks, exit.
void BuildMenuPopUps(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);
/// Name and avatar entry, and the messages that can stand over it.
void BuildLoginAndMessages(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);

// --- shared by the pieces ---
/// A bold text of the menu's table.
Text* Label(Widget& parent, const std::string& name, const std::string& key, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color);
/// A button whose label is the menu's text for `key`.
Button* MenuButton(Widget& parent, const std::string& name, const std::string& key, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec4 face, std::function<void()> onClick);
/// The row of avatar choices (`SelectPlayerAvatar(i)`), centred at `offset` under the anchor.
void AvatarRow(Widget& parent, MainMenu& menu, const MenuSceneValues& values, glm::vec2 anchor, glm::vec2 offset);

/// The prize wheel's pop-up, with its chances, and the gem exchange with its not-enough message.
void BuildSpinWheel(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);
void BuildGemExchange(Widget& canvas, MainMenu& menu);

// --- pop-ups ---
/// A hidden pop-up titled with the menu's text `titleKey`; returns its card.
Panel* PopUp(Widget& canvas, const std::string& name, const std::string& titleKey, glm::vec2 cardSize);
/// A line or two of plain text under the card's title.
Text* Body(Panel& card, const std::string& name, const std::string& key, float y, float height = 96);
/// The round "×" in the card's top-right corner.
Button* CloseCorner(Panel& card, const std::string& name, std::function<void()> onClick);
/// Buttons (made on one card) side by side along its bottom, each `size`.
void BottomButtons(glm::vec2 size, std::vector<Button*> buttons);
/// Hides `object` when called (a close button's action).
std::function<void()> Hide(GameObject* object);
/// A card that says one thing; its OK (named `okName`) closes it, then runs `onOk`. Returns the pop-up.
GameObject* Message(Widget& canvas, const std::string& name, const std::string& titleKey, const std::string& bodyKey,
                    const std::string& okName, std::function<void()> onOk = nullptr);

/// The kite and thread shop: its first page, the kite and thread pages and their tabs.
void BuildShop(Widget& canvas, MainMenu& menu, const MenuSceneValues& values);
/// The shop's messages: too small a balance, an item unlocked, a prize won.
void BuildShopPopUps(Widget& canvas, MainMenu& menu);

namespace colors {
inline const glm::vec4 kGreen{0.27f, 0.72f, 0.36f, 1.0f};
inline const glm::vec4 kBlue{0.24f, 0.56f, 0.92f, 1.0f};
inline const glm::vec4 kPurple{0.56f, 0.38f, 0.85f, 1.0f};
inline const glm::vec4 kRed{0.9f, 0.27f, 0.3f, 1.0f};
inline const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const glm::vec4 kShade{0.1f, 0.08f, 0.16f, 0.72f};
}  // namespace colors

constexpr glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};

}  // namespace kf::menu_scene
