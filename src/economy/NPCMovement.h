#pragma once
// A walker who paces an out-and-back route for ever, with its animator's "IsWalking" on while it
// walks and off at each end.
#include "economy/OutAndBackRoute.h"

namespace kf {

class Animator;

class NPCMovement : public OutAndBackRoute {
 public:
  /// Set when the walker becomes active; nothing clears it.
  bool isMoving = false;

  /// Becoming active: takes its animator and sets out.
  void OnEnable() override;

 protected:
  int Guard() const override { return isMoving ? 1 : 0; }
  bool StartAction() override { return true; }
  void EndAction() override {}
  void OnStop() override;
  void OnStep() override;

 private:
  Ref<Animator> animator;
};

}  // namespace kf
