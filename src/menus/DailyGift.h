#pragma once
// The gift panel's amounts: what one collection pays.
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class DailyGift : public Component {
 public:
  Ref<Text> GemsText;
  Ref<Text> coinsText;

  /// Each time the panel is shown.
  void OnEnable() override;
};

}  // namespace kf
