/*
 * Translates SDL keyboard and gamepad events into calls on Input, and offers the pad's rumble to
 * Device as its vibration handler. Open has to run before a pad can be used, and Close, which the
 * destructor also calls, undoes it. At most one pad is active at a time, and its instance id
 * filters the stick and removal events. Keys that went down through HandleEvent are remembered
 * until they come up, so that ReleaseAll can let go of them.
 */
#include "engine/os/InputSdl.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/os/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"

namespace kf {
namespace {
constexpr Uint16 kRumbleStrength = 0xB000;
constexpr Uint32 kRumbleMs = 220;
}  // namespace

InputSdl::~InputSdl() { Close(); }

std::string InputSdl::KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string InputSdl::KeyNameFor(const std::string& written) {
  const SDL_Keycode key = SDL_GetKeyFromName(written.c_str());
  return key == SDLK_UNKNOWN ? std::string() : KeyName(key);
}

void InputSdl::FeedKey(const std::string& name, bool down) {
  Input::SetKey(name, down);
  // Only the press counts as back, so one tap of the key does not go back twice.
  if (down && (name == "escape" || name == "ac back")) Input::PressBack();
}

float InputSdl::ApplyDeadZone(float raw, float deadZone) {
  const float magnitude = std::fabs(raw);
  if (magnitude <= deadZone) return 0.0f;
  // With a dead zone of 0.22, a raw 0.61 gives (0.61 - 0.22) / 0.78 = 0.5. Output starts from 0 at
  // the edge of the zone, so the stick does not jump when it leaves it.
  const float stretched = std::min(1.0f, (magnitude - deadZone) / (1.0f - deadZone));
  return raw < 0 ? -stretched : stretched;
}

void InputSdl::Open() {
  if (!ownsSubsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) ownsSubsystem_ = true;
    else Log::Info(Str("no gamepad support: ", SDL_GetError()));
  }
  for (int i = 0; ownsSubsystem_ && i < SDL_NumJoysticks() && !pad_; ++i)
    if (SDL_IsGameController(i)) OpenPad(i);
  Device::SetVibrationHandler([this] { return Rumble(); });
}

void InputSdl::Close() {
  // The handler captures this object, so it must be removed before the object is gone.
  Device::SetVibrationHandler(nullptr);
  ReleaseAll();
  ClosePad();
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  ownsSubsystem_ = false;
}

void InputSdl::OpenPad(int deviceIndex) {
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) return;
  // SDL opens a pad by device index but names it by instance id in later events, so the id is kept
  // for comparing.
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  Log::Info(Str("gamepad connected: ", SDL_GameControllerName(pad_) ? SDL_GameControllerName(pad_) : "unnamed"));
}

void InputSdl::ClosePad() {
  if (!pad_) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  // A closed pad sends no more stick events, so its last reading has to be replaced by zero here.
  Input::SetAxisSource("Horizontal", "pad", 0.0f);
  Input::SetAxisSource("Vertical", "pad", 0.0f);
}

bool InputSdl::Rumble() { return pad_ && SDL_GameControllerRumble(pad_, kRumbleStrength, kRumbleStrength, kRumbleMs) == 0; }

void InputSdl::ReleaseAll() {
  for (const std::string& key : held_) Input::SetKey(key, false);
  held_.clear();
  Input::SetAxisSource("Horizontal", "pad", 0.0f);
  Input::SetAxisSource("Vertical", "pad", 0.0f);
}

bool InputSdl::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = event.type == SDL_KEYDOWN;
      if (down && event.key.repeat) return true;  // a held key is one press
      const std::string name = KeyName(event.key.keysym.sym);
      if (name.empty()) return true;
      FeedKey(name, down);
      if (down) held_.insert(name);
      else held_.erase(name);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index, as OpenPad expects; for a removed one it is
      // the instance id.
      if (!pad_) OpenPad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && event.cdevice.which == padId_) ClosePad();
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (event.caxis.which != padId_) return true;
      // SDL readings run from -32768 to 32767, so full left comes out slightly below -1 and is
      // clamped on the next line.
      const float raw = static_cast<float>(event.caxis.value) / 32767.0f;
      const float v = ApplyDeadZone(std::clamp(raw, -1.0f, 1.0f), kStickDeadZone);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Input::SetAxisSource("Horizontal", "pad", v);
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Input::SetAxisSource("Vertical", "pad", -v);  // stick up is +
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) Input::PressBack();
      return true;
    default: return false;
  }
}

}  // namespace kf
