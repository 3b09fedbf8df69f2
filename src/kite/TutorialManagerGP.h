#pragma once
// The walk-through a new player is led through in the gameplay scene: one control at a time is
// shown, an arrow points at it and an instruction stands beside the player's avatar. Each step
// waits for the action it asks for (walk, launch, let out to the end, swoop, back to the first
// camera view, pull in to the end, walk again), told through the tutorial hook of that action. A
// kite that touches the ground sends the walk-through back to its start with the scene reloaded;
// opening the factories panel ends it for good and reloads the scene without it. The same object
// guides the first line fight ever: no drain, and the cut presses left counted down beside the
// cut button.
//
// The step never runs past the last one: hooks fire while a control is hidden only because its
// panel is, and during the restart after a crash or once the walk-through has finished every
// hook is ignored. Callers reach the tutorial through `instance`, which a hidden tutorial keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/World.h"

namespace kf {

class Image;
class Text;

class TutorialManagerGP : public Component {
 public:
  /// The tutorial of the scene; set whenever its object becomes active.
  static InstanceRef<TutorialManagerGP> instance;

  /// The instruction of the current step.
  Ref<Text> TutorialTxt;
  /// Presses left in the guided fight; its object is shown only during that fight.
  Ref<Text> CountTxt;
  /// The player's avatar beside the instruction.
  Ref<Image> PlayerAvatarImg;
  /// The controls introduced one by one (0 to 7 the walk-through's steps, 8 the cut button).
  std::vector<Ref<GameObject>> Controls;
  /// 0 to 7 the steps' instructions, 8 the walk-through finished, 9 the kite touched the ground,
  /// 10 the guided fight.
  std::vector<std::string> CommondTxts;
  /// The pointing arrow, created under the control it points at.
  Template ArrowTemplate;
  /// The arrow shown now.
  Ref<GameObject> ArrowClone;

 private:
  int32_t commandIndex = 0;

 public:
  static constexpr int kLastStep = 7;
  static constexpr int kFinishedText = 8;
  static constexpr int kGroundHitText = 9;
  static constexpr int kGuidedFightText = 10;
  static constexpr int kCutButton = 8;
  /// Game seconds from a crash, or from the end of the walk-through, to the reload.
  static constexpr float kReloadSeconds = 3.0f;

  /// Starts the walk-through at step 0 while the profile has not finished it.
  void OnEnable() override;

  /// The next step: its control shown, the arrow moved to it, its instruction.
  void NextCommond();
  /// A crash after the first step: every control hidden, the crash's instruction, and the scene
  /// reloaded at step 0 after three seconds.
  void GroundHitTutorialStart();
  /// The walk-through is done: saved at once, the closing instruction, the scene reloaded after
  /// three seconds without it.
  void WalkThroughTutorialComplete();
  /// The first line fight begins: the count and an arrow at the cut button.
  void PeachTutorial();
  /// Writes the guided fight's presses left.
  void ShowPressesLeft(int left);
  /// The guided fight ended in a cut: the count and the arrow go, and the tutorial with them
  /// unless the walk-through is still under way, which then carries on where it was.
  void PeachTutorialComplete();

  /// The tutorial hook `k` of the kite, the gameplay manager and the character: while the profile
  /// has not finished the walk-through and control k is not shown, one step on.
  static void TutorialHook(int k);

  /// The current step.
  int step() const { return commandIndex; }
  /// The walk-through waits for the scene to be reloaded (after a crash, or finished).
  bool restarting() const { return phase_ == Phase::Restarting; }
  bool finished() const { return phase_ == Phase::Finished; }
  /// The first line fight is being guided.
  bool guiding() const { return guiding_; }

 private:
  enum class Phase { None, WalkThrough, Restarting, Finished };

  void StartWalkThrough();
  /// Control `index` is active in the scene.
  bool ControlShown(size_t index) const;
  void ShowControl(size_t index, bool shown);
  void ShowInstruction(size_t index);
  void ShowAvatar();
  /// The arrow under control `index`, in place of the one shown before.
  void PointAt(size_t index);
  void RemoveArrow();
  void DrawOverEverything();
  /// The panel appears again and the step sound plays.
  void Announce();
  void ReloadSoon();

  Phase phase_ = Phase::None;
  bool guiding_ = false;
};

}  // namespace kf
