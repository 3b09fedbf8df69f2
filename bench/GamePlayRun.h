#pragma once
// The gameplay scene as a player meets it, for the benchmarks of a whole gameplay frame: a fresh
// profile with the tutorial done goes from the splash through the menu into free play, walks to
// the first opponent's post, launches the kite, lets out line and engages that opponent's kite,
// then fights it (seven presses of the cut button), swoops and lets out again. The same script
// drives the simulation benchmark (headless) and the drawn one. Every further frame runs the
// script's next frame, so the timed frames are flying and fighting frames.
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "app/ScriptRunner.h"
#include "core/SceneNames.h"
#include "engine/audio/Audio.h"
#include "engine/os/Device.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "kite/SPGameManager.h"
#include "opponents/OpponentController.h"
#include "scenes/GamePlayValues.h"
#include "scenes/GroundOpponentBuilder.h"
#include "scenes/Scenes.h"
#include "ChildProcess.h"

namespace kf::bench {

/// Up to the fight: the kite is in the air at the first opponent's post, its line on the
/// opponent's kite's line.
inline const char* kGamePlayToTheFight =
    "set profile Login 1\n"
    "wait 6.1\n"
    "set profile TutotialCompleted 1\n"
    "press PlayFreeModeGame\n"
    "wait 1\n"
    "teleport Opponent1\n"
    "axis Vertical 1 1.5\n"
    "press StartFlyingPress\n"
    "wait 2.5\n"
    "hold Dheel 1\n"
    "engage Opponent1\n";

/// What the timed frames play: the fight (a press every 0.3 s), then flying on with swoops and
/// line let out and pulled in, about 20 s in all.
inline const char* kGamePlayFightAndFly =
    "wait 0.5\n"
    "press PeachButton\nwait 0.3\npress PeachButton\nwait 0.3\npress PeachButton\nwait 0.3\n"
    "press PeachButton\nwait 0.3\npress PeachButton\nwait 0.3\npress PeachButton\nwait 0.3\n"
    "press PeachButton\nwait 2\n"
    "hold MoveCheck 0.4\nwait 2\nhold Dheel 1.5\nwait 2\nhold MoveCheck 0.3\nwait 2\nhold Kheench 1\nwait 6\n";

class GamePlayRun {
 public:
  /// `opponentsPerPost` ground opponents stand at each of the scene's posts (the scene's own one
  /// and the rest on a ring around it); `night` switches to the night sky with the street lamps lit.
  GamePlayRun(int opponentsPerPost, bool night) {
    Log::SetEcho(false);
    Audio::SetHeadless(true);
    Device::SetHeadless(true);
    Storage::SetDataDir(data_.path());
    SettingsStore::Open(Storage::PathFor("settings.db"));
    Random::Seed(1);
    RegisterGameScenes(engine_.world());
    engine_.world().LoadSceneNow(kSplashScene);
    std::string script = std::string(kGamePlayToTheFight) + kGamePlayFightAndFly;
    if (!script_.LoadText(script, "gameplay run")) return;
    // Up to the scene's first frame, then the crowd and the night, then on to the fight.
    while (script_.status() == ScriptStatus::Running && engine_.world().activeSceneName() != kGamePlayScene)
      Frame();
    Frame();  // the scene's components have started: the manager has set up its day
    AddOpponents(opponentsPerPost - 1);
    if (night)
      if (auto* manager = engine_.world().FindObjectOfType<SPGameManager>()) manager->DayNightPress();
    while (script_.status() == ScriptStatus::Running && !Fighting()) Frame();
    ok_ = Fighting();
    if (!ok_) why_ = script_.message().empty() ? "the fight did not start" : script_.message();
  }
  ~GamePlayRun() { SettingsStore::Close(); }
  GamePlayRun(const GamePlayRun&) = delete;
  GamePlayRun& operator=(const GamePlayRun&) = delete;

  /// One frame as the window runs it, without drawing: the script's commands due, then the engine.
  void Frame() {
    if (script_.status() == ScriptStatus::Running) script_.Step(engine_);
    engine_.AdvanceFrame(Engine::kHeadlessFrame);
  }
  Engine& engine() { return engine_; }
  World& world() { return engine_.world(); }
  /// False (and why()) when the scene never reached the fight.
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  int opponents() { return static_cast<int>(world().FindObjectsOfType<OpponentController>(true).size()); }

 private:
  bool Fighting() { return world().Find("PeachButton") != nullptr; }  // the cut button shows in a fight

  // Each post gets `extra` more opponents on a ring 12 m around it, facing as the post does.
  void AddOpponents(int extra) {
    const GamePlaySceneValues scene;
    const GroundOpponentValues values;
    int number = static_cast<int>(scene.opponentPosts.size());
    for (const Post& post : scene.opponentPosts)
      for (int i = 0; i < extra; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(extra);
        const glm::vec3 at = post.position + 12.0f * glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
        const float facing = glm::radians(post.facing);
        BuildGroundOpponent(world(), ++number, values, at, {std::sin(facing), 0.0f, std::cos(facing)});
      }
  }

  FreshFolder data_;
  Engine engine_;
  ScriptRunner script_;
  bool ok_ = false;
  std::string why_;
};

}  // namespace kf::bench
