#include "app/ScriptEngage.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SegmentSweep.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/WalkingCharacter.h"
#include "engine/ui/UI.h"
#include "kite/EnemyRope.h"
#include "kite/HelicopterController.h"
#include "kite/PlayerRope.h"
#include "kite/SPGameManager.h"
#include "opponents/OpponentController.h"

namespace kf {
namespace {

// --- how far ahead and how finely the swoops are simulated ---
/// The longest swoop looked at, degrees: further ahead the opponent's kite has flown elsewhere.
constexpr float kHorizonDegrees = 240.0f;
/// Physics steps between two simulated moments of a swoop.
constexpr int kStepsPerSample = 3;
/// The sway's phases tried, this many degrees apart.
constexpr float kPhaseSpacing = 10.0f;
/// The opponent's kite is carried on by its velocity for at most this long: it turns every few
/// seconds, so a longer guess is worse than none.
constexpr float kPredictSeconds = 2.5f;

// --- the safety margins of a plan ---
/// The crossing must lie this far inside the line's end when the swoop starts, units (the
/// opponent's line moves on meanwhile) ...
constexpr float kReachMargin = 1.5f;
/// ... and may come this close once the swoop runs, before the bot lets go.
constexpr float kHeldReachMargin = 0.3f;
/// No crossing nearer the hand than this counts: the lines would meet in the player's fist.
constexpr float kNearestCrossing = 1.0f;
/// Another opponent's line this near the line's end, or this soon after the crossing, spoils a plan.
constexpr float kOtherLineMargin = 1.0f;
constexpr float kOtherLineSeconds = 0.3f;
/// A let-out passing this close to another opponent's line spoils a plan, units.
constexpr float kLetOutClearance = 1.0f;
/// Moments of a let-out looked at for that.
constexpr int kLetOutLooks = 4;
/// The kite's body stays this high above the ground the player stands on, units.
constexpr float kSafeHeight = 2.5f;

// --- lengths ---
/// Shortest line swooped with, units.
constexpr float kShortestLine = 6.0f;
/// Let-out lengths tried are this far apart, units; pull-in lengths twice as far.
constexpr float kLengthSpacing = 2.5f;
constexpr int kPullInLengths = 3;
/// A line this near the wanted length is left as it is, units.
constexpr float kLengthSlack = 0.75f;
/// Never a longer line than this, whatever the flat measure allows, units.
constexpr float kLongestLine = 45.0f;
/// A swoop possible now is taken unless waiting gains more than this, seconds.
constexpr float kWorthWaiting = 0.35f;

/// A sway slower than this, degrees a second, is none: the kite has not swooped since the scene
/// began, so it has no sway yet.
constexpr float kStillSway = 1.0f;

/// A hand above the feet, units: where a line without a hand object is held, and how high the
/// player's hand is over the ground when no walking character says where the ground is.
constexpr float kHandHeight = 1.3f;

using Control = ScriptEngage::Plan::Control;

glm::vec3 Rotated(const glm::vec3& v, const glm::vec3& axis, float degrees) {
  return glm::angleAxis(glm::radians(degrees), axis) * v;
}

glm::vec3 UnitOr(const glm::vec3& v, const glm::vec3& otherwise) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : otherwise;
}

float Wrap360(float degrees) {
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

/// Seconds until the sway brings the forward direction `phase` degrees (about +right) round, when
/// it has already turned by `turned` degrees.
float PhaseWait(const ScriptEngage::Kite& kite, float phase, float turned) {
  const float rate = std::abs(kite.swaySpeed);
  if (rate < kStillSway) return 0.0f;  // only the present phase is tried
  const float ahead = kite.swaySpeed > 0.0f ? phase - turned : turned - phase;
  return Wrap360(ahead) / rate;
}

/// The shortest distance between the segments p0-p1 and q0-q1.
float SegmentDistance(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1) {
  glm::vec3 onFirst(0.0f), onSecond(0.0f);
  ClosestPoints(p0, p1, q0, q1, onFirst, onSecond);
  return glm::length(onFirst - onSecond);
}

/// A moment in a simulated swoop when the player's line (taken as long as need be) crosses a line.
struct Crossing {
  float seconds = 0.0f;  // from the swoop's start
  float along = 0.0f;    // from the hand along the player's line
  bool target = false;
};

/// One simulated swoop: the line's direction and the body's offset from the line's end at every
/// sample, and where the line crosses the opponents' lines.
struct Trace {
  std::vector<glm::vec3> direction;
  std::vector<glm::vec3> body;
  std::vector<Crossing> crossings;
  float sampleSeconds = 0.0f;
};

glm::vec3 KiteEnd(const ScriptEngage::Line& line, float seconds) {
  return line.kite + line.velocity * std::min(seconds, kPredictSeconds);
}

/// Where the ray from `hand` along `direction` meets the line a-b, taken `beyond` units longer at
/// either end, when the two lie in one plane: false when they are parallel or miss each other.
bool RayMeetsLine(const glm::vec3& hand, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                  float beyond, float& along) {
  const glm::vec3 d2 = b - a, r = hand - a;
  const float bb = glm::dot(direction, d2), c = glm::dot(d2, d2), d = glm::dot(direction, r), e = glm::dot(d2, r);
  const float denom = c - bb * bb;  // |direction| is 1
  if (denom < 1e-6f * c) return false;
  along = (bb * e - c * d) / denom;
  const float w = (e - bb * d) / denom, slack = beyond / std::sqrt(c);
  return along >= 0.0f && w >= -slack && w <= 1.0f + slack;
}

/// The swoop about `axis` (the kite's forward direction when pressed), starting `startsIn`
/// seconds from now, with the line along `direction` and the body `body` beyond its end.
Trace Sweep(const ScriptEngage::Kite& kite, const glm::vec3& axis, const glm::vec3& direction, const glm::vec3& body,
            const std::vector<ScriptEngage::Line>& lines, float startsIn) {
  Trace trace;
  trace.sampleSeconds = kite.step * kStepsPerSample;
  const float degreesPerSample = kite.swoopSpeed * trace.sampleSeconds;
  const int samples = degreesPerSample > 0.0f ? static_cast<int>(kHorizonDegrees / degreesPerSample) + 1 : 1;
  trace.direction.reserve(static_cast<size_t>(samples));
  trace.body.reserve(static_cast<size_t>(samples));
  std::vector<float> side(lines.size(), 0.0f);
  for (int n = 0; n < samples; ++n) {
    const float turned = degreesPerSample * static_cast<float>(n);
    const float seconds = trace.sampleSeconds * static_cast<float>(n);
    const glm::vec3 u = Rotated(direction, -axis, turned);
    trace.direction.push_back(u);
    trace.body.push_back(Rotated(body, -axis, turned));
    for (size_t j = 0; j < lines.size(); ++j) {
      const glm::vec3 a = lines[j].hand, b = KiteEnd(lines[j], startsIn + seconds);
      // Which side of the plane through the hand and the player's line the other line lies: it
      // changes as the line sweeps across it.
      const float now = glm::dot(glm::cross(u, b - a), a - kite.hand);
      if (n > 0 && (side[j] < 0.0f) != (now < 0.0f)) {
        const float share = side[j] / (side[j] - now);
        const glm::vec3 between = UnitOr(glm::mix(trace.direction[static_cast<size_t>(n - 1)], u, share), u);
        const glm::vec3 bThen = KiteEnd(lines[j], startsIn + seconds - trace.sampleSeconds * (1.0f - share));
        float along = 0.0f;
        // Another kite flying its line's end into the player's line meets it too.
        const float beyond = lines[j].target ? 0.0f : kOtherLineMargin;
        if (RayMeetsLine(kite.hand, between, a, bThen, beyond, along))
          trace.crossings.push_back({seconds - trace.sampleSeconds * (1.0f - share), along, lines[j].target});
      }
      side[j] = now;
    }
  }
  return trace;
}

/// When a swoop on a line `length` long crosses the target line, or < 0 when it does not (first,
/// clear of the ground and of every other line).
float Crosses(const ScriptEngage::Kite& kite, const Trace& trace, float length, float reachMargin) {
  const Crossing* hit = nullptr;
  for (const Crossing& c : trace.crossings)
    if (c.target && c.along >= kNearestCrossing && c.along <= length - reachMargin && (!hit || c.seconds < hit->seconds))
      hit = &c;
  if (!hit) return -1.0f;
  for (const Crossing& c : trace.crossings)
    if (!c.target && c.along <= length + kOtherLineMargin && c.seconds <= hit->seconds + kOtherLineSeconds) return -1.0f;
  const size_t last = std::min(trace.direction.size(), static_cast<size_t>(hit->seconds / trace.sampleSeconds) + 2);
  for (size_t n = 0; n < last; ++n)
    if ((trace.direction[n] * length + trace.body[n]).y + kite.hand.y < kite.ground + kSafeHeight) return -1.0f;
  return hit->seconds;
}

/// No other opponent's line comes across the stretch a let-out from `from` to `to` adds, while
/// the line grows and the other kites fly on.
bool LetOutClear(const ScriptEngage::Kite& kite, const glm::vec3& direction, float from, float to,
                 const std::vector<ScriptEngage::Line>& lines) {
  if (to <= from) return true;
  const float seconds = std::min((to - from) / std::max(kite.letOutSpeed, 1e-3f), kPredictSeconds);
  for (int i = 0; i <= kLetOutLooks; ++i) {
    const float t = seconds * static_cast<float>(i) / kLetOutLooks;
    const glm::vec3 p0 = kite.hand + direction * from;
    const glm::vec3 p1 = kite.hand + direction * std::min(to, from + kite.letOutSpeed * t + kLetOutClearance);
    for (const ScriptEngage::Line& line : lines)
      if (!line.target && SegmentDistance(p0, p1, line.hand, KiteEnd(line, t)) < kLetOutClearance) return false;
  }
  return true;
}

float LineLength(const ScriptEngage::Kite& kite) { return glm::length(kite.bridle - kite.hand); }

/// The longest line a let-out reaches along the line's present direction: it stops when the
/// kite's flat distance (x and y) reaches the longest line.
float LongestAlong(const ScriptEngage::Kite& kite, const glm::vec3& direction) {
  const float flat = glm::length(glm::vec2(direction.x, direction.y));
  return flat > 1e-3f ? std::min(kite.longestLine / flat, kLongestLine) : kLongestLine;
}

struct Choice {
  float seconds = -1.0f;
  float length = 0.0f;
  bool better(float s) const { return s >= 0.0f && (seconds < 0.0f || s < seconds); }
};

/// The best swoop after letting out to any length, or at the present one, from the kite as it is.
void TryLetOuts(const ScriptEngage::Kite& kite, const std::vector<ScriptEngage::Line>& lines, Choice& best) {
  const float now = LineLength(kite);
  const glm::vec3 direction = UnitOr(kite.bridle - kite.hand, glm::vec3(0, 1, 0));
  std::vector<float> lengths{now};
  for (float l = std::max(now, kShortestLine) + kLengthSpacing; l <= LongestAlong(kite, direction); l += kLengthSpacing)
    if (LetOutClear(kite, direction, now, l, lines)) lengths.push_back(l);
  const float phases = std::abs(kite.swaySpeed) < kStillSway ? kPhaseSpacing : 360.0f;
  for (float phase = 0.0f; phase < phases; phase += kPhaseSpacing) {
    const glm::vec3 axis = Rotated(kite.forward, kite.right, phase);
    const glm::vec3 body = Rotated(kite.centre - kite.bridle, kite.right, phase);
    const Trace trace = Sweep(kite, axis, direction, body, lines, PhaseWait(kite, phase, 0.0f));
    for (float length : lengths) {
      const float crossing = Crosses(kite, trace, length, kReachMargin);
      if (crossing < 0.0f) continue;
      const float letting = std::max(0.0f, length - now) / std::max(kite.letOutSpeed, 1e-3f);
      const float total = letting + PhaseWait(kite, phase, kite.swaySpeed * letting) + crossing;
      if (best.better(total)) best = {total, length};
    }
  }
}

/// The best swoop after pulling in: a pull-in also swoops, so the kite is turned on first.
void TryPullIns(const ScriptEngage::Kite& kite, const std::vector<ScriptEngage::Line>& lines, Choice& best) {
  const float now = LineLength(kite);
  const glm::vec3 direction = UnitOr(kite.bridle - kite.hand, glm::vec3(0, 1, 0));
  for (int i = 1; i <= kPullInLengths; ++i) {
    const float length = now - 2.0f * kLengthSpacing * static_cast<float>(i);
    if (length < kShortestLine) break;
    const float pulling = (now - length) / std::max(kite.pullInSpeed, 1e-3f);
    const float turned = kite.swoopSpeed * pulling;
    ScriptEngage::Kite after = kite;
    after.bridle = kite.hand + Rotated(direction, -kite.forward, turned) * length;
    after.centre = after.bridle + Rotated(kite.centre - kite.bridle, -kite.forward, turned);
    after.right = Rotated(kite.right, -kite.forward, turned);
    const float phases = std::abs(kite.swaySpeed) < kStillSway ? kPhaseSpacing : 360.0f;
    for (float phase = 0.0f; phase < phases; phase += kPhaseSpacing) {
      const float wait = PhaseWait(after, phase, 0.0f);
      const glm::vec3 axis = Rotated(after.forward, after.right, phase);
      const glm::vec3 body = Rotated(after.centre - after.bridle, after.right, phase);
      const Trace trace =
          Sweep(after, axis, UnitOr(after.bridle - after.hand, direction), body, lines, pulling + wait);
      const float crossing = Crosses(after, trace, length, kReachMargin);
      if (crossing >= 0.0f && best.better(pulling + wait + crossing)) best = {pulling + wait + crossing, length};
    }
  }
}

/// The lines a swoop or let-out from here could meet at all: within the longest line of the hand,
/// also where their kites fly on to.
std::vector<ScriptEngage::Line> InReach(const ScriptEngage::Kite& kite, const std::vector<ScriptEngage::Line>& lines) {
  std::vector<ScriptEngage::Line> near;
  for (const ScriptEngage::Line& line : lines) {
    const float drift = glm::length(line.velocity) * kPredictSeconds;
    if (SegmentDistance(kite.hand, kite.hand, line.hand, line.kite) <= kLongestLine + kOtherLineMargin + drift)
      near.push_back(line);
  }
  return near;
}

// --- the scene ---

struct PlayerLine {
  GameObject* kite = nullptr;
  PlayerRope* rope = nullptr;
  HelicopterController* flight = nullptr;
};

PlayerLine FindPlayerLine() {
  PlayerLine line;
  SPGameManager* manager = SPGameManager::instance.get();
  line.kite = manager ? manager->player.get() : nullptr;
  line.rope = line.kite ? line.kite->GetComponent<PlayerRope>() : nullptr;
  line.flight = line.kite ? line.kite->GetComponent<HelicopterController>() : nullptr;
  return line;
}

GameObject* KiteOf(GameObject& opponent) {
  auto* controller = opponent.GetComponent<OpponentController>();
  return controller ? controller->TargetKite.get() : nullptr;
}

bool SeeKite(World& world, const PlayerLine& line, ScriptEngage::Kite& kite) {
  HelicopterController& flight = *line.flight;
  if (!flight.RopePoint || line.rope->points.empty() || !line.rope->points[0]) return false;
  const Transform& body = line.kite->transform();
  kite.hand = flight.RopePoint->transform().position();
  kite.centre = body.position();
  kite.bridle = line.rope->points[0]->transform().position();
  kite.forward = body.forward();
  kite.right = body.right();
  kite.swoopSpeed = flight.speed;
  kite.swaySpeed = flight.isRightRotation ? flight.randomTurnForce : -flight.randomTurnForce;
  kite.letOutSpeed = flight.dheelSpeed;
  kite.pullInSpeed = flight.speed;
  kite.longestLine = flight.MaxRopeDistance;
  kite.step = Time::fixedDeltaTime();
  auto* walking = world.FindSystem<WalkingCharacter>();
  GameObject* character = walking ? walking->character() : nullptr;
  kite.ground = character ? character->transform().position().y : kite.hand.y - kHandHeight;
  return true;
}

/// Every opponent's line in the air, the one of the kite `target` marked.
std::vector<ScriptEngage::Line> SeeLines(World& world, const GameObject* target) {
  std::vector<ScriptEngage::Line> lines;
  for (EnemyRope* rope : world.FindObjectsOfType<EnemyRope>()) {
    GameObject& kite = rope->gameObject();
    const auto* body = kite.GetComponent<Rigidbody>();
    const glm::vec3 velocity = body ? body->velocity() : glm::vec3(0.0f);
    const glm::vec3 hand = rope->mainPoint ? rope->mainPoint->transform().position()
                                           : kite.transform().position() - glm::vec3(0, kHandHeight, 0);
    for (const Ref<GameObject>& point : rope->points)
      if (point) lines.push_back({hand, point->transform().position(), velocity, &kite == target});
  }
  return lines;
}

const char* ControlName(Control control) {
  switch (control) {
    case Control::Swoop: return "MoveCheck";
    case Control::LetOut: return "Dheel";
    case Control::PullIn: return "Kheench";
    case Control::None: break;
  }
  return "";
}

}  // namespace

// --- the aim ---

bool ScriptEngage::SwoopCrosses(const Kite& kite, const std::vector<Line>& all, float& seconds) {
  const std::vector<Line> lines = InReach(kite, all);
  const glm::vec3 direction = UnitOr(kite.bridle - kite.hand, glm::vec3(0, 1, 0));
  const Trace trace = Sweep(kite, kite.forward, direction, kite.centre - kite.bridle, lines, 0.0f);
  seconds = Crosses(kite, trace, LineLength(kite), kHeldReachMargin);
  return seconds >= 0.0f;
}

ScriptEngage::Plan ScriptEngage::Aim(const Kite& kite, const std::vector<Line>& all) {
  const std::vector<Line> lines = InReach(kite, all);
  Choice best;
  TryLetOuts(kite, lines, best);
  TryPullIns(kite, lines, best);
  Plan plan;
  plan.seconds = best.seconds;
  plan.lineLength = best.length;
  const float now = LineLength(kite);
  if (best.seconds < 0.0f) {
    // Nothing reaches the line from here: a longer line reaches farther when it comes round.
    const glm::vec3 direction = UnitOr(kite.bridle - kite.hand, glm::vec3(0, 1, 0));
    const float longest = LongestAlong(kite, direction);
    if (now < longest - kLengthSlack && LetOutClear(kite, direction, now, longest, lines)) plan.control = Control::LetOut;
    return plan;
  }
  if (best.length > now + kLengthSlack) {
    plan.control = Control::LetOut;
  } else if (best.length < now - kLengthSlack) {
    plan.control = Control::PullIn;
  }
  // A swoop from here, at this very phase and length: taken unless a wait gains enough.
  const Trace trace = Sweep(kite, kite.forward, UnitOr(kite.bridle - kite.hand, glm::vec3(0, 1, 0)),
                            kite.centre - kite.bridle, lines, 0.0f);
  const float swoopNow = Crosses(kite, trace, now, kReachMargin);
  if (swoopNow >= 0.0f && swoopNow <= best.seconds + kWorthWaiting) {
    plan.control = Control::Swoop;
    plan.seconds = swoopNow;
    plan.lineLength = now;
  }
  return plan;
}

// --- flying it ---

std::string ScriptEngage::Start(World&, GameObject& opponent, ScriptFinger& finger) {
  const PlayerLine line = FindPlayerLine();
  if (!line.kite || !line.rope || !line.flight) return "there is no player's kite in this scene";
  if (!KiteOf(opponent)) return Str("\"", opponent.name, "\" flies no kite");
  opponent_ = &opponent;
  opponentName_ = opponent.name;
  finger_ = &finger;
  startedAt_ = Time::time();
  std::string other;
  if (line.rope->isPeach && !FightingTarget(other))
    return Str("the player's kite is in a fight with ", other, "'s line already");
  return "";
}

bool ScriptEngage::FightingTarget(std::string& other) const {
  const PlayerLine line = FindPlayerLine();
  GameObject* touched = line.rope ? line.rope->touchedLine() : nullptr;
  EnemyRope* rope = touched ? touched->GetComponentInParent<EnemyRope>() : nullptr;
  if (rope && opponent_ && &rope->gameObject() == KiteOf(*opponent_)) return true;
  other = rope ? rope->gameObject().name : std::string("another line");
  return false;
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
  if (!opponent_ || !line.rope || !line.flight)
    return Finish(State::Failed, why, Str("\"", opponentName_, "\" or the player's kite is gone"));
  if (line.rope->isPeach) {
    std::string other;
    if (FightingTarget(other)) return Finish(State::Touched, why, "");
    return Finish(State::Failed, why, Str("the line touched ", other, "'s before ", opponentName_, "'s"));
  }
  if (Time::timeScale() == 0.0f)
    return Finish(State::Failed, why, "the game stopped (paused, or over: did the kite touch the ground?)");
  GameObject* target = KiteOf(*opponent_);
  const bool flying = target && target->activeInHierarchy();
  if (Time::time() - startedAt_ > kPatienceSeconds)
    return Finish(State::Failed, why,
                  flying ? Str("the line did not reach ", opponentName_, "'s in ", kPatienceSeconds, " s")
                         : Str(opponentName_, "'s kite was not in the air again within ", kPatienceSeconds, " s"));

  Kite kite;
  // While launching or cooling down no fight can begin: the kite hangs still until it can.
  const bool canFight = !line.rope->isStart && !line.rope->isWaitTime;
  if (!canFight || !flying || !SeeKite(world, line, kite)) {
    Hold(world, "");
    return State::Flying;
  }
  const std::vector<Line> lines = SeeLines(world, target);
  if (heldName_ == ControlName(Control::Swoop)) {
    float seconds = 0.0f;
    // Holding on while the crossing is still ahead; otherwise the swoop has missed: let go.
    if (SwoopCrosses(kite, lines, seconds)) return State::Flying;
  }
  Plan plan = Aim(kite, lines);
  // A kite that has not swooped yet has no sway to choose a swoop's plane with: a tap wakes it.
  if (plan.control == Control::None && std::abs(kite.swaySpeed) < kStillSway) plan.control = Control::Swoop;
  Hold(world, ControlName(plan.control));
  return State::Flying;
}

void ScriptEngage::Stop() {
  if (held_ && finger_) finger_->Lift(held_);
  held_ = 0;
  heldName_.clear();
}

}  // namespace kf
