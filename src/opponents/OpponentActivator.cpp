/*
 * Measures the distance to the player each frame and switches the first child, not its own object,
 * so that Update keeps running and can bring the opponent back.
 */
#include "opponents/OpponentActivator.h"

#include "engine/scene/Log.h"
#include "engine/scene/World.h"

namespace kf {

void OpponentActivator::OnEnable() {
  if (!TpsPlayer) TpsPlayer = world().FindWithTag("TPSPlayer");
  Transform* first = transform().GetChild(0);
  OpponentToActivate = first ? &first->gameObject() : nullptr;
  if (!OpponentToActivate) Log::Error(Str("OpponentActivator on ", gameObject().name, ": no opponent under it"));
}

void OpponentActivator::Update() {
  if (!TpsPlayer || !OpponentToActivate) return;
  distance = glm::distance(transform().position(), TpsPlayer->transform().position());
  const bool near = distance <= minDistance;
  // SetActive is called only when the state changes; exactly minDistance counts as near.
  if (OpponentToActivate->activeSelf() != near) OpponentToActivate->SetActive(near);
}

}  // namespace kf
