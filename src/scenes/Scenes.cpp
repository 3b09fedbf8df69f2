/*
 * Ties each scene's name and build index to the function that builds it; a new scene needs its own
 * entry here, with a name and an index that no other entry uses.
 */
#include "scenes/Scenes.h"

#include "core/SceneNames.h"
#include "scenes/GalleryScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/IntroScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SplashScene.h"

namespace kf {

void RegisterGameScenes(World& world) {
  world.RegisterScene(kSplashScene, kSplashBuildIndex, BuildSplashScene);
  world.RegisterScene(kMenuScene, kMenuBuildIndex, BuildMenuScene);
  world.RegisterScene(kGamePlayScene, kGamePlayBuildIndex, BuildGamePlayScene);
  world.RegisterScene(kIntroScene, kIntroBuildIndex, BuildIntroScene);
  world.RegisterScene(kGalleryScene, kGalleryBuildIndex, BuildGalleryScene);
}

}  // namespace kf
