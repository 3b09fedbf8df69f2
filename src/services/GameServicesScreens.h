#pragma once
// The local game-services client's two screens, each a canvas of its own over whatever scene is
// up: the leaderboard (the player's kept scores, best first) and the achievements (each with its
// name, what it asks and whether it is unlocked). Both close with their button.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "services/LocalGameServices.h"

namespace kf {

struct AchievementLine {
  std::string name;
  std::string description;
  bool unlocked = false;
};

/// "LeaderboardScreen": rows "LeaderboardRow[i]" with "Rank", "Player", "Score" and "Date", and
/// the button "CloseLeaderboard".
GameObject* BuildLeaderboardScreen(World& world, const std::string& title, const std::string& player,
                                   const std::vector<LeaderboardScore>& scores, std::function<void()> close);
/// "AchievementsScreen": tiles "AchievementRow[i]" with "Name", "Description" and "State", and
/// the button "CloseAchievements".
GameObject* BuildAchievementsScreen(World& world, const std::string& player, const std::vector<AchievementLine>& lines,
                                    std::function<void()> close);

/// 1500 as "1,500".
std::string GroupedDigits(long long n);
/// Ticks of 100 ns since 0001-01-01 as "14 Mar 2025".
std::string DayOf(int64_t ticks);

}  // namespace kf
