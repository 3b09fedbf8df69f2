#pragma once
// Which of a character's behaviours moves it. Behaviours subscribe and get a code; one of them is
// the default (walking). At any time:
//   - the current behaviour is the one registered last and not unregistered since, else the default;
//   - overrides go ahead of it: while any is in force the latest one's step runs instead, and the
//     behaviour it displaced is told once, when the override begins;
//   - a behaviour that moves the character may lock itself in for a while: until it releases the
//     lock (or unregisters), no other behaviour can register or override.
// Refused requests log a line and return false; nothing changes.
#include <vector>

#include "engine/scene/Object.h"

namespace kf {

class CharacterBehaviour;
class CharacterController;

class BehaviourRegistry {
 public:
  /// Adds the behaviour (again: no change) and gives it its code.
  int Subscribe(CharacterBehaviour& behaviour, CharacterController& owner);
  /// The behaviour that is current when no other is registered.
  bool RegisterDefault(int code);
  /// Makes `code` the current behaviour. Refused when it is not subscribed, when another
  /// behaviour (not the default) is current, or while another holds the lock.
  bool Register(int code);
  /// Back to the default when `code` is current (its lock goes with it); otherwise nothing.
  void Unregister(int code);
  /// Puts `code` ahead of the current behaviour until revoked. Refused while another holds the lock.
  bool Override(int code);
  void RevokeOverride(int code);

  bool IsOverriding() const { return ActiveOverride() != 0; }
  bool IsCurrent(int code) const { return code != 0 && currentCode() == code; }
  int currentCode() const;
  int defaultCode() const { return Alive(default_) ? default_ : 0; }

  /// Locks `code` in; only the behaviour that moves the character now may take the lock.
  bool LockTemporarily(int code);
  bool IsTemporarilyLocked(int code) const { return code != 0 && lock_ == code && Alive(code); }
  void ReleaseTemporaryLock(int code);

  /// The behaviour whose step runs now, or nullptr.
  CharacterBehaviour* Moving() const;
  /// Runs the moving behaviour's step (when it is active and enabled).
  void FixedStep(float dt);

 private:
  CharacterBehaviour* Find(int code) const;
  bool Alive(int code) const { return Find(code) != nullptr; }
  int ActiveOverride() const;
  int MovingCode() const;
  bool Refuse(int code, const char* what, const char* why) const;

  std::vector<Ref<CharacterBehaviour>> behaviours_;  // code = index + 1
  int default_ = 0;
  int registered_ = 0;
  std::vector<int> overrides_;  // oldest first
  int lock_ = 0;
};

}  // namespace kf
