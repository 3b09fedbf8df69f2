/*
 * Keeps everything the device calls remember in one record per engine, fetched afresh through S()
 * by each method that needs it, so switching the current engine switches the whole device.
 * Overrides and the headless flag are consulted before the real machine, which keeps scripted runs
 * repeatable. Requests such as quitting or opening an address are recorded in the same record, to
 * be read back through the getters.
 */
#include "engine/os/Device.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <ctime>

#include <SDL.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Log.h"

namespace kf {
namespace {
/// The device as one engine sees it.
struct DeviceState {
  std::function<bool()> vibrationHandler;
  int vibrations = 0;
  // Empty means not overridden; a stored false is an override too and forces the network to look
  // unreachable.
  std::optional<bool> network;
  bool headless = false;
  std::string lastUrl;
  bool quit = false;
  double clockOffset = 0;
};
DeviceState& S() { return Engine::CurrentService<DeviceState>(); }
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

bool HasNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    // An interface can be listed without an address, and reading its family would then dereference
    // null.
    if (!a->ifa_addr) continue;
    bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    bool loopback = a->ifa_flags & IFF_LOOPBACK;
    int family = a->ifa_addr->sa_family;
    found = up && !loopback && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return found;
}
}  // namespace

void Device::Vibrate() {
  ++S().vibrations;
  // A handler that returns false did not rumble, so the call falls through to the log line.
  if (S().vibrationHandler && S().vibrationHandler()) return;
  Log::Info("vibrate");
}
void Device::SetVibrationHandler(std::function<bool()> handler) { S().vibrationHandler = std::move(handler); }
int Device::vibrationCount() { return S().vibrations; }

// Headless runs are the same on every machine: reachable unless a script says otherwise.
bool Device::IsNetworkReachable() {
  if (S().network) return *S().network;
  return S().headless || HasNetworkInterface();
}
void Device::SetNetworkOverride(std::optional<bool> reachable) { S().network = reachable; }

void Device::OpenURL(const std::string& address) {
  S().lastUrl = address;
  Log::Info(Str("open address ", address));
  if (S().headless) return;
  if (SDL_OpenURL(address.c_str()) != 0) Log::Error(Str("could not open address: ", SDL_GetError()));
}
void Device::SetHeadless(bool headless) { S().headless = headless; }
const std::string& Device::lastOpenedUrl() { return S().lastUrl; }

void Device::Quit() { S().quit = true; }
bool Device::quitRequested() { return S().quit; }

int64_t Device::NowTicks() {
  using namespace std::chrono;
  // The offset is added before the zone lookup, so the daylight saving rule applied is that of the
  // shifted moment.
  auto now = system_clock::now() + duration_cast<system_clock::duration>(duration<double>(S().clockOffset));
  int64_t unixTicks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The zone offset is in seconds east of UTC: one hour ahead is 3600 * 10000000 = 36000000000
  // ticks.
  int64_t offsetTicks = static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
  return kUnixEpochTicks + unixTicks + offsetTicks;
}
void Device::AdvanceClock(double seconds) { S().clockOffset += seconds; }

void Device::Reset() {
  bool headless = S().headless;
  // This also drops the vibration handler, which has to be installed again before anything
  // rumbles.
  S() = DeviceState{};
  S().headless = headless;
}

}  // namespace kf
