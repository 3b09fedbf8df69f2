#pragma once
// Shows other objects exactly while its own object is shown: a display that belongs with a
// control (a strength bar that comes and goes with its fight's button) follows it wherever in the
// hierarchy it sits. An object that is never shown never moves them: a builder that hides the
// object before its first frame hides the followers too.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace kf {

class ShowWith : public Component {
 public:
  std::vector<Ref<GameObject>> followers;

  void OnEnable() override { ShowFollowers(true); }
  void OnDisable() override { ShowFollowers(false); }

 private:
  void ShowFollowers(bool shown);
};

}  // namespace kf
