#pragma once
// The animation state machine on an object, and the engine system that advances every animator
// (and then the rig layers) after the components' updates, on game time.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/World.h"

namespace kf {

class RigBuilder;

/// Where an animator is: its state, how far into it, and the state's clip length.
struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0f;  // 0 at the start, 1 after one clip length, keeps growing
  float length = 0.0f;
  bool loop = false;
  /// True when the state has this name.
  bool IsName(const std::string& state) const { return name == state; }
};

class Animator : public Component {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

  /// Playback speed multiplier; 0 holds the pose.
  float speed = 1.0f;
  /// Advance on real time instead of game time (screens shown while the game is paused).
  bool unscaledTime = false;
  /// False: every enable (of the animator or its object) starts again from the first state at
  /// time 0, so a one-shot plays anew each time it is switched on.
  bool keepStateOnDisable = true;

  /// Uses `controller`: enters its first state at time 0 with every parameter at its default.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  /// The id of a parameter or state name, usable in place of the name.
  static int StringToHash(const std::string& name);

  /// Sets a parameter by name or id; an unknown parameter logs once and is ignored.
  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);
  void SetInteger(const std::string& name, int value);
  void SetInteger(int id, int value);
  /// A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  /// Reads a parameter; an unknown one reads as false / 0.
  bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int id) const;
  float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int id) const;
  int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int id) const;
  bool HasParameter(const std::string& name) const;

  /// Jumps to a state at `normalizedTime` (0 = its start), even when already in it.
  void Play(const std::string& state, float normalizedTime = 0.0f);
  /// The current state, its normalized time and clip length.
  AnimatorStateInfo GetCurrentState() const;

  /// Moves time on by `seconds` (times the speeds), takes at most one transition, then poses.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Parameter {
    int id;
    AnimatorParameterType type;
    float value;
  };
  void Set(int id, const std::string& name, AnimatorParameterType type, float value, const char* operation);
  const Parameter* PeekParameter(int id) const;
  float NormalizedTime() const;
  bool ConditionHolds(const AnimatorCondition& condition) const;
  bool TryTransition();
  void EnterState(int state, float normalizedTime);
  void PoseCurrent();
  void ReportOnce(const std::string& problem);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Parameter> parameters_;
  std::vector<std::string> reported_;
  int state_ = -1;
  float stateSeconds_ = 0.0f;
};

/// Advances the animators and applies the rig layers, once a frame after the components' updates.
class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(World&) {}
  int order() const override { return 100; }
  void Update(float dt) override;

  /// Animators and rigs register while enabled and active.
  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(RigBuilder* rig);
  void Remove(RigBuilder* rig);
  size_t animatorCount() const;

 private:
  std::vector<Animator*> animators_;
  std::vector<RigBuilder*> rigs_;
  bool updating_ = false;
};

}  // namespace kf
