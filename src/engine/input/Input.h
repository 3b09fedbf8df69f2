#pragma once
// Player input as the game reads it: named axes, keys, named touch buttons, drags across the view
// and the back key.
// The window feeds it from SDL (keyboard, mouse, touch, gamepad); scripts feed it in any mode.
// Each engine has its own input; these read and feed the current engine's.
#include <string>

#include <glm/glm.hpp>

namespace kf {

enum class TouchPhase { Began, Moved, Stationary, Ended };

/// A finger on the screen this frame: screen pixels, origin top-left.
struct Touch {
  long long id = 0;
  glm::vec2 position{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  /// "Horizontal" or "Vertical", in [-1, 1]: keys (WASD, arrows), gamepad stick, on-screen
  /// joystick and scripted values added together and clamped. Unknown names read 0.
  static float GetAxis(const std::string& name);
  /// Sets one source's contribution to an axis ("keys", "pad", "joystick", "script").
  static void SetAxisSource(const std::string& axis, const std::string& source, float value);

  /// Keys by lower-case name: "w", "a", "space", "escape", "f3", "left", ...
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);
  static bool GetKeyUp(const std::string& key);
  static void SetKey(const std::string& key, bool down);

  /// A named touch button pressed this frame (the flight toggle "Fly", ...).
  static bool GetTouchButtonDown(const std::string& name);
  static void PressTouchButton(const std::string& name);

  /// How far the fingers and the mouse that drag across the open view (touching no control) moved
  /// this frame, in screen heights, +x right and +y down: what turns an orbit camera.
  static glm::vec2 GetViewDrag();
  static void AddViewDrag(glm::vec2 screenHeights);

  /// The fingers on the screen, first down first; a lifted finger is listed (Ended) for the
  /// frame it lifted in.
  static int touchCount();
  static Touch GetTouch(int index);
  /// A finger went down (Began), moved or lifted (Ended); the window feeds its fingers here.
  static void FeedTouch(long long id, glm::vec2 position, TouchPhase phase);

  /// The device's back key (Escape, gamepad B) pressed this frame; false for everyone but the
  /// holder while a modal screen holds the key.
  static bool BackPressed();
  static void PressBack();
  /// A modal screen (an advertisement's card) takes the back key for itself until it lets go.
  static void HoldBack(const void* holder);
  static void ReleaseBack(const void* holder);
  /// The back key pressed this frame, as its holder sees it.
  static bool BackPressedFor(const void* holder);

  /// Clears what lasts one frame (key edges, touch presses, back); the engine does it at the end
  /// of each frame.
  static void EndFrame();
  /// Forgets everything, as a fresh engine starts.
  static void Reset();
};

}  // namespace kf
