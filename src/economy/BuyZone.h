#pragma once
// The buy zone of a place the player can buy (the forest, the kite factory, the hay factory and
// its upgrades): a trigger volume with a sign whose ring fills while the player stands inside.
// While a collider of the object named "Player" stays in the volume, each physics step more than
// 0.05 s after the last fill step adds 0.05 to the ring, so twenty steps - about a second - fill
// it; from then on the place's buying attempt runs on every step (a failed attempt leaves the ring
// full and repeats while the player stays). Leaving empties the ring and hides the zone's messages.
//
// The zone sits on the object of the place's manager, which connects its ring, its messages and
// its attempt when it starts.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class BuyZone : public Component {
 public:
  static constexpr float kStepSeconds = 0.05f;
  static constexpr float kStepFill = 0.05f;

  /// The fill ring on the zone's sign (its fill amount follows the zone's fill).
  Ref<Image> image;
  /// Hidden whenever the player leaves the zone.
  std::vector<Ref<GameObject>> messages;
  /// The place's buying attempt.
  std::function<void()> attempt;

  /// Sets the ring, the messages and the attempt in one go.
  void Connect(Ref<Image> ring, std::vector<Ref<GameObject>> zoneMessages, std::function<void()> buyingAttempt);
  /// 0 to 1: how full the ring is.
  float fill() const { return fill_; }
  /// Empties the ring (a sign shown again for the next purchase).
  void EmptyRing();
  /// Switches the zone's trigger volumes on or off. Off ends a contact without a leave, on inside
  /// the player gives a fresh one.
  void SetZoneOn(bool on);

  void OnTriggerStay(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;

 private:
  static bool IsPlayer(const Contact& contact) { return contact.otherName == "Player"; }
  void SetFill(float fill);

  /// Game time of the last fill step.
  double time = 0.0;
  float fill_ = 0.0f;
};

}  // namespace kf
