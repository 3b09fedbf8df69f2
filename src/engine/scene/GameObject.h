#pragma once
// A named object in the world: tag, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace kf {

class Component;
class World;
/// The per-frame callbacks a component type overrides (defined with Component).
template <class T>
constexpr unsigned CallbackMaskOf();

class GameObject : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when the object and every ancestor are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Changes the own flag; components get enable/disable callbacks for the change in hierarchy.
  void SetActive(bool active);

  /// Adds a component. Outside a scene build it wakes (and enables) at once when the object is
  /// active; inside a build or an instantiation it wakes when the build is done.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), CallbackMaskOf<T>());
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !IsGone(c.get())) return typed;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !IsGone(c.get())) out.push_back(typed);
    return out;
  }
  /// The first T on this object or a descendant (depth first); inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool CompareTag(const std::string& t) const { return tag == t; }

  /// Keeps the object (its whole tree) when another scene loads.
  bool survivesLoads() const;

 private:
  friend class World;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* c : GetComponents<T>()) out.push_back(c);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }
  static bool IsGone(const Component* c);
  void Attach(std::unique_ptr<Component> component, unsigned callbacks);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  World* world_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool survivesLoads_ = false;
};

}  // namespace kf
