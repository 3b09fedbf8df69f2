#pragma once
// The forest of the gameplay scene: its buy zone and sign before the gate, the twenty trees, the
// log pile, the woodcutter's template, the regrow indicators and the indication camera, wired to
// the ForestCutting that carries the zone.
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "scenes/EconomyValues.h"

namespace kf {

class ForestCutting;

ForestCutting* BuildForest(World& world, Canvas& signs, const ForestValues& values);

/// The woodcutter as the forest makes him: the art kit's woodcutter with his walking and felling
/// animations, his axe's collider on a body that code moves, and his EmployeeMovement.
GameObject* BuildWoodcutter(World& world, const ForestValues& values);

}  // namespace kf
