#pragma once
// The scene table: names and build indexes the game relies on.

namespace kf {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMenuScene = "Menu";
inline constexpr const char* kGamePlayScene = "GamePlay";
inline constexpr const char* kGalleryScene = "Gallery";
/// The intro cut scene, which opens build index 1 when it ends.
inline constexpr const char* kIntroScene = "Intro";

inline constexpr int kSplashBuildIndex = 0;
/// Build index 1 is the scene that follows the intro cut scene.
inline constexpr int kMenuBuildIndex = 1;
inline constexpr int kGamePlayBuildIndex = 2;
inline constexpr int kIntroBuildIndex = 3;
inline constexpr int kGalleryBuildIndex = 90;

}  // namespace kf
