/*
 * Works out which one behaviour moves a character from integer codes: the newest override that
 * still resolves to an object, else the registered code, else the default, else nobody. A code is
 * a position, counted from 1, in a list that only grows, so it keeps its meaning and 0 can stand
 * for none. Stored codes are resolved again at each use, so one whose object is gone loses its
 * effect without being cleared. FixedStep then runs the winner's step.
 */
#include "engine/character/BehaviourRegistry.h"

#include <algorithm>

#include "engine/character/CharacterBehaviour.h"
#include "engine/character/CharacterController.h"
#include "engine/scene/Log.h"

namespace kf {

int BehaviourRegistry::Subscribe(CharacterBehaviour& behaviour, CharacterController& owner) {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i].get() == &behaviour) return static_cast<int>(i) + 1;
  behaviours_.emplace_back(&behaviour);
  behaviour.code_ = static_cast<int>(behaviours_.size());
  behaviour.controller_ = &owner;
  return behaviour.code_;
}

CharacterBehaviour* BehaviourRegistry::Find(int code) const {
  if (code < 1 || static_cast<size_t>(code) > behaviours_.size()) return nullptr;
  return behaviours_[static_cast<size_t>(code) - 1].get();
}

int BehaviourRegistry::currentCode() const { return Alive(registered_) ? registered_ : defaultCode(); }

int BehaviourRegistry::ActiveOverride() const {
  for (auto it = overrides_.rbegin(); it != overrides_.rend(); ++it)
    if (Alive(*it)) return *it;
  return 0;
}

int BehaviourRegistry::MovingCode() const {
  const int override = ActiveOverride();
  return override ? override : currentCode();
}

CharacterBehaviour* BehaviourRegistry::Moving() const { return Find(MovingCode()); }

bool BehaviourRegistry::Refuse(int code, const char* what, const char* why) const {
  const CharacterBehaviour* behaviour = Find(code);
  Log::Warning(Str("character behaviour ", code, behaviour ? Str(" (", behaviour->gameObject().name, ")") : "", ": ",
                   what, " refused: ", why));
  return false;
}

bool BehaviourRegistry::RegisterDefault(int code) {
  if (!Alive(code)) return Refuse(code, "default", "it is not subscribed");
  default_ = code;
  return true;
}

bool BehaviourRegistry::Register(int code) {
  if (!Alive(code)) return Refuse(code, "registration", "it is not subscribed");
  if (IsCurrent(code)) return true;
  if (Alive(lock_) && lock_ != code) return Refuse(code, "registration", "another behaviour holds the lock");
  // Both codes are 0 when neither is set, so a first registration passes even without a default.
  // With default 1 and registered 2, a request for 3 is refused until 2 unregisters.
  if (currentCode() != defaultCode()) return Refuse(code, "registration", "another behaviour is current");
  registered_ = code;
  return true;
}

void BehaviourRegistry::Unregister(int code) {
  if (code == 0 || registered_ != code) return;
  registered_ = 0;
  if (lock_ == code) lock_ = 0;
}

bool BehaviourRegistry::Override(int code) {
  if (!Alive(code)) return Refuse(code, "override", "it is not subscribed");
  // Asking again while already in front succeeds before the lock check and tells nobody.
  if (ActiveOverride() == code) return true;
  if (Alive(lock_) && lock_ != code) return Refuse(code, "override", "another behaviour holds the lock");
  // Read before the list changes: afterwards MovingCode would give `code` itself.
  const int displacedCode = MovingCode();
  // A code appears at most once, which lets RevokeOverride erase a single entry. From {2, 3},
  // Override(2) gives {3, 2} and 3 is told.
  overrides_.erase(std::remove(overrides_.begin(), overrides_.end(), code), overrides_.end());
  overrides_.push_back(code);
  if (CharacterBehaviour* displaced = Find(displacedCode); displaced && displacedCode != code) displaced->OnOverridden();
  return true;
}

void BehaviourRegistry::RevokeOverride(int code) {
  auto it = std::find(overrides_.begin(), overrides_.end(), code);
  if (code == 0 || it == overrides_.end()) return;
  overrides_.erase(it);
  if (lock_ == code) lock_ = 0;
}

bool BehaviourRegistry::LockTemporarily(int code) {
  if (!Alive(code)) return Refuse(code, "lock", "it is not subscribed");
  if (Alive(lock_) && lock_ != code) return Refuse(code, "lock", "another behaviour holds the lock");
  if (MovingCode() != code) return Refuse(code, "lock", "it does not move the character");
  lock_ = code;
  return true;
}

void BehaviourRegistry::ReleaseTemporaryLock(int code) {
  if (code != 0 && lock_ == code) lock_ = 0;
}

void BehaviourRegistry::FixedStep(float dt) {
  CharacterBehaviour* moving = Moving();
  // A winner that is disabled still keeps its place: no other behaviour steps instead.
  if (moving && moving->isActiveAndEnabled()) moving->StepWhileCurrent(dt);
}

}  // namespace kf
