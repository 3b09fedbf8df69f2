#pragma once
// The player's line-strength bar: a fresh line's strength depends on the thread the player bought.
#include <cstdint>

#include "engine/scene/Component.h"

namespace kf {

class Slider;

class PlayerHealth : public Component {
 public:
  /// The line-strength bar, from 0 to maxHealth.
  Ref<Slider> healthSlider;
  /// The strength of a fresh line.
  int32_t maxHealth = 0;

  void Start() override;
  /// Time scale 1, the bar topped up by a fresh line, flying handed back, and the pause menu.
  void TryAgainPress();

  /// The strength of a fresh line of `thread`: 150, 200, then 250 for every better thread.
  static int32_t StrengthOf(int thread);
  /// The bar's value (0 without a bar).
  float value() const;
  void SetValue(float v);
  /// Back to a fresh line.
  void Refill();
};

}  // namespace kf
