#include "app/ScriptEngage.h"

#include <cmath>

#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/UI.h"
#include "kite/EnemyRope.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "opponents/OpponentController.h"

namespace kf {
namespace {

/// Where a ground opponent's hand holds its line, above its feet.
constexpr float kOpponentHandHeight = 1.3f;
/// The line is let out this far past the crossing, units.
constexpr float kReachBeyond = 4.0f;
/// No shorter line is swept with, units.
constexpr float kShortestSweep = 10.0f;
/// Below this share of the line's length above the hand, a sinking swoop is let go.
constexpr float kLowShare = 0.35f;
/// Frames the finger stays lifted before the next press (the idle kite sways meanwhile).
constexpr int kRestFrames = 12;

struct PlayerLine {
  GameObject* kite = nullptr;
  Transform* hand = nullptr;  // the kite's parent: its plane is the hand's x-y plane
  PlayerRope* rope = nullptr;
};

PlayerLine FindPlayerLine() {
  PlayerLine line;
  SPGameManager* manager = SPGameManager::instance.get();
  line.kite = manager ? manager->player.get() : nullptr;
  line.hand = line.kite ? line.kite->transform().parent() : nullptr;
  line.rope = line.kite ? line.kite->GetComponent<PlayerRope>() : nullptr;
  return line;
}

GameObject* KiteOf(GameObject& opponent) {
  auto* controller = opponent.GetComponent<OpponentController>();
  return controller ? controller->TargetKite.get() : nullptr;
}

}  // namespace

std::string ScriptEngage::Start(World&, GameObject& opponent, ScriptFinger& finger) {
  const PlayerLine line = FindPlayerLine();
  if (!line.kite || !line.hand || !line.rope) return "there is no player's kite in this scene";
  if (!KiteOf(opponent)) return Str("\"", opponent.name, "\" flies no kite");
  if (line.rope->isPeach) return "the player's kite is in a fight already";
  opponent_ = &opponent;
  opponentName_ = opponent.name;
  finger_ = &finger;
  startedAt_ = Time::time();
  return "";
}

std::string ScriptEngage::ControlFor(World&) {
  const PlayerLine line = FindPlayerLine();
  GameObject* theirs = opponent_ ? KiteOf(*opponent_) : nullptr;
  if (!theirs || !line.hand) return "MoveCheck";
  // The opponent's line, hand to kite, in the hand's frame: the line is let out past its nearest
  // point, so a swoop round the hand sweeps through it.
  const glm::vec3 from = line.hand->InverseTransformPoint(opponent_->transform().position() +
                                                          glm::vec3(0.0f, kOpponentHandHeight, 0.0f));
  const glm::vec3 to = line.hand->InverseTransformPoint(theirs->transform().position());
  const glm::vec3 span = to - from;
  const float spanLength2 = glm::dot(span, span);
  const float t = spanLength2 > 1e-6f ? glm::clamp(-glm::dot(from, span) / spanLength2, 0.0f, 1.0f) : 0.0f;
  float wanted = glm::length(from + span * t);
  // A line longer than the distance to that point sweeps through it as well, and a longer line
  // keeps the swooping kite off the ground.
  wanted = std::max(wanted + kReachBeyond, kShortestSweep);
  const glm::vec3 kite = line.hand->InverseTransformPoint(line.kite->transform().position());
  const float length = glm::length(kite);
  // A swoop turns the kite one way round the hand for as long as it is held; the way is set by
  // how the idle kite happens to face when it is pressed. Low and sinking, the finger lifts and
  // lets the kite sway a moment before the next press tries the other way.
  const bool sinking = kite.y < length * kLowShare && kite.y < lastHeight_;
  lastHeight_ = kite.y;
  if (resting_ > 0) {
    --resting_;
    return "";
  }
  if (sinking && heldName_ == "MoveCheck") {
    resting_ = kRestFrames;
    return "";
  }
  if (length < wanted - kLengthSlack) return "Dheel";
  if (length > wanted + kLengthSlack && kite.y > length * kLowShare) return "Kheench";
  return "MoveCheck";
}

void ScriptEngage::Hold(World& world, const std::string& control) {
  if (held_ && heldName_ == control) return;
  Stop();
  if (control.empty()) return;
  GameObject* object = world.Find(control);
  auto* button = object ? object->GetComponent<HoldButton>() : nullptr;
  if (!button) return;  // hidden or gone this frame: the next frame tries again
  std::string why;
  held_ = finger_->PutDown(world, *button, why);
  if (held_) heldName_ = control;
}

ScriptEngage::State ScriptEngage::Finish(State state, std::string& why, std::string text) {
  Stop();
  why = std::move(text);
  return state;
}

ScriptEngage::State ScriptEngage::Step(World& world, std::string& why) {
  const PlayerLine line = FindPlayerLine();
  if (!opponent_ || !line.rope) return Finish(State::Failed, why, Str("\"", opponentName_, "\" or the player's kite is gone"));
  if (line.rope->isPeach) {
    GameObject* touched = line.rope->touchedLine();
    EnemyRope* rope = touched ? touched->GetComponentInParent<EnemyRope>() : nullptr;
    if (rope && &rope->gameObject() == KiteOf(*opponent_)) return Finish(State::Touched, why, "");
    return Finish(State::Failed, why,
                  Str("the line touched ", rope ? rope->gameObject().name : std::string("another line"), " before ",
                      opponentName_, "'s"));
  }
  if (Time::timeScale() == 0.0f)
    return Finish(State::Failed, why, "the game stopped (paused, or over: did the kite touch the ground?)");
  if (Time::time() - startedAt_ > kPatienceSeconds)
    return Finish(State::Failed, why, Str("the line did not reach ", opponentName_, "'s in ", kPatienceSeconds, " s"));
  Hold(world, ControlFor(world));
  return State::Flying;
}

void ScriptEngage::Stop() {
  if (held_ && finger_) finger_->Lift(held_);
  held_ = 0;
  heldName_.clear();
}

}  // namespace kf
