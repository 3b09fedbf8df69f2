#pragma once
// What every run does before its first frame: data folder, seed, settings store, scenes.
#include "app/CommandLine.h"
#include "engine/scene/Engine.h"

namespace kf {

/// Takes the data folder (--data-dir, or the platform's) for this process before anything else
/// runs. False, with one line on stderr, when it is a file, cannot be created or another running
/// game holds it: the caller exits with status 2.
bool ClaimDataFolder(const CommandLine& commandLine);

/// Prepares the process and loads the first scene (the splash, or the gallery with --gallery).
void StartGame(Engine& engine, const CommandLine& commandLine);

}  // namespace kf
