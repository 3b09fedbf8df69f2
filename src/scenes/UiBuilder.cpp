/*
 * Makes widgets for the scene builders. The widget makers go through MakeWidget, which creates the
 * object under its parent and places it, and then set what their own kind needs; MakeCanvas stands
 * apart, as a canvas has no parent. Groups and pop-ups are put together from the simpler makers.
 * The returned pointers let callers change anything afterwards, including the defaults chosen
 * here.
 */
#include "scenes/UiBuilder.h"

namespace kf::ui {
namespace {
// The anchor doubles as the pivot, so a widget lines up by the same point of itself as of its
// parent: anchor {1, 1} with offset {-24, -24} puts its bottom right corner 24 inside the
// parent's. A caller that wants another pivot sets it afterwards.
template <class T>
T* MakeWidget(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  GameObject* o = parent.world().CreateObject(name, &parent.transform());
  auto* w = o->AddComponent<T>();
  w->anchor = anchor;
  w->pivot = anchor;
  w->offset = offset;
  w->size = size;
  return w;
}
}  // namespace

Canvas* MakeCanvas(World& world, const std::string& name, int sortingOrder) {
  auto* canvas = world.CreateObject(name)->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

Panel* MakeFullPanel(Widget& parent, const std::string& name, glm::vec4 color, bool dim) {
  auto* p = MakeWidget<Panel>(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Stretching on both axes stands in for the size, which is left at zero.
  p->stretchX = p->stretchY = true;
  p->color = color;
  p->dimBackground = dim;
  p->cornerRadius = 0;
  return p;
}

Panel* MakePanel(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 glm::vec4 color) {
  auto* p = MakeWidget<Panel>(parent, name, anchor, offset, size);
  p->color = color;
  return p;
}

Text* MakeText(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
               glm::vec2 size, float fontSize) {
  auto* t = MakeWidget<Text>(parent, name, anchor, offset, size);
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

Image* MakeImage(Widget& parent, const std::string& name, const std::string& sprite, glm::vec2 anchor,
                 glm::vec2 offset, glm::vec2 size) {
  auto* i = MakeWidget<Image>(parent, name, anchor, offset, size);
  i->sprite = sprite;
  // Pictures let touches through, so one laid over a button does not block it.
  i->raycastTarget = false;
  return i;
}

Button* MakeButton(Widget& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                   glm::vec2 offset, glm::vec2 size, std::function<void()> onClick) {
  auto* b = MakeWidget<Button>(parent, name, anchor, offset, size);
  b->label = label;
  // An empty function, the default, is not added as a listener; callers can add their own later.
  if (onClick) b->AddListener(std::move(onClick));
  return b;
}

HoldButton* MakeHoldButton(Widget& parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                           glm::vec2 offset, glm::vec2 size) {
  auto* b = MakeWidget<HoldButton>(parent, name, anchor, offset, size);
  b->label = label;
  return b;
}

Slider* MakeSlider(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  return MakeWidget<Slider>(parent, name, anchor, offset, size);
}

Panel* MakeGroup(Widget& parent, const std::string& name) {
  Panel* group = MakeFullPanel(parent, name, glm::vec4(0.0f));
  // Being clear does not stop a panel from taking touches, so this is switched off separately.
  group->raycastTarget = false;
  return group;
}

Panel* MakePopUp(Widget& parent, const std::string& name, const std::string& title, glm::vec2 cardSize,
                 glm::vec4 cardColor, glm::vec4 titleColor) {
  Panel* screen = MakeFullPanel(parent, name, glm::vec4(0.0f), /*dim=*/true);
  Panel* card = MakePanel(*screen, name + "Card", {0.5f, 0.5f}, {0, 0}, cardSize, cardColor);
  card->cornerRadius = 28;
  // The title leaves 60 free on each side: a card 600 wide gives it 480.
  Text* heading = MakeText(*card, name + "Title", title, {0.5f, 0.0f}, {0, 26}, {cardSize.x - 120, 72}, 54);
  heading->bold = true;
  heading->color = titleColor;
  // Hides the whole screen, dimming included, and not just the card. Callers can go on filling the
  // returned card while it is hidden.
  screen->gameObject().SetActive(false);
  return card;
}

// Relies on MakePopUp putting the card directly under the screen. The card must not be null or
// moved to another parent.
GameObject* PopUpOf(Panel* card) { return &card->transform().parent()->gameObject(); }

}  // namespace kf::ui
