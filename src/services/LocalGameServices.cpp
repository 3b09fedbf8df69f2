/*
 * Serves sign-in, score and progress requests out of a persistent key-value store, with a
 * signed-in flag as the gate. A report passes Admit and then a check against the catalogue, and
 * its outcome goes to the callback before the call returns. Scores are read from JSON text,
 * changed and written back whole, while progress is one integer per achievement. At most one
 * screen is up at a time, held in screen_, and signing out closes it.
 */
#include "services/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "services/GameServicesCatalogue.h"
#include "services/GameServicesScreens.h"

namespace kf {
namespace {
const char* const kPlayerKey = "GameServices.LocalPlayer";
std::string BoardKey(const std::string& id) { return "GameServices.Leaderboard." + id; }
std::string AchievementKey(const std::string& id) { return "GameServices.Achievement." + id; }

/// The machine's account name, which the local player goes by.
std::string AccountName() {
  // A variable that is set but empty is passed over like a missing one.
  for (const char* variable : {"USER", "LOGNAME", "USERNAME"})
    if (const char* name = std::getenv(variable); name && *name) return name;
  return "Player";
}

// Callers may pass an empty callback; calling an empty std::function would throw.
void Tell(const GameServicesClient::Outcome& done, bool succeeded) {
  if (done) done(succeeded);
}

/// Best first (equal scores in the order they came), no more than a board keeps.
void KeepBest(std::vector<LeaderboardScore>& scores) {
  std::stable_sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  if (scores.size() > LocalGameServices::kKeptScores) scores.resize(LocalGameServices::kKeptScores);
}

// The field names and integer values written here are what Scores checks for on reading; changing
// one side alone makes stored entries malformed.
nlohmann::json ScoresJson(const std::vector<LeaderboardScore>& scores) {
  nlohmann::json list = nlohmann::json::array();
  for (const LeaderboardScore& s : scores) list.push_back({{"score", s.score}, {"ticks", s.reportedTicks}});
  return list;
}
}  // namespace

LocalGameServices& LocalGameServices::Instance() { return Engine::CurrentService<LocalGameServices>(); }

// Lifting the refusal does not sign the player in again; that takes a new sign-in request.
void LocalGameServices::RefuseSignIn(bool refused) {
  refused_ = refused;
  if (refused && signedIn_) {
    signedIn_ = false;
    CloseScreen();
    Debug("the local player signed out");
  }
}

// Until a first sign-in has stored a name, the account name is used without being saved.
std::string LocalGameServices::playerName() const { return SettingsStore::GetString(kPlayerKey, AccountName()); }

bool LocalGameServices::SignIn() {
  if (refused_) {
    Debug("sign-in refused");
    return false;
  }
  if (!signedIn_) {
    // The first sign-in on this machine names the local player for good.
    if (!SettingsStore::HasKey(kPlayerKey)) SettingsStore::SetString(kPlayerKey, AccountName());
    signedIn_ = true;
    Debug("the local player signed in");
  }
  return true;
}

void LocalGameServices::SignInSilently(Outcome done) { Tell(done, SignIn()); }
void LocalGameServices::Authenticate(Outcome done) { Tell(done, SignIn()); }

bool LocalGameServices::Admit(const char* request) const {
  if (!signedIn_) Debug(Str(request, " refused: nobody is signed in"));
  return signedIn_;
}

void LocalGameServices::Debug(const std::string& line) const {
  if (debugLog_) Log::Info("game services: " + line);
}

// Text that does not parse gives a discarded value instead of an exception, and that fails the
// array test like any other wrong type. The list is sorted and cut again after reading, so stored
// text in the wrong order or with too many entries still gives the best scores first.
std::vector<LeaderboardScore> LocalGameServices::Scores(const std::string& leaderboardId) const {
  std::vector<LeaderboardScore> scores;
  const std::string text = SettingsStore::GetString(BoardKey(leaderboardId));
  if (text.empty()) return scores;
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) {
    Log::Warning(Str("game services: the scores kept for ", leaderboardId, " cannot be read; the board starts empty"));
    return scores;
  }
  for (const nlohmann::json& entry : list) {
    // The contains test comes before each operator[], which must not be given a missing key on a
    // const object. A score of 12.5 is not an integer and is left out.
    const bool wellFormed = entry.is_object() && entry.contains("score") && entry["score"].is_number_integer() &&
                            entry.contains("ticks") && entry["ticks"].is_number_integer();
    if (!wellFormed) {
      Log::Warning(Str("game services: a score kept for ", leaderboardId, " is malformed and left out"));
      continue;
    }
    scores.push_back({entry["score"].get<long long>(), entry["ticks"].get<int64_t>()});
  }
  KeepBest(scores);
  return scores;
}

void LocalGameServices::ReportScore(long long score, const std::string& leaderboardId, Outcome done) {
  if (!Admit("a score report")) return Tell(done, false);
  if (leaderboardId != CoinLeaderboard().id) {
    Log::Warning(Str("game services: no leaderboard ", leaderboardId, "; the score ", score, " is not kept"));
    return Tell(done, false);
  }
  std::vector<LeaderboardScore> scores = Scores(leaderboardId);
  // A value already on the board keeps its first date and the store is left alone, yet the report
  // succeeds.
  const bool known = std::any_of(scores.begin(), scores.end(), [score](const auto& s) { return s.score == score; });
  if (!known) {
    // On a full board a score below the tenth is appended, sorted last and cut off again; the
    // report still succeeds.
    scores.push_back({score, Device::NowTicks()});
    KeepBest(scores);
    SettingsStore::SetString(BoardKey(leaderboardId), ScoresJson(scores).dump());
  }
  Debug(Str("score ", score, " reported on ", leaderboardId));
  Tell(done, true);
}

int LocalGameServices::Progress(const std::string& achievementId) const {
  return std::clamp(SettingsStore::GetInt(AchievementKey(achievementId)), 0, 100);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent, Outcome done) {
  if (!Admit("an achievement report")) return Tell(done, false);
  // NaN has to be refused here, since clamp would let it through and converting it to int is
  // undefined. Fractions are then rounded down, so 99.9 is kept as 99 and does not unlock.
  if (!FindAchievement(achievementId) || !std::isfinite(percent)) {
    Log::Warning(Str("game services: no achievement ", achievementId, " takes progress ", percent));
    return Tell(done, false);
  }
  // Progress never goes back: a lower report leaves what was reached.
  const int reached = static_cast<int>(std::floor(std::clamp(percent, 0.0, 100.0)));
  if (reached > Progress(achievementId)) SettingsStore::SetInt(AchievementKey(achievementId), reached);
  Debug(Str("achievement ", achievementId, " at ", reached, " per cent"));
  Tell(done, true);
}

bool LocalGameServices::ScreenUp() const { return screen_ && screen_->activeSelf(); }

void LocalGameServices::CloseScreen() {
  if (!screen_) return;
  // Hidden at once, so a screen opened in the same frame does not meet it.
  screen_->SetActive(false);
  screen_->world().Destroy(screen_.get());
  screen_.reset();
}

void LocalGameServices::ShowLeaderboardUI() {
  World* world = World::Current();
  // Admit is asked first, so a signed-out request reaches the debug log even when there is no
  // current world.
  if (!Admit("the leaderboard screen") || !world || ScreenUp()) return;
  screen_ = BuildLeaderboardScreen(*world, CoinLeaderboard().title, playerName(), Scores(CoinLeaderboard().id),
                                   [this] { CloseScreen(); });
}

void LocalGameServices::ShowAchievementsUI() {
  World* world = World::Current();
  if (!Admit("the achievements screen") || !world || ScreenUp()) return;
  std::vector<AchievementLine> lines;
  for (const AchievementInfo& achievement : Achievements())
    lines.push_back({achievement.name, achievement.description, Progress(achievement.id) >= 100});
  screen_ = BuildAchievementsScreen(*world, playerName(), lines, [this] { CloseScreen(); });
}

}  // namespace kf
