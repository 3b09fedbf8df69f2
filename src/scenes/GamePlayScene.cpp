#include "scenes/GamePlayScene.h"

#include "core/SceneNames.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "render/Palette.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/UiBuilder.h"

namespace kf {

void PrepareGamePlayNavigation() {
  // The very objects the scene builds, in a world of their own for the moment: the mesh's tiles
  // are cached by a hash of their input, so the scene's load copies them.
  Engine scratch;
  BuildGamePlayWorld(scratch.world(), GamePlaySceneValues{});
  Navigation& navigation = scratch.world().System<Navigation>();
  navigation.Rebuild();
  const NavBuildStats& built = navigation.lastBuild();
  Log::Timing(Str("play field navigation prepared: ", built.tilesBuilt, " of ", built.tiles, " tiles built in ",
                built.seconds * 1000.0, " ms"));
}

void BuildGamePlayScene(World& world) {
  Time::setTimeScale(1.0f);
  const GamePlaySceneValues values;
  BuildGamePlayWorld(world, values);
  Canvas* canvas = ui::MakeCanvas(world, "GamePlayCanvas");
  Panel* hud = ui::MakeFullPanel(*canvas, "Hud", glm::vec4(0.0f));
  hud->raycastTarget = false;
  // The field's name on a dark backing, so it reads over the bright lawn at any size.
  Panel* nameplate = ui::MakePanel(*hud, "FieldNameplate", {0.5f, 0.92f}, {0, 0}, {470, 84},
                                   glm::vec4(glm::vec3(palette::kUiText), 0.72f));
  nameplate->raycastTarget = false;
  nameplate->cornerRadius = 42.0f;
  Text* name = ui::MakeText(*nameplate, "FieldTitle", "The kite field", {0.5f, 0.5f}, {0, 0}, {440, 70}, 52);
  name->color = palette::kUiPanel;
  name->bold = true;
  ui::MakeButton(*hud, "MenuPress", "Menu", {1.0f, 0.0f}, {-24, 24}, {220, 100},
                 [&world] { world.LoadScene(kMenuScene); });
}

}  // namespace kf
