/*
 * Activates KiteToSpawn before asking its EnemyRope to refly it; a missing kite or rope is logged,
 * and a kite without a rope still ends up active.
 */
#include "opponents/KitesSpawner.h"

#include "engine/scene/Log.h"
#include "kite/EnemyRope.h"

namespace kf {

void KitesSpawner::CreateObjects() {
  if (!KiteToSpawn) {
    Log::Error(Str("KitesSpawner on ", gameObject().name, ": no kite to relaunch"));
    return;
  }
  KiteToSpawn->SetActive(true);
  if (auto* rope = KiteToSpawn->GetComponent<EnemyRope>())
    rope->reFlyKite();
  else
    Log::Error(Str("KitesSpawner: ", KiteToSpawn->name, " has no line to relaunch by"));
}

}  // namespace kf
