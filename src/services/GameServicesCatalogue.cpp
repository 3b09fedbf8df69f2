/*
 * Holds the fixed leaderboard and achievement entries in tables that are built on first use and
 * last until the program ends, so references and pointers to them can be kept.
 */
#include "services/GameServicesCatalogue.h"

namespace kf {

const LeaderboardInfo& CoinLeaderboard() {
  static const LeaderboardInfo board{"kitefield.leaderboard.coins", "Coin balance"};
  return board;
}

const std::array<AchievementInfo, kAchievementCount>& Achievements() {
  // The position is the achievement's number. GameServices pairs it with the milestone at the same
  // position and with the saved flag: number 2 is "Rising Flyer", UnlockedLevel 5 and
  // "UnlockedAchievement2". Reordering the rows would break both pairings.
  static const std::array<AchievementInfo, kAchievementCount> list = {{
      {"kitefield.achievement.first_cuts", "First Cuts", "Cut 3 opponent kites."},
      {"kitefield.achievement.sharp_line", "Sharp Line", "Cut 10 opponent kites."},
      {"kitefield.achievement.rising_flyer", "Rising Flyer", "Complete 5 levels."},
      {"kitefield.achievement.patient_flyer", "Patient Flyer", "Collect the gems for 30 minutes of play."},
      {"kitefield.achievement.never_give_up", "Never Give Up", "Lose 10 games and keep flying."},
      {"kitefield.achievement.sky_climber", "Sky Climber", "Complete 10 levels."},
      {"kitefield.achievement.lucky_spinner", "Lucky Spinner", "Win 3 prizes on the spin wheel."},
      {"kitefield.achievement.kite_fighter", "Kite Fighter", "Cut 50 opponent kites."},
      {"kitefield.achievement.village_champion", "Village Champion", "Complete 50 levels."},
      {"kitefield.achievement.master_of_the_sky", "Master of the Sky", "Complete 100 levels."},
  }};
  return list;
}

// Compares whole ids, case included, and returns null for an unknown one.
const AchievementInfo* FindAchievement(const std::string& id) {
  for (const AchievementInfo& achievement : Achievements())
    if (id == achievement.id) return &achievement;
  return nullptr;
}

}  // namespace kf
