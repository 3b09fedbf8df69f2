#pragma once
// The low-poly meshes of the village and the farm, built in code. Every model stands on y = 0,
// faces +z, and is coloured per vertex (its material stays white unless a part is tinted).
#include <string>
#include <utility>
#include <vector>

#include "engine/graphics/Graphics.h"

namespace kf::models {

/// Every mesh of the kit, by name: primitives ("box", "cylinder", "cone", "sphere", "capsule",
/// "quad", "plane"), kite parts, buildings, trees, vehicles and props.
std::vector<std::pair<std::string, MeshPtr>> BuildAll();

/// A mesh drawn another way far from the camera: beyond `distance` metres as the mesh `far`, or
/// not at all when `far` is empty.
struct FarDetailOf {
  std::string mesh, far;
  float distance;
};
std::vector<FarDetailOf> FarDetails();

}  // namespace kf::models
