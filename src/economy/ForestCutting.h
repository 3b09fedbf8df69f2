#pragma once
// The forest: bought once for 5000 coins at its buy zone, then felled tree by tree by a woodcutter
// for 30 coins and a log each; the logs lie in a pile beside the forest (at most 20 are shown),
// from which the log truck takes its loads (60 coins each). When all twenty trees are down the
// forest waits to be regrown: by hand from the factories panel for 500 coins, or by itself for
// 1000 coins once the kite factory's manager is hired.
//
// Its object carries the buy zone and is named after it, so a script can stand the player in it.
// The stored log counter (`LogsGenrated`) is one ahead of the pile below the cap; a scene start or
// a regrow shows the pile the counter stands for and adds no log.
#include <string>
#include <vector>

#include "economy/IndicationView.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"

namespace kf {

class ForestCutting : public Component {
 public:
  static constexpr int kTreeCount = 20;
  static constexpr int kMaxLogs = 20;
  static constexpr int kPrice = 5000;
  static constexpr int kRegrowCost = 500;
  static constexpr int kManagedRegrowCost = 1000;
  static constexpr int kLoadCoins = 60;
  /// While the forest waits for the hired manager's regrow, it tries again this often.
  static constexpr float kRegrowRetrySeconds = 1.0f;

  /// The forest of the running scene; set when it starts.
  static InstanceRef<ForestCutting> instance;

  /// Builds the woodcutter; one copy is made once the forest is owned.
  Template employeeTemplate;

 private:
  Ref<GameObject> employee;

 public:
  /// The trees in felling order, each with a ForestTree.
  std::vector<Ref<GameObject>> treeLocations;
  /// Index of the next tree to fell (follows the profile's TotalCutTreesInForest).
  int currentTreeIndex = 0;
  /// The log pile, one object per log, shown in list order.
  std::vector<Ref<GameObject>> DisplayLog;
  /// Shown only while the forest is owned / only while it is not.
  std::vector<Ref<GameObject>> UnlockObjects;
  std::vector<Ref<GameObject>> LockObjects;
  /// Shown while all trees are down, waiting to be regrown.
  std::vector<Ref<GameObject>> ReGrowTreeIndicators;
  /// Where the woodcutter is made, and which way it looks.
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  } EmployeeStartLocation;
  /// Logs lying in the pile, 0 to 20.
  int AvailableLogs = 0;

 private:
  int Cost = kPrice;
  int regrowCost = kRegrowCost;

 public:
  /// The zone's sign: its price, its title ("Forest"), the sign itself and its fill ring.
  Ref<Text> CostTxt;
  Ref<Text> TitleTxt;
  Ref<GameObject> Canvas;
  /// Shown when the coins do not reach the price; hidden when the player leaves the zone.
  Ref<GameObject> NotEnoughCoins;
  /// Hidden whenever the player leaves the zone.
  Ref<GameObject> UnlockKiteFactoryMessage;
  /// The regrow price, on the regrow sign among the indicators.
  Ref<Text> RegrowCostTxt;
  /// The camera that shows the forest for the indication view.
  Ref<GameObject> IndicationCam;
  Ref<Image> image;

  void Start() override;
  /// While waiting for the hired manager's regrow: tries again every second.
  void Update() override;

  /// The next tree to fell, or nullptr when every tree is down.
  GameObject* GetTree();
  /// After a tree: a log onto the pile (below the cap), the regrow check, the pile shown.
  void UpdateLogs();
  /// The log truck takes `quantity` logs (only when the pile holds them) for 60 coins.
  void SellLogs(int quantity);
  /// The regrow button: all twenty trees stand again for the regrow price; a shortfall shows the
  /// gameplay manager's not-enough-coins message.
  void ReGrowTree();
  /// `amount` in the abbreviated number format.
  static std::string CostShow(int amount);
  /// Shows the forest for three seconds, then the factories panel again.
  void IndicationCamOn();

  bool owned() const;
  /// Owned with every tree down.
  bool waitingToRegrow() const;
  int price() const { return Cost; }
  int regrowPrice() const { return regrowCost; }
  GameObject* woodcutter() const { return employee.get(); }

 private:
  void BuyingAttempt();
  /// The state the profile says: the sign or the woodcutter, the trees, the pile.
  void RefreshOwnedState();
  void CreateEmployee();
  /// Adds one log to the pile, unless it is full.
  void AddLog();
  /// All trees down: the manager regrows when the coins allow, otherwise the indicators show.
  void CheckRegrow();
  void Regrow();
  void ShowPile();
  void DisableRegrowButton();

  IndicationView indication_{*this};
  double nextRegrowTry_ = 0.0;
};

}  // namespace kf
