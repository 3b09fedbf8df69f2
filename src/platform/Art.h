#pragma once
// The game reaches the procedural art kit (meshes, textures, templates) through this header.
#include "render/ArtKit.h"
