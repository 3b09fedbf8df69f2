#pragma once
// A stand-alone rope of invisible capsule segments from a winder to a holder, re-placed every
// frame along the straight line between them, with a ray check that logs whatever lies across it.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace kf {

class KiteRope : public Component {
 public:
  Ref<GameObject> kite;
  /// The far end of the rope.
  Ref<GameObject> player;
  /// The near end of the rope.
  Ref<GameObject> ropeWinder;
  /// How many segments; the ends are the first and the last.
  int32_t segments = 10;
  float ropeWidth = 0.1f;
  float segmentLength = 0.2f;

 private:
  std::vector<Ref<GameObject>> ropeSegments;

 public:
  void Start() override;
  void Update() override;
};

}  // namespace kf
