#pragma once
// A trigger volume that says when something enters it: logs "Activate" and raises its event.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace kf {

class Checkpoint : public Component {
 public:
  /// What happens when it is entered; may be empty.
  std::vector<std::function<void()>> CheckpointActivated;

  void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace kf
