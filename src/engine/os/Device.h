#pragma once
// Device services: vibration, network reachability, opening an address, quitting, the local clock.
// Each engine has its own device state (overrides, counters, the quit request); these use the
// current engine's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kf {

class Device {
 public:
  /// Vibrates once: gamepad rumble through the installed handler, otherwise a log line.
  static void Vibrate();
  /// The window installs a handler that rumbles a gamepad and returns true when it did.
  static void SetVibrationHandler(std::function<bool()> handler);
  static int vibrationCount();

  /// Whether the machine has a usable network link, unless overridden (scripts: "net on|off");
  /// headless runs are reachable until overridden, whatever this machine's interfaces.
  static bool IsNetworkReachable();
  static void SetNetworkOverride(std::optional<bool> reachable);

  /// Opens an address with the system's handler (never through a shell); headless runs only log it.
  static void OpenURL(const std::string& address);
  static void SetHeadless(bool headless);
  static const std::string& lastOpenedUrl();

  /// Asks the runner to end the program after this frame.
  static void Quit();
  static bool quitRequested();

  /// Local time in ticks of 100 ns since 0001-01-01 00:00, moved by AdvanceClock.
  static int64_t NowTicks();
  static void AdvanceClock(double seconds);

  /// Back to a fresh device, keeping the headless flag.
  static void Reset();
};

}  // namespace kf
