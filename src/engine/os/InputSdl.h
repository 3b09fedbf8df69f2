#pragma once
// Feeds kf::Input from SDL: keys by lower-case name, Escape and the gamepad's B as the back key,
// the gamepad's left stick as the "pad" source of the axes, and gamepad rumble for vibration.
#include <set>
#include <string>

#include <SDL.h>

namespace kf {

class InputSdl {
 public:
  InputSdl() = default;
  InputSdl(const InputSdl&) = delete;
  InputSdl& operator=(const InputSdl&) = delete;
  ~InputSdl();

  /// Starts the gamepad subsystem, opens connected pads and installs the vibration handler.
  void Open();
  void Close();

  /// Takes keyboard and gamepad events; returns true when the event was one of them.
  bool HandleEvent(const SDL_Event& event);
  /// Lets go of every held key and centres the stick (the window lost the focus).
  void ReleaseAll();
  /// Rumbles the active gamepad once; false when none is connected.
  bool Rumble();
  bool hasGamepad() const { return pad_ != nullptr; }

  /// The game's name of a key: SDL's name in lower case ("a", "space", "escape", "f3", "left").
  static std::string KeyName(SDL_Keycode key);
  /// The game's name of a key as a person writes it ("F3", "Left", "space"); empty when there is
  /// no such key.
  static std::string KeyNameFor(const std::string& written);
  /// A key going down or up, from the keyboard or a script: the key itself, and Escape (or the
  /// system's back key) is also the back key.
  static void FeedKey(const std::string& name, bool down);
  /// A stick reading in [-1, 1] with the dead zone cut out and the rest stretched back to [0, 1].
  static float ApplyDeadZone(float raw, float deadZone);

  static constexpr float kStickDeadZone = 0.22f;

 private:
  void OpenPad(int deviceIndex);
  void ClosePad();

  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID padId_ = -1;
  std::set<std::string> held_;
  bool ownsSubsystem_ = false;
};

}  // namespace kf
