#pragma once
// Small helpers for scene builders that lay out widgets: each makes one named widget object.
#include <functional>
#include <string>

#include "engine/ui/UI.h"
#include "engine/scene/World.h"

namespace kf::ui {

/// A full-screen canvas root.
Canvas* MakeCanvas(World& world, const std::string& name, int sortingOrder = 0);
/// A panel filling its parent (stretch) or of a given size at an anchor.
Panel* MakeFullPanel(Widget& parent, const std::string& name, glm::vec4 color, bool dim = false);
Panel* MakePanel(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 glm::vec4 color);
Text* MakeText(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
               glm::vec2 size, float fontSize);
Image* MakeImage(Widget& parent, const std::string& name, const std::string& sprite, glm::vec2 anchor,
                 glm::vec2 offset, glm::vec2 size);
Button* MakeButton(Widget& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                   glm::vec2 offset, glm::vec2 size, std::function<void()> onClick = nullptr);
HoldButton* MakeHoldButton(Widget& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size);
Slider* MakeSlider(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
/// A see-through full-size group that takes no touches itself.
Panel* MakeGroup(Widget& parent, const std::string& name);
/// A pop-up: the screen dimmed behind a centred card with a bold title along its top. The pop-up
/// (the card's parent, named `name`) starts hidden; returns the card.
Panel* MakePopUp(Widget& parent, const std::string& name, const std::string& title, glm::vec2 cardSize,
                 glm::vec4 cardColor, glm::vec4 titleColor);
/// The object of a pop-up made by MakePopUp from its card.
GameObject* PopUpOf(Panel* card);

}  // namespace kf::ui
