#pragma once
// The line of an opponent kite: one thin solid box tagged "Enemy" from each anchor point on the kite
// to the opponent's hand, on the opponents' line layer, so the player's line can touch it and start
// a fight. It also holds what the cut and the relaunch need: the cut-kite template and the point
// the opponent relaunches from.
#include <cstdint>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace kf {

class EnemyRope : public Component {
 public:
  /// The material of every segment.
  MaterialPtr lineMat;

 private:
  /// Width and depth of every segment, world units.
  float radius = 0.02f;

 public:
  /// The common far end of all segments: the opponent's hand.
  Ref<GameObject> mainPoint;
  /// The anchor points on the kite, one segment each.
  std::vector<Ref<GameObject>> points;
  /// The unit box every segment is drawn with.
  MeshPtr cubeMesh;
  /// One segment holder per anchor point, built at start-up.
  std::vector<Ref<GameObject>> ringObjects;
  /// Loop counter of the start-up and of the per-frame update.
  int32_t index = 0;
  /// Where this kite is relaunched from: the ground opponent finds its relauncher there.
  Ref<GameObject> RopePoint;

 private:
  /// The first anchor point, remembered at start-up.
  Ref<GameObject> OldKitePoint;

 public:
  /// The falling kite created when this line is cut.
  Template CuttedKiteTemplate;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  /// Puts the kite back at the current position of its first anchor point (the relaunch).
  void reFlyKite();
  /// Stops the kite's own animation.
  void KiteIsCut();

 private:
  /// Lays every segment from its anchor to the hand.
  void LayLine();
};

}  // namespace kf
