#include "behaviours/HidePopUp.h"

namespace kf {

// The wait is one of this component's timed routines, which the engine drops when the object is
// deactivated: a hide by other code ends it, and the next showing starts a new one.
void HidePopUp::OnEnable() {
  StartRoutine(time, [this] { gameObject().SetActive(false); });
}

}  // namespace kf
