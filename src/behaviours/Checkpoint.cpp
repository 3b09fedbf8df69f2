#include "behaviours/Checkpoint.h"

#include "engine/scene/Log.h"

namespace kf {

void Checkpoint::OnTriggerEnter(const Contact&) {
  Log::Info("Activate");
  auto listeners = CheckpointActivated;  // a listener may change the list
  for (auto& listener : listeners)
    if (listener) listener();
}

}  // namespace kf
