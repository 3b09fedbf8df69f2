/*
 * Runs the life of a scene's objects, components, timed routines and systems. An attached
 * component is filed under the callbacks it uses and woken at once, or when the outermost build
 * ends; its first enable queues Start, and the update calls skip it until that has run. Destroy
 * only marks: ProcessDestroys later runs the closing callbacks, takes the dead out of the lists
 * and then frees the objects. LoadScene also only leaves a request, which EndOfFrame carries out
 * after the pending destroys.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace kf {
namespace {
// Routines fire on the first frame whose game time has reached their time; the margin absorbs the
// rounding of summed frame times (300 frames of 1/60 s must count as 5 s).
constexpr double kFireMargin = 1e-7;
}  // namespace

World::World(Engine& engine) : engine_(engine) {}

World::~World() {
  // Marking a root covers its whole subtree, so children need no call of their own.
  for (auto& object : objects_)
    if (object->alive() && object->transform().parent() == nullptr) MarkDestroy(object.get());
  ProcessDestroys();
  routines_.clear();
  components_.clear();
  objects_.clear();
  // Freed last, so the systems still exist while the OnDisable and OnDestroy callbacks above run.
  systems_.clear();
}

World* World::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->world() : nullptr;
}

// --- objects -----------------------------------------------------------------------------------

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  // Each object has its own allocation, so pointers to it stay valid when the vector grows.
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject* object = objects_.back().get();
  if (parent) object->transform().SetParent(parent, false);
  return object;
}

GameObject* World::Instantiate(const Template& build, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
  // Holds back Awake until the parent and pose are set, so the components wake at their final
  // place.
  BeginBuild();
  GameObject* root = build(*this);
  if (root) {
    if (parent) root->transform().SetParent(parent, false);
    // Set after the parent, because both values are meant in world space.
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
  }
  EndBuild();
  return root;
}

GameObject* World::Instantiate(const Template& build, Transform* parent) {
  BeginBuild();
  GameObject* root = build(*this);
  // Without a given pose, the local one from the template is kept under the new parent.
  if (root && parent) root->transform().SetParent(parent, false);
  EndBuild();
  return root;
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || !object->alive()) return;
  if (delay > 0) {
    // The delay runs as a routine without an owner, on game time. It keeps the target's life
    // token, so an object that dies earlier is noticed without touching its pointer.
    RoutineId id = AddRoutine(nullptr, delay, nullptr, "", false, 0);
    routines_.back().destroyTarget = object;
    routines_.back().targetLife = object->lifeToken();
    (void)id;
    return;
  }
  MarkDestroy(object);
}

void World::Destroy(Component* component) {
  // A component already marked, by itself or through its object, is not queued a second time.
  if (!component || !component->alive() || component->destroyPending()) return;
  component->destroyPending_ = true;
  pendingComponentDestroy_.push_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // A scene load decides over whole trees by their root, so the flag goes there even when a child
  // is passed.
  object->transform().root()->gameObject().survivesLoads_ = true;
}

void World::MarkDestroy(GameObject* object) {
  if (object->destroyPending_) return;
  // Only the top object is queued. The walk below flags its descendants and their components, so
  // updates and searches skip them from now on, before they are really destroyed.
  pendingDestroy_.push_back(object);
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyPending_ = true;
    for (auto& c : o->components_) c->destroyPending_ = true;
    for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
  }
}

void World::DestroyNow(GameObject* object) {
  if (!object->alive()) return;
  // A copy, because callbacks run below may change the child list during the walk.
  std::vector<Transform*> children = object->transform().children();
  for (Transform* child : children) DestroyNow(&child->gameObject());
  // Children are finished before the object's own components. The size is read anew each round, so
  // a component added by a callback is handled too.
  for (size_t i = 0; i < object->components_.size(); ++i) DestroyComponentNow(object->components_[i].get());
  object->lifeToken()->alive = false;
  needsCompaction_ = true;
}

void World::DestroyComponentNow(Component* c) {
  if (!c->alive()) return;
  // Closing callbacks mirror what was delivered: OnDisable only after an OnEnable, OnDestroy only
  // after an Awake. The flag drops first, so a nested change cannot deliver OnDisable twice.
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  // Named and unnamed routines are matched separately, hence two calls. They follow the callbacks
  // to catch routines started there as well.
  CancelRoutines(c, true, nullptr);
  CancelRoutines(c, false, nullptr);
  c->lifeToken()->alive = false;
  needsCompaction_ = true;
}

void World::ProcessDestroys() {
  // Callbacks of destroyed objects may destroy more; run until nothing is left.
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Swapping empties the queue before callbacks run, so what they add goes to the next round
    // instead of changing the list being walked.
    std::vector<Component*> components;
    components.swap(pendingComponentDestroy_);
    for (Component* c : components) DestroyComponentNow(c);
    std::vector<GameObject*> objects;
    objects.swap(pendingDestroy_);
    for (GameObject* o : objects) DestroyNow(o);
  }
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  auto dead = [](const Component* c) { return !c->alive(); };
  // These lists hold plain pointers and the test reads the component itself, so they must be
  // purged before the components are freed below.
  for (auto* list : {&components_, &updaters_, &lateUpdaters_, &fixedUpdaters_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
  pendingWake_.erase(std::remove_if(pendingWake_.begin(), pendingWake_.end(), dead), pendingWake_.end());
  for (auto& o : objects_) {
    // The components of a dead object are freed together with it at the end.
    if (!o->alive()) continue;
    auto& list = o->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return !c->alive(); }), list.end());
  }
  // Detach destroyed subtrees from living parents before freeing them.
  for (auto& o : objects_) {
    if (o->alive()) continue;
    Transform* parent = o->transform().parent();
    // A dead parent leaves in the same pass, so its child list needs no repair.
    if (parent && parent->gameObject().alive()) {
      auto& siblings = parent->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform()), siblings.end());
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->alive(); }),
                 objects_.end());
}

// --- finding -----------------------------------------------------------------------------------

bool World::Findable(const Component* c, bool includeInactive) {
  return c->alive() && !c->destroyPending() && (includeInactive || c->gameObject().activeInHierarchy());
}

std::vector<GameObject*> World::FindAll(const std::string& path, bool includeInactive) const {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    // After the last slash the length is npos - start, which substr cuts to the rest of the
    // string. "A/B" gives the parts A and B.
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (!o->alive() || o->destroyPending() || o->name != parts.back()) continue;
    if (!includeInactive && !o->activeInHierarchy()) continue;
    // Walk up: each earlier part must be the direct parent's name.
    const Transform* t = &o->transform();
    bool match = true;
    // Starts at the part before the last and stops at the first mismatch. The top part need not be
    // a root: "A/B" also finds X/A/B.
    for (size_t i = parts.size() - 1; i-- > 0 && match;) {
      t = t->parent();
      match = t && t->gameObject().name == parts[i];
    }
    if (match) found.push_back(o.get());
  }
  return found;
}

GameObject* World::Find(const std::string& path) const {
  // The list is in creation order, so the oldest match wins.
  auto all = FindAll(path);
  return all.empty() ? nullptr : all.front();
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->alive() && !o->destroyPending() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->alive() && !o->destroyPending() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

// --- lifecycle ---------------------------------------------------------------------------------

void World::OnComponentAttached(Component* c) {
  // Listing by callback spares the update loops the components that do not use that callback.
  components_.push_back(c);
  if (c->callbacks_ & kCallsUpdate) updaters_.push_back(c);
  if (c->callbacks_ & kCallsLateUpdate) lateUpdaters_.push_back(c);
  if (c->callbacks_ & kCallsFixedUpdate) fixedUpdaters_.push_back(c);
  if (building()) {
    pendingWake_.push_back(c);
  } else if (c->gameObject().activeInHierarchy()) {
    Wake(c);
  }
}

void World::EndBuild() {
  // Builds can nest; only the end of the outermost one wakes components, so the whole structure
  // exists before the first Awake.
  if (--building_ > 0) return;
  std::vector<Component*> wake;
  wake.swap(pendingWake_);
  // Components of inactive objects drop out of the queue here; DeliverEnableChange wakes them on
  // their first activation.
  for (Component* c : wake)
    if (c->alive() && c->gameObject().activeInHierarchy()) Wake(c);
}

void World::Wake(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so an activation change made inside Awake does not run it again.
    c->awoken_ = true;
    c->Awake();
  }
  // Activity is read after Awake, which may have changed it.
  DeliverEnableChange(c, c->gameObject().activeInHierarchy());
}

void World::DeliverEnableChange(Component* c, bool nowActive) {
  if (nowActive && !c->awoken_) {
    // Wake returns here with awoken_ set, so this goes only one level deep.
    Wake(c);
    return;
  }
  bool shouldBeEnabled = nowActive && c->enabled_ && c->alive();
  // enabledCalled_ records what the component was last told, so repeated changes to the same state
  // are silent and the two callbacks alternate.
  if (shouldBeEnabled && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    // Start is queued once, at the first enable; switching off and on again before it runs adds no
    // second entry.
    if (!c->started_ && !c->queuedStart_) {
      c->queuedStart_ = true;
      pendingStart_.push_back(c);
    }
  } else if (!shouldBeEnabled && c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
}

void World::RunPendingStarts() {
  std::vector<Component*> starting;
  // Components enabled by a Start land in the emptied queue and wait for the next call.
  starting.swap(pendingStart_);
  for (Component* c : starting) {
    // Cleared before the checks, so a component skipped for being disabled can be queued again by
    // its next OnEnable.
    c->queuedStart_ = false;
    if (!c->alive() || c->started_ || c->destroyPending() || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

// An index loop with the count taken first: what a callback creates waits for the next frame.
// Components lie all over the heap; asking for one a few places ahead keeps a long list from
// waiting on memory at every step.
void World::CallRunning(std::vector<Component*>& list, void (Component::*hook)()) {
  constexpr size_t kAhead = 8;
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
    Component* c = list[i];
    if (c->started_ && !c->destroyPending_ && c->enabled_ && c->objectActive_) (c->*hook)();
  }
}

void World::CallFixedUpdates() { CallRunning(fixedUpdaters_, &Component::FixedUpdate); }
void World::CallUpdates() { CallRunning(updaters_, &Component::Update); }
void World::CallLateUpdates() { CallRunning(lateUpdaters_, &Component::LateUpdate); }

// --- routines ----------------------------------------------------------------------------------

RoutineId World::AddRoutine(Component* owner, float seconds, std::function<void()> fn, const std::string& name,
                            bool named, float repeat) {
  Routine r;
  r.id = nextRoutine_++;
  r.owner = owner;
  if (owner) r.ownerLife = owner->lifeToken();
  // On the frame clock even inside a fixed step: routines advance once a frame, on game time.
  const Clock& clock = engine_.clock();
  // A negative wait counts as zero.
  r.fireAt = clock.time + static_cast<double>(std::max(seconds, 0.0f));
  r.createdFrame = clock.frames;
  r.fn = std::move(fn);
  r.name = name;
  r.named = named;
  r.repeat = repeat;
  routines_.push_back(std::move(r));
  return routines_.back().id;
}

void World::CancelRoutines(const Component* owner, bool named, const std::string* name, RoutineId id) {
  // An id of 0 and a null name match anything. Entries are only flagged, since a running routine
  // may call this while AdvanceRoutines walks the vector.
  for (auto& r : routines_) {
    if (r.owner != owner || r.named != named) continue;
    if (name && r.name != *name) continue;
    if (id != 0 && r.id != id) continue;
    r.cancelled = true;
  }
}

bool World::HasNamedRoutine(const Component* owner, const std::string& name) const {
  for (const auto& r : routines_)
    if (r.owner == owner && r.named && !r.cancelled && r.name == name) return true;
  return false;
}

bool World::RoutinePending(RoutineId id) const {
  // An id not found has finished and been removed, which also answers false.
  for (const auto& r : routines_)
    if (r.id == id) return !r.cancelled && !(r.ownerLife && !r.ownerLife->alive);
  return false;
}

bool World::RoutineDue(Routine& r, double now) {
  if (r.cancelled) return false;
  if (r.ownerLife && !r.ownerLife->alive) {
    // Flagging it lets the cleanup in AdvanceRoutines remove routines whose owner has died.
    r.cancelled = true;
    return false;
  }
  return now + kFireMargin >= r.fireAt;
}

void World::FireRoutine(Routine& r) {
  if (r.destroyTarget) {
    r.cancelled = true;
    if (r.targetLife->alive) Destroy(r.destroyTarget);
    return;
  }
  std::function<void()> fn = r.fn;  // the call may add routines and move the vector
  // The next time counts from the planned one, so lateness does not add up: with a period of 0.5,
  // a call planned for 2.0 and run at 2.1 comes next at 2.5.
  if (r.repeat > 0)
    r.fireAt += r.repeat;
  else
    r.cancelled = true;
  if (fn) fn();
}

void World::AdvanceRoutines() {
  const Clock& clock = engine_.clock();
  // Nothing timed moves while game time stands still, not even a wait of zero seconds.
  if (!(clock.delta > 0)) return;
  for (size_t i = 0, n = routines_.size(); i < n; ++i) {
    // A routine never fires in the frame that created it, so a zero wait that renews itself runs
    // once a frame instead of looping here.
    if (routines_[i].createdFrame >= clock.frames) continue;
    // A repeating call runs once for every period the frame spanned. By index: a call may add
    // routines and move the vector.
    while (RoutineDue(routines_[i], clock.time)) FireRoutine(routines_[i]);
  }
  // Removal waits until the loop is over, because erasing earlier would shift the indexes in use.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return r.cancelled; }),
                  routines_.end());
}

// --- systems -----------------------------------------------------------------------------------

void World::SortSystems() {
  if (systemsSorted_) return;
  // A stable sort keeps systems of equal order in the sequence they already had.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->order() < b->order(); });
  systemsSorted_ = true;
}

void World::SystemsFixedStep(float dt) {
  SortSystems();
  // The size is read each round, so the loop also reaches a system appended during the step.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
}
void World::SystemsUpdate(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Update(dt);
}
void World::SystemsLateUpdate(float dt) {
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateUpdate(dt);
}

// --- scenes ------------------------------------------------------------------------------------

void World::RegisterScene(const std::string& name, int buildIndex, SceneBuilder builder) {
  for (auto& s : scenes_) {
    if (s.name == name) {
      // Replacing in place keeps the entry's index, which a pending load may already hold.
      s.buildIndex = buildIndex;
      s.builder = std::move(builder);
      return;
    }
  }
  scenes_.push_back({name, buildIndex, std::move(builder)});
}

const World::SceneEntry* World::FindScene(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

bool World::HasScene(const std::string& name) const { return FindScene(name) != nullptr; }

void World::LoadScene(const std::string& name) {
  const SceneEntry* entry = FindScene(name);
  if (!entry) {
    Log::Error(Str("scene '", name, "' is not in the scene table"));
    return;
  }
  // An index outlasts growth of the table, where a pointer would not. A later request in the same
  // frame replaces this one.
  pendingScene_ = static_cast<int>(entry - scenes_.data());
}

void World::LoadScene(int buildIndex) {
  for (size_t i = 0; i < scenes_.size(); ++i) {
    if (scenes_[i].buildIndex == buildIndex) {
      pendingScene_ = static_cast<int>(i);
      return;
    }
  }
  Log::Error(Str("no scene has build index ", buildIndex));
}

void World::LoadSceneNow(const std::string& name) {
  const SceneEntry* entry = FindScene(name);
  if (!entry) {
    Log::Error(Str("scene '", name, "' is not in the scene table"));
    return;
  }
  // Loads inside the call, so on return the old scene's objects are gone and the new ones have
  // been built.
  PerformSceneLoad(*entry);
}

void World::PerformSceneLoad(const SceneEntry& entry) {
  SortSystems();
  // Systems hear of the unload while the old objects are still there.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeforeSceneUnload();
  // Only roots are looked at, since children share their fate and the survival flag is kept on
  // roots.
  for (auto& o : objects_)
    if (o->alive() && !o->destroyPending() && !o->transform().parent() && !o->survivesLoads_) MarkDestroy(o.get());
  // Routines die with the scene; delayed destroys of scene objects go too.
  for (auto& r : routines_)
    if (r.destroyTarget && r.targetLife->alive && !r.destroyTarget->survivesLoads()) r.cancelled = true;
  // Runs before the active scene changes, so closing callbacks still see the old scene's name and
  // index.
  ProcessDestroys();
  activeScene_ = entry.name;
  activeIndex_ = entry.buildIndex;
  ++sceneLoads_;
  SceneBuilder builder = entry.builder;  // the builder may register scenes
  // Wraps the whole scene in one build, so the first Awake can already find objects built later in
  // it.
  BeginBuild();
  builder(*this);
  EndBuild();
  // The builder and the callbacks it woke may have added systems, so the order is restored before
  // they are told.
  SortSystems();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterSceneLoad();
}

void World::EndOfFrame() {
  ProcessDestroys();
  if (pendingScene_ >= 0) {
    // A copy, because callbacks during the load may register scenes and move the table.
    SceneEntry entry = scenes_[static_cast<size_t>(pendingScene_)];
    // Cleared before the load, so a LoadScene call made during it survives until the next end of
    // frame.
    pendingScene_ = -1;
    PerformSceneLoad(entry);
  }
}

}  // namespace kf
