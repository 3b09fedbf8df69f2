#pragma once
// What every run does before its first frame: data folder, seed, settings store, scenes.
#include "app/CommandLine.h"
#include "engine/scene/Engine.h"

namespace kf {

/// Prepares the process and loads the first scene (the splash, or the gallery with --gallery).
void StartGame(Engine& engine, const CommandLine& commandLine);

}  // namespace kf
