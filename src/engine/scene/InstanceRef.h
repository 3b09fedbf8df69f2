#pragma once
// Class-wide "the one X" references (`MainMenu::instance`, a manager's `_instance`) and the rule
// of the managers that live for the whole game.
//
// An InstanceRef belongs to the engine, not to the process: each engine keeps its own target, and
// it reads as empty once the target is destroyed, like a Ref.
//
//   static InstanceRef<MusicHolder> instance;           // in the class
//   void MusicHolder::Start() {
//     if (!KeepFirstInstance(*this, instance)) return;   // a duplicate is on its way out
//     ...
//   }
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

namespace kf {

/// Each engine's targets of its class-wide references, by the reference's address.
class InstanceTable {
 public:
  Object* Get(const void* key) const;
  void Set(const void* key, Object* target);

 private:
  std::vector<std::pair<const void*, Ref<Object>>> slots_;
};

template <class T>
class InstanceRef {
 public:
  /// The current engine's target, or nullptr (never set there, or destroyed).
  T* get() const { return in(Engine::Current()); }
  /// The target in one engine.
  T* in(const Engine* engine) const {
    InstanceTable* table = engine ? engine->FindService<InstanceTable>() : nullptr;
    return table ? static_cast<T*>(table->Get(this)) : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const T* other) const { return get() == other; }
  operator Ref<T>() const { return Ref<T>(get()); }

  /// Stores the target in its own engine (the current one for nullptr).
  InstanceRef& operator=(T* target) {
    static_assert(std::is_base_of_v<Component, T>, "class-wide instances are components");
    Engine* engine = target ? &target->world().engine() : Engine::Current();
    if (engine) engine->Service<InstanceTable>().Set(this, target);
    return *this;
  }
  void reset() { *this = nullptr; }
};

/// The rule of a manager that lives for the whole game: the first instance is kept in `instance`
/// and survives scene loads; a later duplicate destroys its object. True for the one kept.
template <class T>
bool KeepFirstInstance(T& self, InstanceRef<T>& instance) {
  T* kept = instance.in(&self.world().engine());
  if (kept && kept != &self) {
    self.world().Destroy(&self.gameObject());
    return false;
  }
  instance = &self;
  self.world().DontDestroyOnLoad(&self.gameObject());
  return true;
}

}  // namespace kf
