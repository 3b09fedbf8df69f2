#include "scenes/SplashScene.h"

#include "ads/AdsManager.h"
#include "core/PlayerDataManager.h"
#include "core/SplashManager.h"
#include "render/Palette.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneBasics.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {
/// Pays the play field's first-time cost (its navigation mesh) while the splash is up rather than
/// at the press of Play. After the first seconds, which a window gives to its renderer.
class PlayFieldWarmUp : public Component {
 public:
  static constexpr float kAfterSeconds = 2.0f;
  void Start() override { StartRoutine(kAfterSeconds, [] { PrepareGamePlayNavigation(); }); }
};

struct SplashSceneValues {
  const char* title = "kitefield";             // the title card's big word
  const char* tagline = "splash.tagline";       // under the title
  glm::vec2 kiteSize{260, 260};                 // the kite picture above the title
};
}  // namespace

void BuildSplashScene(World& world) {
  const SplashSceneValues values;
  // Created first so its start-up runs before every other reader of the record.
  world.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>();
  AdsManager::Create(world);
  world.CreateObject("SplashManager")->AddComponent<SplashManager>();
  world.CreateObject("PlayFieldWarmUp")->AddComponent<PlayFieldWarmUp>();
  AddMusicHolder(world);
  AddBackKey(world, "Quit");

  Canvas* canvas = ui::MakeCanvas(world, "SplashCanvas");
  Panel* background = ui::MakeFullPanel(*canvas, "Background", palette::kSkyTop);
  ui::MakeImage(*background, "SplashKite", "kite0", {0.5f, 0.5f}, {0, -110}, values.kiteSize);
  Text* title = ui::MakeText(*background, "Title", values.title, {0.5f, 0.5f}, {0, 90}, {900, 120}, 110);
  title->color = palette::Hex(0xffffff);
  title->bold = true;
  Text* tagline = ui::MakeText(*background, "Tagline", Localization::Text(values.tagline), {0.5f, 0.5f}, {0, 175}, {900, 50}, 36);
  tagline->color = palette::kUiPanel;
}

}  // namespace kf
