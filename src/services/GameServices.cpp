#include "services/GameServices.h"

#include <array>

#include "core/PlayerDataManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "services/LocalGameServices.h"

namespace kf {
namespace {
/// The engine's client once the first start-up has taken it.
struct PlatformSlot {
  GameServicesClient* client = nullptr;
};

/// An achievement's milestone: a profile field holding exactly this value.
struct Milestone {
  int PlayerData::*field;
  int value;
};

/// By achievement number, in the order they are tested.
constexpr std::array<Milestone, kAchievementCount> kMilestones = {{
    {&PlayerData::TotalKiteCut, 3},
    {&PlayerData::TotalKiteCut, 10},
    {&PlayerData::UnlockedLevel, 5},
    {&PlayerData::TwintyMinRewardCollected, 1},
    {&PlayerData::FailedTimes, 10},
    {&PlayerData::UnlockedLevel, 10},
    {&PlayerData::SpinWheelCollected, 3},
    {&PlayerData::TotalKiteCut, 50},
    {&PlayerData::UnlockedLevel, 50},
    {&PlayerData::UnlockedLevel, 100},
}};

void Ignore(bool) {}
}  // namespace

InstanceRef<GameServices> GameServices::Instance;
GameServices::CurrentPlatform GameServices::platform;

GameServicesClient* GameServices::CurrentPlatform::get() const {
  Engine* engine = Engine::Current();
  PlatformSlot* slot = engine ? engine->FindService<PlatformSlot>() : nullptr;
  return slot ? slot->client : nullptr;
}

GameServices::CurrentPlatform& GameServices::CurrentPlatform::operator=(GameServicesClient* client) {
  Engine::CurrentService<PlatformSlot>().client = client;
  return *this;
}

std::string GameServices::FlagKey(int number) { return Str("UnlockedAchievement", number); }

void GameServices::Start() {
  // A copy removes itself at the end of the frame, but still asks the player to sign in below.
  KeepFirstInstance(*this, Instance);
  if (!platform) {
    LocalGameServices& client = LocalGameServices::Instance();
    client.SignInSilently(Ignore);
    client.SetDebugLog(true);
    platform = &client;
  }
  platform->Authenticate([](bool succeeded) { Log::Info(succeeded ? "Logged in successfully" : "Login Failed"); });
}

bool GameServices::SignedIn() { return platform && platform->IsAuthenticated(); }

void GameServices::CheckForUnlock() {
  const PlayerData& record = PlayerDataManager::Record();
  for (int number = 0; number < kAchievementCount; ++number) {
    const Milestone& milestone = kMilestones[number];
    if (record.*milestone.field != milestone.value) continue;
    if (SettingsStore::GetInt(FlagKey(number)) == 1) continue;
    UnlockAchievement(Achievements()[number].id);
    // Written while signed out too: the achievement is then never reported.
    SettingsStore::SetInt(FlagKey(number), 1);
    return;
  }
}

void GameServices::UnlockAchievement(const std::string& achievementID) {
  if (SignedIn()) platform->ReportProgress(achievementID, 100.0, Ignore);
}

void GameServices::AddScoreToLeaderboard() {
  if (SignedIn()) platform->ReportScore(PlayerDataManager::Record().Score, leaderboardID, Ignore);
}

void GameServices::ShowLeaderboard() {
  if (SignedIn()) platform->ShowLeaderboardUI();
}

void GameServices::ShowAchievements() {
  if (SignedIn()) platform->ShowAchievementsUI();
}

}  // namespace kf
