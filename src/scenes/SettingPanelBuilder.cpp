/*
 * Lays out the settings controls as two columns of four rows and binds them to the components that
 * act on them. BuildSettingControls adds Setting, OptionsPanel and AudioController to the card
 * first, because the row builders capture those pointers in callbacks and store widgets back into
 * them. Grid turns a column and a row into positions, small helpers make the recurring label,
 * button pair and slider, and one function per topic fills its own cells. The language dropdown
 * stands apart: it carries its own component and uses none of the three.
 */
#include "scenes/SettingPanelBuilder.h"

#include <functional>
#include <string>
#include <vector>

#include "behaviours/HidePopUp.h"
#include "engine/ui/ToggleGroup.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"
#include "settings/AudioController.h"
#include "settings/LangDropDown.h"
#include "settings/Localization.h"
#include "settings/OptionsPanel.h"
#include "settings/Setting.h"

namespace kf {
namespace {
constexpr glm::vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kTop{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f};

/// Where rows and their controls go in the card.
class Grid {
 public:
  // With the default values a column is (1220 - 60 - 20) / 2 = 570 wide. The columns start at x 30
  // and 620, and their controls at 270 and 860, with 570 - 240 = 330 units of width for each
  // control.
  explicit Grid(const SettingPanelValues& v) : v_(v) {
    columnWidth_ = (SettingPanelValues::kCardSize.x - 2 * v.margin - v.columnGap) * 0.5f;
  }
  glm::vec2 Label(int column, int row) const { return {ColumnX(column), RowY(row)}; }
  glm::vec2 Control(int column, int row) const { return {ColumnX(column) + v_.labelWidth, RowY(row)}; }
  float controlWidth() const { return columnWidth_ - v_.labelWidth; }

 private:
  float ColumnX(int column) const { return v_.margin + static_cast<float>(column) * (columnWidth_ + v_.columnGap); }
  // Rows count downwards from the card's top: by default rows 0 to 3 start at y 124, 204, 284 and
  // 364, and the last one ends at 428.
  float RowY(int row) const { return v_.rowTop + static_cast<float>(row) * v_.rowStep; }
  // Held by reference, so the values must outlive the grid; it is only used inside
  // BuildSettingControls, whose argument lasts for the whole call.
  const SettingPanelValues& v_;
  float columnWidth_;
};

Text* RowLabel(Panel& card, const std::string& name, const char* key, glm::vec2 at, const SettingPanelValues& v) {
  // The text box stops 12 units short of the label column, which keeps a long translation off the
  // control beside it.
  Text* label = ui::MakeText(card, name, Tr(key), kTopLeft, at, {v.labelWidth - 12, v.rowHeight}, v.labelFontSize);
  label->align = TextAlign::Left;
  label->bold = true;
  label->color = palette::kUiText;
  return label;
}

/// Two buttons side by side, each with a tick shown while its choice is the stored one; returns
/// the two ticks (the first belongs to `first`).
std::vector<Ref<GameObject>> Choice(Panel& card, glm::vec2 at, const SettingPanelValues& v, const char* sprites,
                                    std::pair<std::string, const char*> first, std::function<void()> chooseFirst,
                                    std::pair<std::string, const char*> second, std::function<void()> chooseSecond) {
  // By default the pair takes 150 + 20 + 150 = 320 of the 330 units a control has, so a wider
  // button or gap would soon run past the column.
  const float gap = 20;
  const float y = at.y + (v.rowHeight - v.choiceSize.y) * 0.5f;
  std::vector<Ref<GameObject>> ticks;
  int index = 0;
  // Both tuples need the same type for this list to compile, so the two choices must keep the same
  // string, key and callback types.
  for (auto& [name, key, choose] : {std::tuple{first.first, first.second, chooseFirst},
                                    std::tuple{second.first, second.second, chooseSecond}}) {
    const float x = at.x + static_cast<float>(index) * (v.choiceSize.x + gap);
    Button* button = ui::MakeButton(card, name, Tr(key), kTopLeft, {x, y}, v.choiceSize, choose);
    button->fontSize = 28;
    // A child of its button, so it moves and hides with it. The index gives names such as
    // "TailSprites[0]" and follows the place on screen, not the number passed to the callback.
    Image* tick = ui::MakeImage(*button, std::string(sprites) + "[" + std::to_string(index) + "]", "check", kTopRight,
                                {10, -10}, v.indicatorSize);
    ticks.push_back(&tick->gameObject());
    ++index;
  }
  return ticks;
}

Slider* VolumeSlider(Panel& card, const std::string& name, glm::vec2 at, float width, float value,
                     const SettingPanelValues& v) {
  Slider* slider = ui::MakeSlider(card, name, kTopLeft, {at.x, at.y + (v.rowHeight - v.sliderHeight) * 0.5f},
                                  {width, v.sliderHeight});
  // Sets the starting position without calling listeners, so building the panel is not taken for
  // the player moving the slider.
  slider->SetValueWithoutNotify(value);
  return slider;
}

void BuildVolumes(Panel& card, const Grid& grid, const SettingPanelValues& v, SettingPanel& out) {
  Setting* setting = out.setting;
  RowLabel(card, "MusicLabel", "settings.music", grid.Label(0, 0), v);
  Slider* music = VolumeSlider(card, "musicSlider", grid.Control(0, 0), grid.controlWidth() - 20, Setting::kMusicVolume, v);
  // The value the slider reports is ignored; the handler receives the slider itself. Both captured
  // pointers belong to objects on this card.
  music->onValueChanged.push_back([setting, music](float) { setting->MusicSlider(music); });
  setting->musicSlider = music;

  RowLabel(card, "SoundLabel", "settings.effects", grid.Label(0, 1), v);
  // Leaves room for the mute button: 330 - 64 - 40 = 226 by default. The button then starts 24
  // units after the slider, at x 270 + 226 + 24 = 520, and ends at 584, inside the column's right
  // edge at 600.
  const float sliderWidth = grid.controlWidth() - v.muteSize.x - 40;
  Slider* sound = VolumeSlider(card, "soundSlider", grid.Control(0, 1), sliderWidth, v.soundVolume, v);
  sound->onValueChanged.push_back([setting, sound](float) { setting->SoundFxSlider(sound); });
  setting->soundSlider = sound;

  // The mute pair: `off` mutes (shown while the sounds play), `on` brings them back.
  AudioController* audio = out.audio;
  const glm::vec2 muteAt = grid.Control(0, 1) + glm::vec2(sliderWidth + 24, (v.rowHeight - v.muteSize.y) * 0.5f);
  Button* off = ui::MakeButton(card, "off", "", kTopLeft, muteAt, v.muteSize, [audio] { audio->Mute(); });
  off->icon = "sound_on";
  Button* on = ui::MakeButton(card, "on", "", kTopLeft, muteAt, v.muteSize, [audio] { audio->UNMute(); });
  on->icon = "sound_off";
  // The two buttons lie on exactly the same spot, so one of them has to be inactive. The panel
  // starts unmuted, with `off` showing, and AudioController gets both objects so that it can swap
  // them.
  on->gameObject().SetActive(false);
  audio->off = &off->gameObject();
  audio->on = &on->gameObject();
}

void BuildProfileOptions(Panel& card, const Grid& grid, const SettingPanelValues& v, SettingPanel& out) {
  Setting* setting = out.setting;
  RowLabel(card, "VibrationLabel", "settings.vibration", grid.Label(0, 2), v);
  // Here 0 means on and 1 means off, so a tick's index equals the number its button sends. The
  // cut-by-holding and graphics pairs run the other way round.
  setting->VibrationSprites =
      Choice(card, grid.Control(0, 2), v, "VibrationSprites", {"Vibration(0)", "common.on"},
             [setting] { setting->Vibration(0); }, {"Vibration(1)", "common.off"}, [setting] { setting->Vibration(1); });
  RowLabel(card, "TailLabel", "settings.tail", grid.Label(0, 3), v);
  setting->TailSprites = Choice(card, grid.Control(0, 3), v, "TailSprites", {"Tail(0)", "common.on"},
                                [setting] { setting->Tail(0); }, {"Tail(1)", "common.off"}, [setting] { setting->Tail(1); });
}

/// The two flying sounds as one group of toggles, each with its name beside it.
void BuildFlyingSound(Panel& card, const Grid& grid, const SettingPanelValues& v, SettingPanel& out) {
  Setting* setting = out.setting;
  RowLabel(card, "FlyingSoundLabel", "settings.flying_sound", grid.Label(1, 0), v);
  const glm::vec2 at = grid.Control(1, 0);
  Panel* choice = ui::MakePanel(card, "KiteSoundToggle", kTopLeft, at, {grid.controlWidth(), v.rowHeight}, glm::vec4(0));
  // The panel is invisible and only holds the toggles and their names, so it must not catch
  // presses itself.
  choice->raycastTarget = false;
  auto* group = choice->gameObject().AddComponent<ToggleGroup>();
  const float half = grid.controlWidth() * 0.5f;
  const std::pair<const char*, const char*> sounds[] = {{"DefaultToggle", "settings.sound_default"},
                                                        {"FluteToggle", "settings.sound_flute"}};
  for (int i = 0; i < 2; ++i) {
    auto* toggle = card.world().CreateObject(sounds[i].first, &choice->transform())->AddComponent<Toggle>();
    toggle->anchor = toggle->pivot = kLeft;
    // Each sound gets half of the control's width: by default the toggles start at 0 and 165, and
    // each name 84 further on, clear of the 76-wide toggle.
    toggle->offset = {static_cast<float>(i) * half, 0};
    toggle->size = {76, 44};
    toggle->SetGroup(group);
    // Both toggles call the same handler without saying which one changed, so Setting has to work
    // from the toggles' own state. Their order in KiteSoundToggle, default then flute, is what
    // tells them apart.
    toggle->onValueChanged.push_back([setting](bool) { setting->CheckKiteSoundToggle(); });
    setting->KiteSoundToggle.push_back(toggle);
    Text* name = ui::MakeText(*choice, std::string(sounds[i].first) + "Label", Tr(sounds[i].second), kLeft,
                              {static_cast<float>(i) * half + 84, 0}, {half - 90, v.rowHeight}, 28);
    name->align = TextAlign::Left;
    name->color = palette::kUiText;
  }
}

void BuildLanguage(Panel& card, const Grid& grid, const SettingPanelValues& v) {
  RowLabel(card, "LanguageLabel", "settings.language", grid.Label(1, 1), v);
  const glm::vec2 at = grid.Control(1, 1) + glm::vec2(0, (v.rowHeight - v.dropdownHeight) * 0.5f);
  GameObject* object = card.world().CreateObject("drp", &card.transform());
  auto* dropdown = object->AddComponent<Dropdown>();
  dropdown->anchor = dropdown->pivot = kTopLeft;
  dropdown->offset = at;
  dropdown->size = {grid.controlWidth() - 20, v.dropdownHeight};
  // The option names and myLangs are filled from the same list in the same order, so option number
  // i stands for language i. Sorting or filtering one without the other would pick the wrong
  // language.
  for (const std::string& language : Localization::KnownLanguages())
    dropdown->options.push_back(Localization::NativeName(language));
  object->AddComponent<LangDropDown>()->myLangs = Localization::KnownLanguages();
}

void BuildStoreOptions(Panel& card, const Grid& grid, const SettingPanelValues& v, SettingPanel& out) {
  OptionsPanel* options = out.options;
  RowLabel(card, "CutByHoldingLabel", "settings.cut_by_holding", grid.Label(1, 2), v);
  // The On button comes first but sends 1, so tick 0 belongs to the value 1 and tick 1 to the
  // value 0. The graphics pair below follows the same order, with high as 1.
  options->CutByHoldingSprites =
      Choice(card, grid.Control(1, 2), v, "CutByHoldingSprites", {"CutByHolding(1)", "common.on"},
             [options] { options->CutByHolding(1); }, {"CutByHolding(0)", "common.off"},
             [options] { options->CutByHolding(0); });
  RowLabel(card, "GraphicsLabel", "settings.graphics", grid.Label(1, 3), v);
  options->QualitySprites =
      Choice(card, grid.Control(1, 3), v, "QualitySprites", {"GraphicsQuality(1)", "settings.graphics_high"},
             [options] { options->GraphicsQuality(1); }, {"GraphicsQuality(0)", "settings.graphics_low"},
             [options] { options->GraphicsQuality(0); });

  // Over the card's title for a moment. The game stands still while the gameplay's settings are
  // up, and with it the timed hide, so the note has its own close button.
  Panel* note = ui::MakePanel(card, "QualityPopUp", kTop, {0, 18}, {760, 84}, palette::kUiText);
  note->cornerRadius = 42;
  // Left empty here; OptionsPanel is handed both the note and this text, so the wording can be set
  // when the note is shown.
  Text* text = ui::MakeText(*note, "QualityPopUpText", "", kLeft, {36, 0}, {600, 60}, 32);
  text->align = TextAlign::Left;
  text->bold = true;
  text->color = palette::kUiPanel;
  GameObject* noteObject = &note->gameObject();
  Button* close = ui::MakeButton(*note, "CloseQualityPopUp", "\u00d7", kRight, {-12, 0}, {68, 64},
                                 [noteObject] { noteObject->SetActive(false); });
  close->cornerRadius = 32;
  noteObject->AddComponent<HidePopUp>()->time = v.popUpSeconds;
  noteObject->SetActive(false);
  options->QualityPopUp = noteObject;
  options->QualityPopUpText = text;
}
}  // namespace

SettingPanel BuildSettingControls(Panel& card, const SettingPanelValues& values) {
  SettingPanel out;
  // These must exist before the row builders run, since the builders dereference and capture the
  // pointers in `out`.
  out.setting = card.gameObject().AddComponent<Setting>();
  out.options = card.gameObject().AddComponent<OptionsPanel>();
  out.audio = card.gameObject().AddComponent<AudioController>();
  const Grid grid(values);
  BuildVolumes(card, grid, values, out);
  BuildProfileOptions(card, grid, values, out);
  BuildFlyingSound(card, grid, values, out);
  BuildLanguage(card, grid, values);
  BuildStoreOptions(card, grid, values, out);
  return out;
}

}  // namespace kf
