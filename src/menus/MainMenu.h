#pragma once
// Controller of the menu scene: the first screen, the rate-prompt counter and the return to the
// main page. (The level select, shops, gifts and services join it as they are built.)
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class MainMenu : public Component {
 public:
  static InstanceRef<MainMenu> instance;

  Ref<GameObject> mainMenu;
  Ref<GameObject> loadingScreen;
  Ref<GameObject> shopMenu;
  Ref<GameObject> LevelsMenu;
  Ref<GameObject> RateUsPanel;
  /// The message that no advertisement is available, shown by the advertising.
  Ref<GameObject> NoAdPopUpMessage;

  void Start() override;
  /// Returns the menu to its main page.
  void MainMenuPress();

 private:
  void CountRatePrompt();
};

}  // namespace kf
