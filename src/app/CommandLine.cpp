/*
 * Reads the arguments in one pass from left to right into a CommandLine whose members start at
 * their defaults. Options that take a value pull in the next argument, and small strict parsers
 * reject text that is only partly a number. The first problem fills the error text, which ends the
 * loop, so later arguments go unread. Other members may already be set by then, so a caller has to
 * look at the error first.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "engine/scene/Log.h"

namespace kf {
namespace {
// The digit check comes first because strtoull itself would accept leading spaces and a minus
// sign, wrapping "-1" to a huge value; errno then catches overflow.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  out = std::strtoull(text.c_str(), nullptr, 10);
  return errno == 0;
}

bool ParseSeconds(const std::string& text, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // Text left after the number, as in "5s", fails the end check; NaN fails the comparison with 0,
  // and infinity the upper bound.
  return !text.empty() && end && *end == '\0' && errno == 0 && out >= 0 && out < 1e7;
}

bool ParseRate(const std::string& text, double& out) { return ParseSeconds(text, out) && out <= 1.0; }

bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  uint64_t a = 0, b = 0;
  // Splitting at the first x makes "800x600x2" fail, since "600x2" is not all digits.
  if (x == std::string::npos || !ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b))
    return false;
  if (a < 320 || b < 240 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}
}  // namespace

const char* CommandLineUsage() {
  return "usage: kitefield [--data-dir DIR] [--seed N] [--window WxH] [--fullscreen] [--script FILE] [--gallery]\n"
         "       kitefield --headless [--data-dir DIR] [--seed N] [--script FILE] [--seconds T] [--quiet]\n"
         "  and in both: [--ad-latency SECONDS] [--ad-fill RATE] [--ad-open-failure RATE] for the local ad networks\n"
         "  (a RATE from 0 to 1; unset, the settings AdLoadLatency, AdFillRate, AdOpenFailureRate or 0.5 s, 1, 0)\n";
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (size_t i = 0; i < args.size() && cl.error.empty(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        cl.error = Str(a, " needs a value");
        return false;
      }
      // Moving i on makes the loop skip the value, while a still refers to the option's own name.
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") cl.headless = true;
    else if (a == "--gallery") cl.gallery = true;
    else if (a == "--fullscreen") cl.fullscreen = true;
    else if (a == "--quiet") cl.quiet = true;
    else if (a == "--help" || a == "-h") cl.help = true;
    else if (a == "--data-dir") value(cl.dataDir);
    else if (a == "--script") value(cl.script);
    else if (a == "--seed") {
      uint64_t s = 0;
      // When the value is missing, && skips the parser, so the message already set is kept.
      if (value(v) && !ParseUnsigned(v, s)) cl.error = Str("--seed takes a whole number, not '", v, "'");
      cl.seed = s;
    } else if (a == "--seconds") {
      double s = 0;
      if (value(v) && !ParseSeconds(v, s)) cl.error = Str("--seconds takes a number of seconds, not '", v, "'");
      cl.seconds = s;
    } else if (a == "--ad-latency") {
      double s = 0;
      if (value(v) && !ParseSeconds(v, s)) cl.error = Str("--ad-latency takes a number of seconds, not '", v, "'");
      cl.adLatency = s;
    } else if (a == "--ad-fill" || a == "--ad-open-failure") {
      double rate = 0;
      if (value(v) && !ParseRate(v, rate)) cl.error = Str(a, " takes a share from 0 to 1, not '", v, "'");
      (a == "--ad-fill" ? cl.adFillRate : cl.adOpenFailureRate) = rate;
    } else if (a == "--window") {
      if (value(v) && !ParseSize(v, cl.windowWidth, cl.windowHeight))
        cl.error = Str("--window takes WIDTHxHEIGHT (at least 320x240), not '", v, "'");
    } else {
      cl.error = Str("unknown argument '", a, "'");
    }
  }
  return cl;
}

}  // namespace kf
