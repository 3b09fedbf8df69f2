#pragma once
// The game's side of game services: signs the player in, reports the coin balance to the coin
// leaderboard, opens the client's leaderboard and achievement screens, and unlocks the ten
// achievements as the player's progress reaches their milestones. One GameServices lives for the
// whole game; copies in later scenes remove themselves (and still ask the player to sign in).
//
// Every call to the client is skipped while the player is signed out, without a message. The
// device keeps its own flag per achievement in the settings store ("UnlockedAchievement<i>"),
// written even while signed out, so an achievement reached then is never reported later.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "services/GameServicesCatalogue.h"
#include "services/GameServicesClient.h"

namespace kf {

class GameServices : public Component {
 public:
  /// Reads as the current engine's client once the first start-up has set it, empty before.
  class CurrentPlatform {
   public:
    GameServicesClient* get() const;
    explicit operator bool() const { return get() != nullptr; }
    GameServicesClient* operator->() const { return get(); }
    CurrentPlatform& operator=(GameServicesClient* client);
  };

  /// The surviving component.
  static InstanceRef<GameServices> Instance;
  /// The coin leaderboard the balance is reported on.
  std::string leaderboardID = CoinLeaderboard().id;
  /// The game-services client, set once by the first start-up.
  static CurrentPlatform platform;

  /// The settings-store flag of achievement `number`: 1 once this device has unlocked it.
  static std::string FlagKey(int number);

  void Start() override;
  /// Unlocks the lowest-numbered achievement whose milestone the profile sits on exactly and that
  /// this device has not unlocked yet; at most one a call.
  void CheckForUnlock();
  /// Reports the achievement as complete, when signed in.
  void UnlockAchievement(const std::string& achievementID);
  /// Reports the coin balance on the leaderboard, when signed in.
  void AddScoreToLeaderboard();
  /// The client's screens, when signed in.
  void ShowLeaderboard();
  void ShowAchievements();

 private:
  static bool SignedIn();
};

}  // namespace kf
