#include "app/WindowRunner.h"

#include "platform/Log.h"

namespace kf {

int RunWindow(const CommandLine&) {
  Log::Error("this build has no window yet; use --headless");
  return 2;
}

}  // namespace kf
