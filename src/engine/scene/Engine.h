#pragma once
// The frame loop. One call of AdvanceFrame is one frame of the game, in this order:
//   1. starts of components that became ready since the last frame
//   2. fixed steps: 0.02 s of scaled time each, at most 8 a frame; each runs the components'
//      fixed updates, then the systems' fixed step (physics step, then contact callbacks)
//   3. updates, then the systems' update (animation)
//   4. timed routines and delayed calls whose game time has come
//   5. late updates, then the systems' late update (audio)
//   6. end of frame: destroys, then a pending scene load
// Input is polled by the runner before the call and the frame is drawn after it.
//
// An engine is the whole state of one running game: its world, its clocks and its services (input,
// device, data folder, settings store, the game's own records). The static facades (Time, Input,
// Device, Storage, SettingsStore, ...) read the current engine's, so two engines in one process
// share nothing.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace kf {

class Engine {
 public:
  /// Creates the world and makes this the current engine; its clocks start at zero, time scale 1.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  World& world() { return world_; }
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  /// Advances one frame of `realSeconds` real time (scaled by the time scale for game time). The
  /// engine is current for the duration of the call.
  void AdvanceFrame(float realSeconds);

  /// The engine the static facades read: the one inside AdvanceFrame (or being destroyed),
  /// otherwise the most recently created one that is still alive; nullptr when there is none.
  static Engine* Current();

  /// The engine's one T, created on first use and destroyed with the engine, after its world (so
  /// components can still use it while they are destroyed), the latest created first. A service
  /// that has a `void EndFrame()` gets that call at the end of every frame.
  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto owned = std::make_shared<T>();
    T& service = *owned;
    ServiceSlot slot{std::type_index(typeid(T)), owned, nullptr};
    if constexpr (requires(T& t) { t.EndFrame(); }) slot.endFrame = [](void* s) { static_cast<T*>(s)->EndFrame(); };
    services_.slots.push_back(std::move(slot));
    return service;
  }
  /// The engine's T if it was created, otherwise nullptr.
  template <class T>
  T* FindService() const {
    for (const ServiceSlot& slot : services_.slots)
      if (slot.type == typeid(T)) return static_cast<T*>(slot.object.get());
    return nullptr;
  }
  /// The current engine's T. With no engine alive the call gets a stand-in that no engine ever
  /// sees, and says so in the log: state set before an engine exists would otherwise vanish unseen.
  template <class T>
  static T& CurrentService() {
    if (Engine* engine = Current()) return engine->Service<T>();
    Log::Warning(Str("no engine is running: ", typeid(T).name(), " is not kept"));
    static T detached;
    return detached;
  }

  /// Frames at the fixed rate the headless runner uses.
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;

 private:
  struct ServiceSlot {
    std::type_index type;
    std::shared_ptr<void> object;
    void (*endFrame)(void*);
  };
  /// Destroys the services the latest first, each outside the list so it may still look others up.
  struct ServiceTable {
    ~ServiceTable();
    std::vector<ServiceSlot> slots;
  };
  /// Enters the engine in the list of live engines; leaves it last of all, after the services.
  class Registration {
   public:
    explicit Registration(Engine* engine);
    ~Registration();
    /// Makes the engine current while its world and services are destroyed.
    void BeginTeardown();

   private:
    Engine* engine_;
    Engine* previousCurrent_ = nullptr;
    bool tearingDown_ = false;
  };
  void EndFrameServices();

  Registration registration_{this};
  Clock clock_;
  ServiceTable services_;
  World world_{*this};
};

}  // namespace kf
