#pragma once
// The settings panel's controls, the same in the menu and in the gameplay scene: two columns of
// options laid into a card whose title and bottom buttons are the caller's.
//
//   left:  music and sound-effect volumes (with the mute pair), vibration, the kite's tail
//   right: the flying sound, the language, cut by holding, the graphics quality
#include <glm/glm.hpp>

#include "engine/ui/UI.h"

namespace kf {

class AudioController;
class OptionsPanel;
class Setting;

struct SettingPanelValues {
  /// The card the controls fill: room for a title above them and a row of buttons below.
  static constexpr glm::vec2 kCardSize{1220, 600};
  float rowTop = 124;      // the first row's top, under the card's title
  float rowStep = 80;      // from one row's top to the next
  float rowHeight = 64;
  float margin = 30;       // card edge to a column
  float columnGap = 20;
  float labelWidth = 240;  // a row's label; its control takes the rest of the column
  float labelFontSize = 32;
  glm::vec2 choiceSize{150, 60};   // an On / Off button
  glm::vec2 indicatorSize{34, 34};
  float sliderHeight = 36;
  float dropdownHeight = 52;
  glm::vec2 muteSize{64, 60};
  /// The effects play at full volume until the slider is moved (volumes are not stored).
  float soundVolume = 1.0f;
  /// How long the note that the graphics quality changed stays up.
  float popUpSeconds = 2.5f;
};

struct SettingPanel {
  Setting* setting = nullptr;
  OptionsPanel* options = nullptr;
  AudioController* audio = nullptr;
};

/// Lays the controls into `card` (sized SettingPanelValues::kCardSize) and puts the panel's
/// components on it, so that they start when the card is first shown.
SettingPanel BuildSettingControls(Panel& card, const SettingPanelValues& values = {});

}  // namespace kf
