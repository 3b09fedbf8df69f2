#include "app/Startup.h"

#include <cstdio>

#include "ads/LocalAds.h"
#include "core/SceneNames.h"
#include "engine/scene/Log.h"
#include "engine/audio/Synth.h"
#include "engine/scene/Random.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {
/// Folds the settings store's write-ahead log at scene loads, where a rare stall is not seen, and
/// closes the store when the engine ends, so a clean exit leaves no -wal or -shm file behind.
class SettingsCheckpoint : public EngineSystem {
 public:
  explicit SettingsCheckpoint(World&) {}
  ~SettingsCheckpoint() override { SettingsStore::Close(); }
  void AfterSceneLoad() override { SettingsStore::Checkpoint(); }
};
}  // namespace

bool ClaimDataFolder(const CommandLine& commandLine) {
  std::string error;
  if (Storage::ClaimDataDir(commandLine.dataDir, error)) return true;
  std::fprintf(stderr, "kitefield: %s\n", error.c_str());
  return false;
}

namespace {
/// The local advertising networks: the settings store's values, the command line's over them.
void ConfigureAdNetworks(Engine& engine, const CommandLine& commandLine) {
  AdStandInSettings settings = AdStandInSettings::FromSettingsStore();
  if (commandLine.adLatency) settings.loadLatency = *commandLine.adLatency;
  if (commandLine.adFillRate) settings.fillRate = *commandLine.adFillRate;
  if (commandLine.adOpenFailureRate) settings.openFailureRate = *commandLine.adOpenFailureRate;
  // In a window the viewer closes an advertisement; headless, one no script decides plays to its end.
  settings.viewerCloses = !commandLine.headless;
  LocalAds& ads = engine.Service<LocalAds>();
  ads.Configure(settings);
  if (commandLine.seed) ads.Seed(*commandLine.seed);
}
}  // namespace

void StartGame(Engine& engine, const CommandLine& commandLine) {
  if (!commandLine.dataDir.empty()) Storage::SetDataDir(commandLine.dataDir);
  if (commandLine.seed) Random::Seed(*commandLine.seed);
  SettingsStore::Open(Storage::PathFor("settings.db"));
  ConfigureAdNetworks(engine, commandLine);
  Synth::Preload();  // every sound of the game, synthesised once (a few ms)
  World& world = engine.world();
  world.System<SettingsCheckpoint>();
  RegisterGameScenes(world);
  world.LoadSceneNow(commandLine.gallery ? kGalleryScene : kSplashScene);
}

}  // namespace kf
