#pragma once
// Animation as code: a clip is a function that poses an object's children at a time into the clip,
// and a controller is the state machine definition (states, parameters, transitions) that any
// number of animators share.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kf {

class GameObject;

/// Poses `root` (usually its children) at `seconds` into the clip, 0 <= seconds <= length.
using PoseFunction = std::function<void(GameObject& root, float seconds)>;

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  PoseFunction pose;

  /// A child (by name or path, "" = the root) rocks about a local axis by ±degrees, one cycle per clip.
  static std::shared_ptr<AnimationClip> Swing(const std::string& name, const std::string& child, glm::vec3 axis,
                                              float degrees, float seconds, bool loop = true,
                                              glm::quat rest = glm::quat(1, 0, 0, 0));
  /// A child hops `height` up and back down once per clip.
  static std::shared_ptr<AnimationClip> Bounce(const std::string& name, const std::string& child, float height,
                                               float seconds, bool loop = true, glm::vec3 rest = glm::vec3(0));
  /// A child turns about a local axis from `fromDegrees` to `toDegrees`, gathering speed (a tree falling).
  static std::shared_ptr<AnimationClip> Turn(const std::string& name, const std::string& child, glm::vec3 axis,
                                             float fromDegrees, float toDegrees, float seconds, bool loop = false,
                                             glm::quat rest = glm::quat(1, 0, 0, 0));
  /// Several clips posed together as one, over the longest of them (two legs walking).
  static std::shared_ptr<AnimationClip> Combine(const std::string& name,
                                                std::vector<std::shared_ptr<const AnimationClip>> parts,
                                                bool loop = true);
  /// A child's uniform scale goes from `from` to `to` over the clip (crops growing, a tree falling flat).
  static std::shared_ptr<AnimationClip> Scale(const std::string& name, const std::string& child, float from,
                                              float to, float seconds, bool loop = false);
  /// A child's scale swells by `amount` and back once per clip (a coin pulse).
  static std::shared_ptr<AnimationClip> Pulse(const std::string& name, const std::string& child, float amount,
                                              float seconds, bool loop = true);
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.0f;
};

/// If/IfNot test bools and triggers; the others compare floats and ints with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1.0f;
};

/// Taken when every condition holds (and, with an exit time, once the state's normalized time
/// reached it). `from` empty means "from any state".
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
};

struct AnimatorController {
  std::vector<AnimatorState> states;  // the first one is where an animator starts
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorTransition> transitions;

  /// Adds a state; returns the controller so definitions read as one chain.
  AnimatorController& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  /// Adds a parameter with its starting value.
  AnimatorController& AddParameter(const std::string& name, AnimatorParameterType type, float defaultValue = 0.0f);
  /// Adds a transition ("" as `from` = any state).
  AnimatorController& AddTransition(const std::string& from, const std::string& to,
                                    std::vector<AnimatorCondition> conditions, bool hasExitTime = false,
                                    float exitTime = 1.0f);
  /// Index of the state with this name, or -1.
  int FindState(const std::string& name) const;
};

}  // namespace kf
