#pragma once
// The splash screen: runs the clock again, clears the per-run reward flags and opens the menu
// after 6 seconds.
#include "engine/scene/Component.h"

namespace kf {

class SplashManager : public Component {
 public:
  void Start() override;
};

}  // namespace kf
