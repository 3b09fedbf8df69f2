#pragma once
// What the game asks of a game-services client: signing the local player in, reporting scores and
// achievement progress, and showing the client's leaderboard and achievement screens. Outcomes
// come back through callbacks on the main thread.
#include <functional>
#include <string>

namespace kf {

class GameServicesClient {
 public:
  using Outcome = std::function<void(bool succeeded)>;

  virtual ~GameServicesClient() = default;

  /// Signs the local player in without asking them anything.
  virtual void SignInSilently(Outcome done) = 0;
  /// Whether the client logs each request and its outcome.
  virtual void SetDebugLog(bool on) = 0;
  /// Whether the local player is signed in now.
  virtual bool IsAuthenticated() const = 0;
  /// Signs the local player in (an already signed-in player succeeds at once).
  virtual void Authenticate(Outcome done) = 0;
  /// Reports a score on a leaderboard.
  virtual void ReportScore(long long score, const std::string& leaderboardId, Outcome done) = 0;
  /// Reports how far the player is towards an achievement, 0 to 100 per cent (100 unlocks it).
  virtual void ReportProgress(const std::string& achievementId, double percent, Outcome done) = 0;
  /// The client's own screens, over whatever the game shows.
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
};

}  // namespace kf
