#pragma once
// What every scene of the game carries besides its own content: the music holder, the scene's
// sound object (tagged "audio": what the mute buttons hide), the back key and, in 3D scenes, the
// player's graphics quality.
#include <string>

#include "engine/scene/World.h"

namespace kf {

struct SceneBasicsValues {
  float musicVolume = 0.5f;   // until a scene's controller sets its own
  float clickVolume = 0.6f;
};

/// The background music holder; the first one built survives, and later ones remove themselves.
void AddMusicHolder(World& world, const SceneBasicsValues& values = {});
/// The scene's sound object, with the buttons' click; returns it.
GameObject* AddSoundObject(World& world, const SceneBasicsValues& values = {});
/// The back key loads `sceneOrQuit` (a scene's name, or "Quit").
void AddBackKey(World& world, const std::string& sceneOrQuit);
/// Applies the graphics quality when the scene starts.
void AddGraphicsQuality(World& world);

}  // namespace kf
