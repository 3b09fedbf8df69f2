/*
 * Joins a behaviour to the controller on its own object, whose registry fills in the code and
 * controller it keeps; without one, both stay unchanged.
 */
#include "engine/character/CharacterBehaviour.h"

#include "engine/character/CharacterController.h"
#include "engine/scene/Log.h"

namespace kf {

bool CharacterBehaviour::SubscribeToController() {
  auto* owner = GetComponent<CharacterController>();
  if (!owner) {
    Log::Warning(Str("\"", gameObject().name, "\": a character behaviour without a character controller"));
    return false;
  }
  owner->behaviours().Subscribe(*this, *owner);
  return true;
}

}  // namespace kf
