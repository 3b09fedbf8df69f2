#pragma once
// Grants coins outside the gameplay scene and keeps a coin label up to date.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/ui/UI.h"

namespace kf {

class SetScore : public Component {
 public:
  /// The component that started last.
  static InstanceRef<SetScore> instance;
  /// The label that shows the coin balance.
  Ref<Text> bestScoreLabel;
  /// The balance as last read from the record.
  int TotalScore = 0;

  void Start() override;
  void LateUpdate() override;

  /// The abbreviated balance of the record; the argument is not used.
  std::string ScoreShow(int Score);
  void UpdateCoins();
  /// Adds any amount (negative too; the balance saturates at the 32-bit limits), saves and
  /// refreshes the label.
  void GiveCoins(int coins);
  /// The coins reward of a completed advertisement: +500, plain digits until the next refresh,
  /// then tells the listeners (the menu goes back to its main panel).
  void AddCoins();

  /// Called after AddCoins; the wallet knows nothing of who listens.
  std::vector<std::function<void()>> coinsAddedListeners;
};

}  // namespace kf
