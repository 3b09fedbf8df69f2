#pragma once
// What the game-services provider holds for this game: the coin leaderboard and the ten
// achievements, with the identifiers the game reports under and the texts the client's screens
// show. Achievement i of the list is the game's achievement number i.
#include <array>
#include <string>

namespace kf {

struct LeaderboardInfo {
  const char* id;
  const char* title;
};

struct AchievementInfo {
  const char* id;
  const char* name;
  const char* description;
};

constexpr int kAchievementCount = 10;

/// The one leaderboard: the players' coin balances.
const LeaderboardInfo& CoinLeaderboard();
/// The achievements, by the game's number.
const std::array<AchievementInfo, kAchievementCount>& Achievements();
/// The achievement with this identifier, or nullptr.
const AchievementInfo* FindAchievement(const std::string& id);

}  // namespace kf
