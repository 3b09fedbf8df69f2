// Saves the profile as fast as it can, changing it every time, until killed. Prints "saved" once
// its first save is on disk, so tests know when killing it can hit a save, however slow the build.
#include <cstdio>
#include <string>

#include "core/PlayerDataManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/storage/Storage.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_burst DATA_DIR\n");
    return 2;
  }
  kf::Log::SetEcho(false);
  kf::Engine engine;
  kf::Storage::SetDataDir(argv[1]);
  kf::PlayerData& record = kf::PlayerDataManager::Record();
  for (int i = 0;; ++i) {
    record.Score = i;
    record.PlayerName = std::string(static_cast<size_t>(i % 97), 'x');
    kf::PlayerDataManager::SaveData();
    if (i == 0) {  // the test starts its clock once a save is on disk
      std::fprintf(stdout, "saved\n");
      std::fflush(stdout);
    }
  }
}
