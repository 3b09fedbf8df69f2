#pragma once
// Everything that lives in the running game: objects, the scene table, timed routines and the
// engine systems (physics, navigation, animation, audio) that components register with.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kf {

class Engine;

/// An engine service that runs inside the frame loop. Systems are created on first use by
/// World::System<T>() and called in `order()` (lower first) at the points named below.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  /// After the components' fixed updates of each fixed step (physics steps and sends contacts).
  virtual void FixedStep(float /*dt*/) {}
  /// After the components' updates (animation advances).
  virtual void Update(float /*dt*/) {}
  /// After the late updates (audio follows the listener).
  virtual void LateUpdate(float /*dt*/) {}
  /// Before the objects of the old scene are destroyed.
  virtual void BeforeSceneUnload() {}
  /// After a new scene was built and its components woke up (navigation builds its mesh).
  virtual void AfterSceneLoad() {}

 protected:
  /// Removes `item` from one of the system's component lists. While the system is looping over
  /// the list (`looping`), the slot is only cleared so the loop stays valid; the system compacts
  /// the list afterwards.
  template <class T>
  static void RemoveFromList(std::vector<T*>& list, T* item, bool looping) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (looping)
      *it = nullptr;
    else
      list.erase(it);
  }
};

/// A template builds a fresh object tree and returns its root (cut kite, tutorial arrow, ...).
using Template = std::function<GameObject*(World&)>;
/// A scene builder creates the scene's objects, sets its values and wires references.
using SceneBuilder = std::function<void(World&)>;

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world of the current engine (Engine::Current), or nullptr when no engine is alive.
  static World* Current();
  /// The engine that owns this world: its clocks and services.
  Engine& engine() const { return engine_; }

  // --- objects ---
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  /// Builds a template as one unit: its components wake together once it is complete.
  GameObject* Instantiate(const Template& build, const glm::vec3& position, const glm::quat& rotation,
                          Transform* parent = nullptr);
  GameObject* Instantiate(const Template& build, Transform* parent = nullptr);
  /// Destroys the object and its children at the end of the frame (or after `delay` game seconds).
  void Destroy(GameObject* object, float delay = 0.0f);
  void Destroy(Component* component);
  /// Marks a root object (and so its tree) to survive scene loads.
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // --- finding (active objects only, unless asked) ---
  /// By name, or by "A/B": an object B directly under an active A (further levels with more slashes).
  GameObject* Find(const std::string& path) const;
  /// Every match; with includeInactive also inactive objects (never destroyed ones).
  std::vector<GameObject*> FindAll(const std::string& path, bool includeInactive = false) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// The first T (in creation order) on an active object; with includeInactive also on inactive
  /// ones (hidden panels), never on destroyed ones.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* typed = dynamic_cast<T*>(c); typed && Findable(c, includeInactive)) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* typed = dynamic_cast<T*>(c); typed && Findable(c, includeInactive)) out.push_back(typed);
    return out;
  }

  // --- systems ---
  template <class T>
  T& System() {
    for (auto& s : systems_)
      if (auto* typed = dynamic_cast<T*>(s.get())) return *typed;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    systems_.push_back(std::move(owned));
    systemsSorted_ = false;
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (auto& s : systems_)
      if (auto* typed = dynamic_cast<T*>(s.get())) return typed;
    return nullptr;
  }

  // --- scenes ---
  void RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder);
  /// Replaces the scene at the end of the frame. Unknown names log an error and do nothing.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  /// Builds a scene at once (start-up and tests); the same as a load at the end of a frame.
  void LoadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return activeIndex_; }
  bool HasScene(const std::string& name) const;
  int sceneLoads() const { return sceneLoads_; }

  // --- used by Engine::AdvanceFrame ---
  void RunPendingStarts();
  void CallFixedUpdates();
  void CallUpdates();
  void CallLateUpdates();
  void AdvanceRoutines();
  void SystemsFixedStep(float dt);
  void SystemsUpdate(float dt);
  void SystemsLateUpdate(float dt);
  void EndOfFrame();
  size_t componentCount() const { return components_.size(); }

  // --- used by GameObject and Component ---
  void BeginBuild() { ++building_; }
  void EndBuild();
  bool building() const { return building_ > 0; }
  RoutineId AddRoutine(Component* owner, float seconds, std::function<void()> fn, const std::string& name,
                       bool named, float repeat);
  void CancelRoutines(const Component* owner, bool named, const std::string* name, RoutineId id = 0);
  bool HasNamedRoutine(const Component* owner, const std::string& name) const;
  /// True while the routine `id` is waiting (not yet run, cancelled or dropped).
  bool RoutinePending(RoutineId id) const;
  void OnComponentAttached(Component* c);
  void Wake(Component* c);
  void DeliverEnableChange(Component* c, bool nowActive);

 private:
  struct Routine {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    double fireAt = 0;
    long createdFrame = 0;
    std::function<void()> fn;
    std::string name;
    bool named = false;
    float repeat = 0;
    bool cancelled = false;
    GameObject* destroyTarget = nullptr;  // a delayed Destroy
    std::shared_ptr<LifeToken> targetLife;
  };
  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  static bool Findable(const Component* c, bool includeInactive);
  static bool RoutineDue(Routine& r, double now);
  void FireRoutine(Routine& r);
  void CallRunning(std::vector<Component*>& list, void (Component::*hook)());
  void MarkDestroy(GameObject* object);
  void DestroyNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void ProcessDestroys();
  void PerformSceneLoad(const SceneEntry& entry);
  const SceneEntry* FindScene(const std::string& name) const;
  void SortSystems();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The components that override each per-frame callback, in creation order.
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingWake_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Routine> routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<SceneEntry> scenes_;
  int pendingScene_ = -1;  // index into scenes_
  std::string activeScene_;
  int activeIndex_ = -1;
  int sceneLoads_ = 0;
  int building_ = 0;
  RoutineId nextRoutine_ = 1;
  bool systemsSorted_ = true;
  bool needsCompaction_ = false;
  Engine& engine_;
};

}  // namespace kf
