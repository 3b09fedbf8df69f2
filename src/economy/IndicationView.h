#pragma once
// The indication view of a place (the forest, the kite factory, the hay factory): the place's own
// camera instead of the player's for three seconds, then the player's camera again and the
// factories panel, which hid itself to let the view be seen. Each place's manager owns one; it
// runs on the manager's routines.
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"

namespace kf {

class IndicationView {
 public:
  static constexpr float kSeconds = 3.0f;

  explicit IndicationView(Component& owner);
  IndicationView(const IndicationView&) = delete;
  IndicationView& operator=(const IndicationView&) = delete;
  /// Shows `camera` for three seconds (a view already running starts over).
  void Start(GameObject* camera);
  bool running() const { return shot_.running(); }

 private:
  void End();
  static void ShowPlayerCamera(bool shown);

  Sequence shot_;
  Ref<GameObject> camera_;
};

}  // namespace kf
