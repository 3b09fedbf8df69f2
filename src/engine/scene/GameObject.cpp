/*
 * Attaches components to their object and carries changes of the active flag down the transform
 * tree. Each object caches its state in the hierarchy and each component holds a copy, so
 * SetActive and re-parenting both go through RefreshActiveInHierarchy to keep them in step. The
 * world is told of new components and delivers the enable and disable callbacks.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace kf {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::IsGone(const Component* c) { return !c->alive() || c->destroyPending(); }

void GameObject::Attach(std::unique_ptr<Component> component, unsigned callbacks) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->callbacks_ = callbacks;
  raw->objectActive_ = activeInHierarchy_;
  // A component added to an object already due for destruction is marked to go with it.
  if (destroyPending()) raw->destroyPending_ = true;
  components_.push_back(std::move(component));
  world_->OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  Transform* parent = transform_.parent();
  bool now = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    // Every copy changes before the first callback runs, so callbacks see their siblings' new
    // state.
    for (auto& c : components_) c->objectActive_ = now;
    if (!world_->building()) {
      // Index loop: a callback may add components to this object.
      for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (IsGone(c)) continue;
        if (!now) world_->CancelRoutines(c, /*named=*/false, nullptr);
        world_->DeliverEnableChange(c, now);
      }
    }
  }
  // Children are refreshed even when this object did not change, in case they were re-parented.
  std::vector<Transform*> children = transform_.children();
  for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy();
}

bool GameObject::survivesLoads() const {
  // Only the root's flag counts; one set on a child is ignored.
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().survivesLoads_;
}

}  // namespace kf
