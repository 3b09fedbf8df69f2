#pragma once
// The game-services client of this machine. Its one local player signs in on request, unless
// sign-in is refused (scripts refuse it to play the game signed out). The scores reported to the
// coin leaderboard and the achievements' progress are kept in the settings store, so they outlast
// the run; its two screens are drawn over whatever scene is up and closed with their button.
// Each engine has its own client.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "services/GameServicesClient.h"

namespace kf {

/// One score kept on a leaderboard.
struct LeaderboardScore {
  long long score = 0;
  /// When it was first reported: the device's local time in ticks of 100 ns.
  int64_t reportedTicks = 0;
};

class LocalGameServices : public GameServicesClient {
 public:
  /// Scores a leaderboard keeps, the best first; a score reported again is kept once.
  static constexpr size_t kKeptScores = 10;

  /// The current engine's client, created on first use.
  static LocalGameServices& Instance();

  /// While refused, sign-in fails and a signed-in player is signed out at once.
  void RefuseSignIn(bool refused);
  /// The local player's name as the screens show it.
  std::string playerName() const;
  /// The scores kept on a leaderboard, the best first.
  std::vector<LeaderboardScore> Scores(const std::string& leaderboardId) const;
  /// The progress kept for an achievement, whole per cent from 0 to 100.
  int Progress(const std::string& achievementId) const;

  void SignInSilently(Outcome done) override;
  void SetDebugLog(bool on) override { debugLog_ = on; }
  bool IsAuthenticated() const override { return signedIn_; }
  void Authenticate(Outcome done) override;
  void ReportScore(long long score, const std::string& leaderboardId, Outcome done) override;
  void ReportProgress(const std::string& achievementId, double percent, Outcome done) override;
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;

 private:
  bool SignIn();
  /// False (with a line) when a request comes from a signed-out player.
  bool Admit(const char* request) const;
  void Debug(const std::string& line) const;
  /// Whether a screen of the client is up now.
  bool ScreenUp() const;
  void CloseScreen();

  bool signedIn_ = false;
  bool refused_ = false;
  bool debugLog_ = false;
  Ref<GameObject> screen_;
};

}  // namespace kf
