#pragma once
// A behaviour on an object. The world calls the lifecycle hooks in the order of Engine::AdvanceFrame.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace kf {

class Collider;

/// What a contact callback gets: the other collider, its object, tag and name.
struct Contact {
  Collider* otherCollider = nullptr;
  GameObject* other = nullptr;
  std::string otherTag;
  std::string otherName;
  glm::vec3 point{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

using RoutineId = uint64_t;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  World& world() const { return gameObject_->world(); }

  bool enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable / OnDisable when the object is active in hierarchy.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const { return gameObject_->GetComponent<T>(); }

  // --- lifecycle hooks ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerStay(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}

  // --- timed routines (game time; dropped when the object is deactivated or destroyed) ---
  /// Waits `seconds` of game time, then calls `then`. Chain by starting another inside `then`.
  RoutineId StartRoutine(float seconds, std::function<void()> then);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // --- delayed calls by name (game time; run on while inactive, die with the object) ---
  void Invoke(const std::string& name, float seconds, std::function<void()> call);
  /// Calls `call` after `seconds`, then every `repeat` seconds until cancelled.
  void InvokeRepeating(const std::string& name, float seconds, float repeat, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool queuedStart_ = false;
  unsigned callbacks_ = 0;  // ComponentCallback bits: the per-frame lists the world keeps it in
  // The object's activeInHierarchy, kept here too so the per-frame walks read one object a component.
  bool objectActive_ = true;
};

/// The per-frame callbacks; the world walks each one's list only over the components that have it.
enum ComponentCallback : unsigned { kCallsUpdate = 1, kCallsLateUpdate = 2, kCallsFixedUpdate = 4 };

/// Which per-frame callbacks T overrides, decided when the component is added. A hook that cannot
/// be named from here (private, or overloaded) counts as overridden, which is only slower.
template <class T>
constexpr unsigned CallbackMaskOf() {
  static_assert(std::is_base_of_v<Component, T>);
#define KF_OVERRIDES(hook)                                                                      \
  [] {                                                                                        \
    if constexpr (requires { &T::hook; }) return !std::is_same_v<decltype(&T::hook), void (Component::*)()>; \
    else return true;                                                                         \
  }()
  return (KF_OVERRIDES(Update) ? kCallsUpdate : 0u) | (KF_OVERRIDES(LateUpdate) ? kCallsLateUpdate : 0u) |
         (KF_OVERRIDES(FixedUpdate) ? kCallsFixedUpdate : 0u);
#undef KF_OVERRIDES
}

}  // namespace kf
