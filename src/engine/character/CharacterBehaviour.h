#pragma once
// A way of moving the character (walking, flying, ...) plugged into its controller. The controller
// runs the step of one behaviour at a time: the latest override, else the current behaviour.
#include "engine/scene/Component.h"

namespace kf {

class CharacterController;

class CharacterBehaviour : public Component {
 public:
  /// The code the controller's registry knows this behaviour by; 0 until it subscribes.
  int behaviourCode() const { return code_; }
  /// The controller it subscribed to, or nullptr.
  CharacterController* controller() const { return controller_.get(); }

  /// Subscribes to the controller on this object; false (with a log line) when there is none.
  bool SubscribeToController();

  /// Called at every physics step while this behaviour moves the character.
  virtual void StepWhileCurrent(float /*dt*/) {}
  /// Another behaviour has begun to override this one: this one stays current, but its step
  /// waits until the override ends.
  virtual void OnOverridden() {}

 private:
  friend class BehaviourRegistry;
  int code_ = 0;
  Ref<CharacterController> controller_;
};

}  // namespace kf
