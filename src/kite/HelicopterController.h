#pragma once
// The player's kite in flight. It does not fly by aerodynamics: every physics step the kite is
// moved and turned directly by the hold-to-act controls — swoop (circle about the hand), let out
// and pull in between the shortest and the longest line — and sways in place around one of two
// pivots when no control is held. It shows the line length, plays the flying sound and narrows the
// kite's picture while it swoops or is pulled in.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class Animator;
class AudioSource;
class PlayerRope;
class SPGameManager;
class Text;

class HelicopterController : public Component {
 public:
  /// The kite controller of the running gameplay scene.
  static InstanceRef<HelicopterController> instance;

  /// Plays the flying sound.
  Ref<AudioSource> KiteSound;
  /// Bounds of the sway speed, degrees a second; drawn anew by every MoveCheck.
  float MaxTurnForce = 0.0f;
  float MinTurnForce = 0.0f;
  float randomTurnForce = 0.0f;
  /// The line's hand end (the winder).
  Ref<GameObject> RopePoint;
  /// The line's kite end; its local scale is the kite picture's apparent size.
  Ref<GameObject> KitePoint;
  /// Shortest and longest line, world units, measured in the x-y plane.
  float minRopeDistance = 0.0f;
  float MaxRopeDistance = 0.0f;

 private:
  bool isDheel = false;
  bool isKheench = false;
  bool isMove = false;
  /// Line length on the last physics step, x-y plane.
  float range = 0.0f;

 public:
  /// Swoop in degrees a second, pull-in in units a second, and the rate of the picture's change.
  float speed = 0.0f;
  /// Let-out speed, units a second.
  float dheelSpeed = 0.0f;
  /// Shows the line length, "123 MT".
  Ref<Text> DistanceText;
  Ref<PlayerRope> RopeScript;
  /// The flying hand; runs only while swooping or pulling in.
  Ref<Animator> FlayingHandAnimator;
  /// The button back to walking: shown only while the kite hangs idle at the shortest line.
  Ref<GameObject> PlayerMoveBtn;
  Ref<GameObject> RotationPointRight;
  Ref<GameObject> RotationPoinLeft;
  /// Sway about the right pivot (true) or the left one.
  bool isRightRotation = true;
  Ref<SPGameManager> GmScript;
  /// Wind shown while swooping in the second camera view.
  Ref<GameObject> airEffect;

 private:
  glm::vec3 newScale{0.3f, 0.5f, 0.5f};
  glm::vec3 oldScale{0.5f, 0.5f, 0.5f};

 public:
  /// Flying sounds by the profile's KiteSound: 0 the default sound, 1 the flute.
  std::vector<std::shared_ptr<const AudioClip>> KiteSoundClips;

  void Start() override;
  void FixedUpdate() override;

  /// The four kite controls: true when the player starts the action, false when they stop.
  void MoveCheck(bool check);
  void Dheel(bool check);
  void Kheench(bool check);
  /// Stops all line control and hands the kite's body to physics (after a cut, or a ground hit
  /// in the tutorial).
  void InPeach();

  /// The line length the last step measured (x-y plane).
  float lineRange() const { return range; }
  /// The line length now: x-y distance between the kite end and the hand end, 0 without them.
  float LineLength2D() const;

 private:
  void SwoopRotation(float t);
  void Sway(float t);
  void SizeStep(const glm::vec3& target, float t);
  /// Moves the kite along the line through the hand by `distance` (toward it when negative,
  /// never past it).
  void MoveAlongLine(float distance);
  void ShowLineLength();
  void LetOutStep(float t);
  void PullInStep(float t);
  void IdleStep(float t);
  void PlayFlyingSound(bool play);
  void ShowWalkButton(bool shown);
  bool TutorialCompleted() const;
  bool InFight() const;
  bool Launching() const;
  void TutorialHook(int k);
  /// Physics takes the kite only to hold it: no gravity and nothing it could build up.
  void StillBody();

  bool clipReported_ = false;
};

}  // namespace kf
