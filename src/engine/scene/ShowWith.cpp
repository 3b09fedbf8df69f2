/*
 * Passes one shown state to each follower that still exists.
 */
#include "engine/scene/ShowWith.h"

namespace kf {

void ShowWith::ShowFollowers(bool shown) {
  for (const Ref<GameObject>& follower : followers)
    if (follower) follower->SetActive(shown);
}

}  // namespace kf
