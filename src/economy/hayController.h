#pragma once
// A crop patch of the hay field (tagged "HayCrop"): its mesh, its collider, an animator with the
// states "HayCrop" (being cut) and "GrowHay" (growing back), and a first child, the cutting
// effect. The combine cuts it on contact while it drives forward; at the end of the combine's lap
// a patch that was cut grows back and calls the tractor to bring in its hay. Its animator runs only
// while the patch is cut or grows.
#include "engine/scene/Component.h"

namespace kf {

class hayController : public Component {
 public:
  /// The patch is gone this many of the combine's waypoint stops after the cut began.
  static constexpr float kCutStops = 4.0f;

  /// The combine touched it: it is cut, and gone a while later (mesh and collider off).
  void HarvestingBegin();
  /// Back at the combine's home: a patch that was cut stands again and calls the tractor.
  void GrowHay();
  /// Standing or being cut (not yet gone).
  bool standing() const;

 private:
  void Gone();
  GameObject* effect() const;
  /// Plays `state` with the animator on; it goes off again when the clip is over, so a patch at
  /// rest costs nothing a frame.
  void Animate(const char* state);
  void StopAnimating();
  /// The wait for the cut patch to go, or for the grown patch's animator to go off.
  void Schedule(float seconds, void (hayController::*then)());

  RoutineId pending_ = 0;
};

}  // namespace kf
