#pragma once
// A script's fingers. They touch controls where a player would (at the centre) through the same
// layout, hit testing and pointer routing as a finger on the window, so a control a player cannot
// reach (under a dimmed pop-up, behind another widget, off the screen, greyed out) refuses a
// script as well, with one line saying why. Headless runs touch a virtual 1280 x 720 screen.
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"

namespace kf {

/// The screen the fingers touch: its layout, its pointer routing and its size in pixels.
struct ScriptScreen {
  UILayout* layout = nullptr;
  UIPointer* pointer = nullptr;
  std::function<glm::vec2()> size;
};

class ScriptFinger {
 public:
  /// The size of the screen a headless run lays its UI out on.
  static constexpr float kVirtualWidth = 1280.0f;
  static constexpr float kVirtualHeight = 720.0f;

  /// Touches the virtual screen of a headless run.
  ScriptFinger();
  /// Touches another screen (a window's own layout and pointer) from now on.
  void UseScreen(ScriptScreen screen);

  /// Why a finger cannot reach the control now ("is covered by the pop-up \"X\""), or empty.
  std::string Unreachable(World& world, const Widget& control);
  /// Why the widget does not lie wholly inside the screen with its centre uncovered, or empty.
  std::string NotOnScreen(World& world, const Widget& widget);
  /// Taps the button's centre; empty when that clicked it, otherwise why not.
  std::string Tap(World& world, Button& button);
  /// Puts a finger down on the control's centre and keeps it there; returns the finger, or 0
  /// with the reason in `why`. With a `push` the finger then slides that far from the centre, in
  /// halves of the control's size, +x right and +y up (a joystick pushed to its rim at length 1).
  long long PutDown(World& world, Widget& control, std::string& why, glm::vec2 push = glm::vec2(0.0f));
  /// Lifts a finger that PutDown put down (its control may be gone by now).
  void Lift(long long finger);

 private:
  void Relayout(World& world);
  /// The widget's place in this frame's layout, or -1 when it is not on an active canvas.
  int IndexOf(const Widget& w) const;
  /// What takes a touch at `point` before the widget placed at `index` does: a widget drawn over
  /// it that takes touches (its own children aside), or a dimmed pop-up (which wins: it is the
  /// reason); nullptr when nothing.
  const PlacedWidget* CoverAt(int index, glm::vec2 point) const;
  bool OnScreen(glm::vec2 point) const;

  UILayout ownLayout_;
  UIPointer ownPointer_;
  ScriptScreen screen_;
  long long nextFinger_;
  std::map<long long, glm::vec2> down_;  // where each finger rests
};

}  // namespace kf
