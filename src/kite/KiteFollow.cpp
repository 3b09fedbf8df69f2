/*
 * Follows by copying position each Update; without a kite nothing moves.
 */
#include "kite/KiteFollow.h"

namespace kf {

void KiteFollow::Update() {
  if (myKite) transform().SetPosition(myKite->transform().position() + offset);
}

}  // namespace kf
