#pragma once
// The profile panel's statistics, refreshed each time the panel is shown: kites cut, managers
// hired, factories bought and the coin balance (abbreviated: "1.5k").
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class ProfileUpdater : public Component {
 public:
  Ref<Text> UnlockedManagersTxt;
  Ref<Text> UnlockedFactoriesTxt;
  Ref<Text> TotalKiteCutTxt;
  Ref<Text> NetWorthTxt;

  void OnEnable() override;
};

}  // namespace kf
