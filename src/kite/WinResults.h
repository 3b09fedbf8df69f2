#pragma once
// The match result panel: the player's avatar and name, and who won (cuts against the opponent's
// score), with a rematch and a way back to the menu.
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"
#include "kite/SPGameManager.h"

namespace kf {

class WinResults : public Component {
 public:
  Ref<Image> playerImg;
  Ref<GameObject> PlayerWinImg;
  Ref<GameObject> OpponenWinImg;
  Ref<GameObject> MatchTieText;
  Ref<Text> PlayerName;
  Ref<SPGameManager> manager;

  void Start() override;
  /// Plays the scene again.
  void ReMatch();
  /// Back through the first scene, which leads to the menu.
  void MainMenu();

 private:
  void ShowAvatar();
  void ShowOutcome();
};

}  // namespace kf
