#pragma once
// The settings panel's options that live in the settings store rather than the profile: cut by
// holding and the graphics quality, each with its pair of indicators (element 0 shown while the
// option is on / high). A change of quality says so in a short pop-up.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class OptionsPanel : public Component {
 public:
  std::vector<Ref<GameObject>> CutByHoldingSprites;
  std::vector<Ref<GameObject>> QualitySprites;
  /// The pop-up shown after a change of quality, and its text.
  Ref<GameObject> QualityPopUp;
  Ref<Text> QualityPopUpText;

  /// Shows the stored options.
  void OnEnable() override;
  /// 1 turns cut by holding on, 0 off.
  void CutByHolding(int check);
  /// 0 low, 1 high.
  void GraphicsQuality(int quality);

 private:
  void ShowOptions();
};

}  // namespace kf
