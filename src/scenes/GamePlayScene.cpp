#include "scenes/GamePlayScene.h"

#include "core/SceneNames.h"
#include "engine/scene/Time.h"
#include "render/Palette.h"
#include "scenes/Backdrop.h"
#include "scenes/UiBuilder.h"

namespace kf {

void BuildGamePlayScene(World& world) {
  Time::setTimeScale(1.0f);
  BackdropValues backdrop;
  backdrop.cameraPosition = {0.0f, 2.5f, -6.0f};
  backdrop.cameraTarget = {0.0f, 6.0f, 20.0f};
  backdrop.kiteFaceOffset = 11;
  BuildVillageBackdrop(world, backdrop);
  Canvas* canvas = ui::MakeCanvas(world, "GamePlayCanvas");
  Panel* hud = ui::MakeFullPanel(*canvas, "Hud", glm::vec4(0.0f));
  hud->raycastTarget = false;
  ui::MakeText(*hud, "FieldTitle", "The kite field", {0.5f, 0.92f}, {0, 0}, {900, 80}, 56)->color = palette::kUiPanel;
  ui::MakeButton(*hud, "MenuPress", "Menu", {1.0f, 0.0f}, {-24, 24}, {220, 100},
                 [&world] { world.LoadScene(kMenuScene); });
}

}  // namespace kf
