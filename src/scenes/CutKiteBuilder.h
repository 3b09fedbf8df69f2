#pragma once
// The falling kite a cut leaves: a root that exists only to be removed as a whole, and under it the
// body with the kite's picture, a rigid body that drifts with gravity off, a solid box, the tumble
// of the fall, a sound source and DestroyCutKite. The values that decide how it falls are in
// CutKiteValues.
#include <glm/glm.hpp>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"

namespace kf {

/// How a cut kite falls. Opponent kites fly 8 to 40 high, mostly 18 to 30: drifting 7 seconds at
/// 2 a second brings a kite from 25 down to about 11, over the roofs, before gravity takes it, and
/// it lands about 1.5 seconds later; a kite cut low lands during its drift. The body has no drag,
/// so the drift keeps its pace to the end.
struct CutKiteValues {
  /// The drift while the kite tumbles, units a second: down, and a little with the wind.
  glm::vec3 driftVelocity{0.5f, -2.0f, 0.3f};
  /// The body's box, in the kite's frame: the kite's face is about 1.2 across.
  glm::vec3 boxSize{1.2f, 1.4f, 0.3f};
  /// The tumble: degrees either way about the kite's nose, and its period, seconds.
  float tumbleDegrees = 35.0f;
  float tumbleSeconds = 1.6f;
  /// How loud the landing is, 0 to 1.
  float landingVolume = 0.8f;
};

/// The cut-kite template: the kite it builds belongs to the ground opponent whose kite the player
/// cut, who runs for it when it lands.
Template CutKiteTemplate(const CutKiteValues& values);

/// The body of a cut kite built by the template (the root's first child), or null.
GameObject* CutKiteBody(GameObject& root);
/// The renderer showing the cut kite's picture, which the cut copies the lost kite's face onto.
MeshRenderer* CutKiteFace(GameObject& root);

}  // namespace kf
