/*
 * Collects fed input in one InputState per engine and answers the game's queries from it. Feeding
 * calls change the state during a frame; EndFrame then drops key edges, touch presses, drags and
 * the back press, while held keys, axis sources and the back holder last. Input must therefore be
 * fed before the game reads it and EndFrame called after.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "engine/scene/Engine.h"

namespace kf {
namespace {
/// The input of one engine.
struct InputState {
  std::map<std::string, std::map<std::string, float>> axes;
  std::set<std::string> held, down, up, touches;
  bool back = false;
  /// The modal screen that takes the back key, or nullptr.
  const void* backHolder = nullptr;
  glm::vec2 viewDrag{0.0f};
  std::vector<Touch> fingers;
  /// Called by the engine after every frame.
  void EndFrame() {
    down.clear();
    up.clear();
    touches.clear();
    // Lifted fingers go before the phases are reset; the other way round, Ended would be
    // overwritten and they would stay listed.
    fingers.erase(std::remove_if(fingers.begin(), fingers.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                  fingers.end());
    for (Touch& t : fingers) t.phase = TouchPhase::Stationary;
    back = false;
    viewDrag = glm::vec2(0.0f);
  }
};
InputState& S() { return Engine::CurrentService<InputState>(); }

// Two keys for the same side count once, and opposite sides cancel to 0.
float KeyAxis(const char* negA, const char* negB, const char* posA, const char* posB) {
  auto& held = S().held;
  float v = 0;
  if (held.count(negA) || held.count(negB)) v -= 1;
  if (held.count(posA) || held.count(posB)) v += 1;
  return v;
}
}  // namespace

float Input::GetAxis(const std::string& name) {
  float total = 0;
  if (name == "Horizontal")
    total += KeyAxis("a", "left", "d", "right");
  else if (name == "Vertical")
    total += KeyAxis("s", "down", "w", "up");
  else
    return 0;
  // Sources add to the keys: "d" held plus a joystick at 0.5 makes 1.5, clamped to 1.
  auto it = S().axes.find(name);
  if (it != S().axes.end())
    for (const auto& [source, value] : it->second) total += value;
  return std::clamp(total, -1.0f, 1.0f);
}

void Input::SetAxisSource(const std::string& axis, const std::string& source, float value) {
  // The value stays until the same source writes again, so a released stick has to feed 0.
  S().axes[axis][source] = std::clamp(value, -1.0f, 1.0f);
}

bool Input::GetKey(const std::string& key) { return S().held.count(key) > 0; }
bool Input::GetKeyDown(const std::string& key) { return S().down.count(key) > 0; }
bool Input::GetKeyUp(const std::string& key) { return S().up.count(key) > 0; }

void Input::SetKey(const std::string& key, bool isDown) {
  auto& s = S();
  if (isDown) {
    // Only a real change makes an edge: a repeated down for a held key is ignored, as is an up for
    // a key that isn't held.
    if (s.held.insert(key).second) s.down.insert(key);
  } else if (s.held.erase(key)) {
    s.up.insert(key);
  }
}

bool Input::GetTouchButtonDown(const std::string& name) { return S().touches.count(name) > 0; }
void Input::PressTouchButton(const std::string& name) { S().touches.insert(name); }

glm::vec2 Input::GetViewDrag() { return S().viewDrag; }
void Input::AddViewDrag(glm::vec2 screenHeights) { S().viewDrag += screenHeights; }

int Input::touchCount() { return static_cast<int>(S().fingers.size()); }

Touch Input::GetTouch(int index) {
  const auto& fingers = S().fingers;
  // An index out of range gives a default Touch, not an error.
  return index >= 0 && static_cast<size_t>(index) < fingers.size() ? fingers[static_cast<size_t>(index)] : Touch{};
}

void Input::FeedTouch(long long id, glm::vec2 position, TouchPhase phase) {
  auto& fingers = S().fingers;
  auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Touch& t) { return t.id == id; });
  if (it == fingers.end()) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Moved) return;  // a finger never seen going down
    fingers.push_back({id, position, TouchPhase::Began});
    return;
  }
  it->position = position;
  // A finger that went down this frame stays "began" however it moves until the frame ends.
  if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended) it->phase = phase;
}

bool Input::BackPressed() { return S().back && !S().backHolder; }
void Input::PressBack() { S().back = true; }
void Input::HoldBack(const void* holder) { S().backHolder = holder; }
void Input::ReleaseBack(const void* holder) {
  // Only the current holder can let go, so a late release from an earlier screen doesn't free a
  // newer one's hold.
  if (S().backHolder == holder) S().backHolder = nullptr;
}
bool Input::BackPressedFor(const void* holder) { return S().back && holder && S().backHolder == holder; }

void Input::EndFrame() { S().EndFrame(); }

void Input::Reset() { S() = InputState{}; }

}  // namespace kf
