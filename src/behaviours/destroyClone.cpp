/*
 * Hands the delay to the world once, so no countdown per frame is needed here.
 */
#include "behaviours/destroyClone.h"

#include "engine/scene/World.h"

namespace kf {

void destroyClone::Start() { world().Destroy(&gameObject(), kLifeSeconds); }

}  // namespace kf
