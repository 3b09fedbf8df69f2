/*
 * Builds the walk-through's widgets and hands them to one TutorialManagerGP, which sits on the
 * full-screen root panel. BuildTutorial makes the root and its manager first, gives the manager
 * its texts, controls and arrow function, then has the card and count builders attach their
 * widgets to the root and store the ones the manager needs. The root is switched off at the end
 * and stored in the gameplay manager, which can then show it. The HUD has to be complete
 * beforehand, because its controls are looked up once, during the build.
 */
#include "scenes/TutorialBuilder.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Log.h"
#include "engine/scene/ShowWith.h"
#include "engine/ui/WidgetClip.h"
#include "kite/TutorialArrow.h"
#include "kite/TutorialManagerGP.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {
// Fractions of the parent from its top left corner, with y growing downwards: {1, 1} is the bottom
// right.
constexpr glm::vec2 kTop{0.5f, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kBottomRight{1, 1};
const glm::vec4 kClear{0.0f};
const glm::vec4 kCardColor = glm::vec4(glm::vec3(palette::kUiText), 0.88f);

Panel* Plain(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
             glm::vec4 color) {
  Panel* panel = ui::MakePanel(parent, name, anchor, offset, size, color);
  panel->raycastTarget = false;
  return panel;
}

/// A bar of the arrow: rounded, turned about its middle.
void Bar(Widget& parent, const std::string& name, glm::vec2 centre, glm::vec2 size, float degrees, glm::vec4 color) {
  // The anchor at the parent's top left corner makes `centre` a plain position inside the parent.
  Image* bar = ui::MakeImage(parent, name, "", {0, 0}, centre, size);
  // MakeImage sets the pivot to the anchor, here a corner; with the pivot in the middle, `centre`
  // is the bar's middle and the bar turns about it.
  bar->pivot = kCentre;
  bar->rotation = degrees;
  bar->color = color;
  bar->cornerRadius = size.x * 0.5f;
}

/// The arrow's shaft and head, drawn twice: a dark outline that reads on the sky and the grass,
/// the accent colour over it.
void ArrowShape(Widget& shape) {
  const float outline = 5.0f;
  // The outline comes first so that the fill covers it. Both passes share their centres and the
  // outline grows by 10 each way: the shaft of 18 x 56 becomes 28 x 66, leaving 5 to show on each
  // side.
  for (int pass = 0; pass < 2; ++pass) {
    const float grow = pass == 0 ? outline * 2.0f : 0.0f;
    const glm::vec4 color = pass == 0 ? palette::kUiText : palette::kUiAccent;
    const std::string layer = pass == 0 ? "Outline" : "Fill";
    // Positions are in the 64 x 84 shape. The head's bars mirror each other about x = 32, and
    // their centre lines meet at (32, 72), the tip below the shaft.
    Bar(shape, layer + "Shaft", {32, 34}, {18 + grow, 56 + grow}, 0.0f, color);
    Bar(shape, layer + "HeadLeft", {20, 60}, {18 + grow, 44 + grow}, -45.0f, color);
    Bar(shape, layer + "HeadRight", {44, 60}, {18 + grow, 44 + grow}, 45.0f, color);
  }
}

/// The controls in the order the walk-through introduces them.
std::vector<Ref<GameObject>> IntroducedControls(const GamePlayHud& hud) {
  // A missing control is logged and gives an empty reference, so a renamed HUD object costs its
  // own entry and not the build.
  auto under = [](Widget* group, const char* name) -> Ref<GameObject> {
    Transform* found = group ? group->transform().Find(name) : nullptr;
    if (!found) Log::Warning(Str("the walk-through finds no control ", name, " in the HUD"));
    return found ? &found->gameObject() : nullptr;
  };
  // The kite panel's parent serves as the root for the controls outside that panel. Without the
  // panel, both lookups under the root also come back empty.
  Transform* controls = hud.kiteControlPanel ? hud.kiteControlPanel->transform().parent() : nullptr;
  Widget* hudRoot = controls ? controls->gameObject().GetComponent<Widget>() : nullptr;
  auto object = [](Widget* w) -> Ref<GameObject> { return w ? &w->gameObject() : nullptr; };
  // An empty entry keeps its place, so the controls after it do not move up a step.
  return {object(hud.joystickPlace),
          under(hudRoot, "StartFlyingPress"),
          under(hud.kiteControlPanel, "Dheel"),
          under(hud.kiteControlPanel, "MoveCheck"),
          under(hud.kiteControlPanel, "CameraToggle"),
          under(hud.kiteControlPanel, "Kheench"),
          object(hud.PlayerMoveBtn),
          under(hudRoot, "OpenFactoriesManagerUI"),
          object(hud.PeachButton)};
}

/// The card pops in each time the tutorial speaks.
void AddAppear(GameObject& tutorial) {
  // Both clips find the card by the name "TutorialCard" that BuildCard gives it, and the two names
  // must stay equal. The fade ends at 0.25, before the scale settles at 0.35.
  auto appear = AnimationClip::Combine(
      "Appear", {WidgetClip::Scale("AppearScale", "TutorialCard", {0.9f, 0.9f}, {1.0f, 1.0f}, 0.35f, Ease::OutBack),
                 WidgetClip::Fade("AppearFade", "TutorialCard", 0.4f, 1.0f, 0.25f, Ease::Out)},
      /*loop=*/false);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Appear", appear);
  tutorial.AddComponent<Animator>(controller);
  auto* sound = tutorial.AddComponent<AudioSource>();
  sound->clip = Synth::Clip("click");
  sound->playOnAwake = false;
}

/// The instructions in the player's language: "tutorial.step0", "tutorial.step1", ... of the language
/// files, the English written in the values where no file has one.
std::vector<std::string> InPlayersLanguage(const std::vector<std::string>& english) {
  std::vector<std::string> texts;
  // The key comes from the position in the list: entry 8 reads "tutorial.step8". Inserting or
  // moving an instruction therefore shifts the keys in the language files too.
  for (size_t i = 0; i < english.size(); ++i) texts.push_back(Localization::Text(Str("tutorial.step", i), english[i]));
  return texts;
}

void BuildCard(Widget& root, TutorialManagerGP& tutorial, const TutorialValues& v) {
  Panel* card = Plain(root, "TutorialCard", kTop, v.cardOffset, v.cardSize, kCardColor);
  card->cornerRadius = 28;
  Image* avatar = ui::MakeImage(*card, "PlayerAvatarImg", "avatar0", kLeft, {16, 0}, {v.avatarSize, v.avatarSize});
  avatar->cornerRadius = v.avatarSize * 0.5f;
  // The text starts after the avatar and a margin of 16 on either side of it. With the default
  // values that is 16 + 104 + 16 = 136, which leaves 584 - 136 - 16 = 432 for its width.
  const float textLeft = 16 + v.avatarSize + 16;
  Text* text = ui::MakeText(*card, "TutorialTxt", "", kLeft, {textLeft, 0},
                            {v.cardSize.x - textLeft - 16, v.cardSize.y - 16}, v.fontSize);
  text->color = palette::kUiPanel;
  text->bold = true;
  text->align = TextAlign::Left;
  text->minFontSize = v.minFontSize;
  tutorial.PlayerAvatarImg = avatar;
  tutorial.TutorialTxt = text;
}

void BuildCount(Widget& root, TutorialManagerGP& tutorial, const TutorialValues& v) {
  // Negative because offsets run right and down from the bottom right corner; the defaults give
  // {-410, -104}.
  const glm::vec2 at{-v.badgeFromRight, -v.badgeCentreFromBottom};
  Panel* badge = Plain(root, "CountBadge", kBottomRight, at, v.badgeSize, kCardColor);
  // Measures the offset to the middle of the badge's right edge. With the default height of 120
  // the badge then spans 44 to 164 above the bottom of the screen; the pivot MakePanel sets would
  // put its bottom edge at 104.
  badge->pivot = {1.0f, 0.5f};
  badge->cornerRadius = 24;
  Text* caption = ui::MakeText(*badge, "CountCaption", Localization::Text("tutorial.to_go", "to go"), {0.5f, 1.0f}, {0, -6}, {v.badgeSize.x - 16, 34}, 28);
  caption->color = palette::kUiPanel;
  // Over the badge, which comes and goes with it.
  Text* count = ui::MakeText(root, "CountTxt", "7", kBottomRight, at + glm::vec2(0, -12),
                             {v.badgeSize.x, v.badgeSize.y - 40}, v.countFontSize);
  count->pivot = {1.0f, 0.5f};
  count->color = palette::kCoin;
  count->bold = true;
  // The count is the badge's sibling and not its child, so this link is what ties the badge to it.
  // The manager is given the count alone.
  count->gameObject().AddComponent<ShowWith>()->followers = {&badge->gameObject()};
  badge->gameObject().SetActive(false);
  count->gameObject().SetActive(false);
  tutorial.CountTxt = count;
}

}  // namespace

// The shape is a child of a square holder as long as the arrow itself, so a quarter turn of the 64
// x 84 shape still fits in 84 x 84.
GameObject* BuildTutorialArrow(World& world) {
  Panel* holder = world.CreateObject("TutorialArrow")->AddComponent<Panel>();
  holder->size = {84, 84};
  holder->color = kClear;
  holder->raycastTarget = false;
  Panel* shape = Plain(*holder, "ArrowShape", kCentre, {0, 0}, {64, 84}, kClear);
  ArrowShape(*shape);
  auto* arrow = holder->gameObject().AddComponent<TutorialArrow>();
  arrow->shape = shape;
  return &holder->gameObject();
}

TutorialManagerGP* BuildTutorial(World& world, const GamePlayHud& hud, const TutorialValues& values) {
  Canvas* canvas = ui::MakeCanvas(world, "TutorialCanvas", values.sortingOrder);
  Panel* root = ui::MakeFullPanel(*canvas, "Tutorial", kClear);
  root->raycastTarget = false;
  auto* tutorial = root->gameObject().AddComponent<TutorialManagerGP>();
  tutorial->CommondTxts = InPlayersLanguage(values.instructions);
  tutorial->Controls = IntroducedControls(hud);
  // The function itself is stored, not an arrow: each call of it builds a new one.
  tutorial->ArrowTemplate = BuildTutorialArrow;
  BuildCard(*root, *tutorial, values);
  BuildCount(*root, *tutorial, values);
  AddAppear(root->gameObject());
  // Shown by the gameplay manager's start for a new player, once the controls are set up.
  root->gameObject().SetActive(false);
  // Without a manager the tutorial is still built, but it stays hidden until the caller shows it
  // through the returned component.
  if (hud.manager) hud.manager->Tutorial = &root->gameObject();
  return tutorial;
}

}  // namespace kf
