/*
 * Plays a shared controller's states on one object, keeping the parameter values, current state
 * and time for itself. AnimationSystem calls Advance once per update for each registered animator:
 * time moves on, at most one transition is taken, and the resulting state is posed. Setters only
 * store values, which the next Advance tests. Enabling registers the animator and disabling
 * removes it, so a disabled one neither moves on nor poses.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/scene/Log.h"
#include "engine/animation/RigLayer.h"
#include "engine/scene/Time.h"

namespace kf {

namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // The definition is shared and const; the parameters are copied below so that each animator has
  // its own values.
  controller_ = std::move(controller);
  parameters_.clear();
  // -1 means no state. It stays so without a controller or without states, and Advance and
  // GetCurrentState test for it before indexing.
  state_ = -1;
  stateSeconds_ = 0.0f;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters)
    parameters_.push_back({StringToHash(p.name), p.type, p.defaultValue});
  if (!controller_->states.empty()) EnterState(0, 0.0f);
}

// Parameters are matched by this hash alone, so two names with the same hash would be taken for
// one parameter.
int Animator::StringToHash(const std::string& name) {
  // FNV-1a: stable across runs and platforms, so ids can be kept in fields.
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

// --- parameters --------------------------------------------------------------------------------

void Animator::Set(int id, const std::string& name, AnimatorParameterType type, float value, const char* operation) {
  for (Parameter& p : parameters_) {
    if (p.id != id) continue;
    // A value of the wrong type is reported and dropped, leaving the parameter as it was.
    if (p.type == type)
      p.value = value;
    else
      ReportOnce(Str(operation, " on the ", TypeName(p.type), " parameter ", name.empty() ? std::to_string(id) : name));
    return;
  }
  ReportOnce(Str(operation, ": no parameter ", name.empty() ? std::to_string(id) : name));
}

const Animator::Parameter* Animator::PeekParameter(int id) const {
  for (const Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

using Type = AnimatorParameterType;
void Animator::SetBool(const std::string& name, bool value) {
  Set(StringToHash(name), name, Type::Bool, value ? 1.0f : 0.0f, "SetBool");
}
void Animator::SetBool(int id, bool value) { Set(id, "", Type::Bool, value ? 1.0f : 0.0f, "SetBool"); }
void Animator::SetFloat(const std::string& name, float value) {
  Set(StringToHash(name), name, Type::Float, value, "SetFloat");
}
void Animator::SetFloat(int id, float value) { Set(id, "", Type::Float, value, "SetFloat"); }
void Animator::SetInteger(const std::string& name, int value) {
  // All types are stored as float, so whole numbers are exact only up to 16,777,216 in size.
  Set(StringToHash(name), name, Type::Int, static_cast<float>(value), "SetInteger");
}
void Animator::SetInteger(int id, int value) { Set(id, "", Type::Int, static_cast<float>(value), "SetInteger"); }
// A trigger stays set until a transition that names it is taken or ResetTrigger clears it, so it
// can wait several frames.
void Animator::SetTrigger(const std::string& name) { Set(StringToHash(name), name, Type::Trigger, 1.0f, "SetTrigger"); }
void Animator::SetTrigger(int id) { Set(id, "", Type::Trigger, 1.0f, "SetTrigger"); }
void Animator::ResetTrigger(const std::string& name) {
  Set(StringToHash(name), name, Type::Trigger, 0.0f, "ResetTrigger");
}
void Animator::ResetTrigger(int id) { Set(id, "", Type::Trigger, 0.0f, "ResetTrigger"); }

bool Animator::GetBool(int id) const {
  const Parameter* p = PeekParameter(id);
  // The getters don't check the type: a float of 0.5 reads as true here, and an unknown id as
  // false.
  return p && p->value != 0.0f;
}
float Animator::GetFloat(int id) const {
  const Parameter* p = PeekParameter(id);
  return p ? p->value : 0.0f;
}
int Animator::GetInteger(int id) const {
  const Parameter* p = PeekParameter(id);
  // Rounds to the nearest, so a float parameter of 2.6 reads as 3.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
bool Animator::HasParameter(const std::string& name) const { return PeekParameter(StringToHash(name)) != nullptr; }

void Animator::ReportOnce(const std::string& problem) {
  // Game code sets parameters every frame; one line per problem keeps the log readable.
  if (std::find(reported_.begin(), reported_.end(), problem) != reported_.end()) return;
  reported_.push_back(problem);
  Log::Warning(Str("animator on \"", gameObject().name, "\": ", problem));
}

// --- states ------------------------------------------------------------------------------------

void Animator::Play(const std::string& state, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(state) : -1;
  if (index < 0) {
    ReportOnce(Str("Play: no state \"", state, "\""));
    return;
  }
  // Jumps at once, without testing transitions, and restarts the state if it is already playing.
  EnterState(index, normalizedTime);
}

void Animator::EnterState(int state, float normalizedTime) {
  state_ = state;
  const AnimationClip* clip = controller_->states[static_cast<size_t>(state)].clip.get();
  // Turns a share of the clip into seconds: 0.5 of a 2 s clip starts at 1 s. A negative share
  // starts at 0, as does a state without a clip.
  stateSeconds_ = clip ? std::max(0.0f, normalizedTime) * clip->length : 0.0f;
}

AnimatorStateInfo Animator::GetCurrentState() const {
  AnimatorStateInfo info;
  if (!controller_ || state_ < 0) return info;
  const AnimatorState& state = controller_->states[static_cast<size_t>(state_)];
  info.name = state.name;
  if (state.clip) {
    info.length = state.clip->length;
    info.loop = state.clip->loop;
    // Not wrapped for loops: 2.25 means a quarter into the third pass.
    info.normalizedTime = NormalizedTime();
  }
  return info;
}

float Animator::NormalizedTime() const {
  // Needs a controller and a valid state_; callers test both first.
  const AnimationClip* clip = controller_->states[static_cast<size_t>(state_)].clip.get();
  return clip ? stateSeconds_ / clip->length : 0.0f;
}

bool Animator::ConditionHolds(const AnimatorCondition& condition) const {
  const Parameter* p = PeekParameter(StringToHash(condition.parameter));
  // An unknown parameter fails every mode, IfNot included.
  if (!p) return false;
  const float v = p->value;
  const float threshold =
      p->type == AnimatorParameterType::Int ? std::round(condition.threshold) : condition.threshold;
  // The threshold of an Int is rounded, so 2.4 compares as 2. Equals and NotEqual on floats are
  // exact, with no tolerance.
  switch (condition.mode) {
    case ConditionMode::If: return v != 0.0f;
    case ConditionMode::IfNot: return v == 0.0f;
    case ConditionMode::Greater: return v > threshold;
    case ConditionMode::Less: return v < threshold;
    case ConditionMode::Equals: return v == threshold;
    case ConditionMode::NotEqual: return v != threshold;
  }
  return false;
}

bool Animator::TryTransition() {
  const std::string& current = controller_->states[static_cast<size_t>(state_)].name;
  const float normalized = NormalizedTime();
  for (const AnimatorTransition& t : controller_->transitions) {
    if (!t.from.empty() && t.from != current) continue;
    // A transition from any state into the current one would restart it every frame.
    if (t.from.empty() && t.to == current) continue;
    // The time keeps growing over loops, so once an exit time of 0.75 is reached it stays reached
    // in later passes, and one of 2 waits for two full passes.
    if (t.hasExitTime && normalized < t.exitTime) continue;
    // An empty condition list passes, so such a transition is taken at once, or as soon as its
    // exit time is reached.
    if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                     [this](const AnimatorCondition& c) { return ConditionHolds(c); }))
      continue;
    const int target = controller_->FindState(t.to);
    if (target < 0) {
      ReportOnce(Str("transition to unknown state \"", t.to, "\""));
      // Goes on to the next transition with the triggers untouched, as they are cleared only after
      // a target is found.
      continue;
    }
    // The triggers that let the transition through are used up by it.
    for (const AnimatorCondition& c : t.conditions)
      for (Parameter& p : parameters_)
        if (p.type == AnimatorParameterType::Trigger && p.id == StringToHash(c.parameter)) p.value = 0.0f;
    // The new state starts at 0; time past the exit point is not carried over.
    EnterState(target, 0.0f);
    return true;
  }
  return false;
}

void Animator::PoseCurrent() {
  const AnimationClip* clip = controller_->states[static_cast<size_t>(state_)].clip.get();
  if (!clip || !clip->pose) return;
  // At 2.5 s a looping 2 s clip is posed at 0.5 s, while a one-off clip holds its end pose. Only
  // this local time wraps; stateSeconds_ runs on for the exit times.
  const float t = clip->loop ? std::fmod(stateSeconds_, clip->length) : std::min(stateSeconds_, clip->length);
  clip->pose(gameObject(), t);
}

void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  const float stateSpeed = controller_->states[static_cast<size_t>(state_)].speed;
  // The animator's and the state's speeds multiply: 0.1 s at speeds 2 and 3 moves 0.6 s. A
  // negative product runs backwards and stops at 0.
  stateSeconds_ = std::max(0.0f, stateSeconds_ + seconds * speed * stateSpeed);
  // Before posing, so a new state shows its first pose in the same frame.
  TryTransition();
  PoseCurrent();
}

// --- registration ------------------------------------------------------------------------------

void Animator::OnEnable() {
  // Restarts from the first state unless keepStateOnDisable is set, so a Play meant to last must
  // follow the enabling.
  if (!keepStateOnDisable && controller_ && !controller_->states.empty()) EnterState(0, 0.0f);
  world().System<AnimationSystem>().Add(this);
}
void Animator::OnDisable() {
  if (auto* system = world().FindSystem<AnimationSystem>()) system->Remove(this);
}
void Animator::OnDestroy() { OnDisable(); }

void AnimationSystem::Add(Animator* animator) {
  // An animator listed twice would run at double speed.
  if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) animators_.push_back(animator);
}
// updating_ tells the removal whether a pass is running, when erasing would shift the entries
// under the loop.
void AnimationSystem::Remove(Animator* animator) { RemoveFromList(animators_, animator, updating_); }
void AnimationSystem::Add(RigBuilder* rig) {
  if (std::find(rigs_.begin(), rigs_.end(), rig) == rigs_.end()) rigs_.push_back(rig);
}
void AnimationSystem::Remove(RigBuilder* rig) { RemoveFromList(rigs_, rig, updating_); }

size_t AnimationSystem::animatorCount() const {
  // Emptied slots can remain until a pass ends, so only the non-null ones are counted.
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Update(float dt) {
  // The passes below go by index and read the size anew each time, so a pose may add animators:
  // growing the vector would invalidate iterators.
  updating_ = true;
  const float realDt = Time::unscaledDeltaTime();
  // Animators pose first; the rig layers then bend that pose.
  for (size_t i = 0; i < animators_.size(); ++i)
    if (Animator* a = animators_[i]) a->Advance(a->unscaledTime ? realDt : dt);
  for (size_t i = 0; i < rigs_.size(); ++i)
    if (RigBuilder* r = rigs_[i]) r->Apply();
  updating_ = false;
  // Slots emptied during the pass are dropped only now, when no loop is using the indices.
  animators_.erase(std::remove(animators_.begin(), animators_.end(), nullptr), animators_.end());
  rigs_.erase(std::remove(rigs_.begin(), rigs_.end(), nullptr), rigs_.end());
}

}  // namespace kf
