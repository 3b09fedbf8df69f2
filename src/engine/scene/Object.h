#pragma once
// Base of everything that lives in a world (objects and components) and the weak reference that
// reads as empty once its target is destroyed.
#include <memory>
#include <type_traits>

namespace kf {

/// Shared between an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  /// False once the object has been destroyed (at the end of the frame of its Destroy call).
  bool alive() const { return life_->alive; }
  /// True between a Destroy call and the end of the frame that carries it out.
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class World;
  friend class GameObject;
  std::shared_ptr<LifeToken> life_;
  bool destroyPending_ = false;
};

/// A non-owning reference to an object or component. It reads as empty (false, get() == nullptr)
/// once its target has been destroyed, so "if it still exists" is one check.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace kf
