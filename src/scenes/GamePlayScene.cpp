#include "scenes/GamePlayScene.h"

#include "core/SceneNames.h"
#include "platform/Time.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf {

void BuildGamePlayScene(World& world) {
  Time::setTimeScale(1.0f);
  Canvas* canvas = ui::MakeCanvas(world, "GamePlayCanvas");
  Panel* hud = ui::MakeFullPanel(*canvas, "Hud", palette::kGrass);
  ui::MakeText(*hud, "FieldTitle", "The kite field", {0.5f, 0.3f}, {0, 0}, {900, 100}, 72);
  ui::MakeButton(*hud, "MenuPress", "Menu", {1.0f, 0.0f}, {-24, 24}, {220, 100},
                 [&world] { world.LoadScene(kMenuScene); });
}

}  // namespace kf
