/*
 * Adds the scene-wide settings objects, then ties the cut button to the line through CutByHolding.
 */
#include "scenes/GamePlaySettings.h"

#include "core/SceneNames.h"
#include "scenes/SceneBasics.h"
#include "settings/CutByHolding.h"

namespace kf {

void AddGamePlaySettings(World& world, Button* cutButton, PlayerRope* line) {
  AddMusicHolder(world);
  AddSoundObject(world);
  AddBackKey(world, kMenuScene);
  AddGraphicsQuality(world);
  // A null here drops only the repeat; the calls above are done.
  if (!cutButton || !line) return;
  auto* repeat = cutButton->gameObject().AddComponent<CutByHolding>();
  repeat->button = cutButton;
  repeat->line = line;
}

}  // namespace kf
