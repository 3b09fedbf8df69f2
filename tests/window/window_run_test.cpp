// The real program in a real window: a private X server (Xvfb, or SDL's offscreen driver where
// there is none), scripts that click through the splash and the menu, and screenshots that must
// show a drawn frame, not a blank one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "TestSupport.h"
#include "app/Startup.h"
#include "core/SceneNames.h"
#include "engine/ui/UI.h"

extern char** environ;

namespace kf {
namespace {
using Clock = std::chrono::steady_clock;

struct RunResult {
  int exitCode = -1;
  std::string output;
};

/// This process's environment with some names set and some removed.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& set,
                                          const std::vector<std::string>& unset) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool drop = set.count(name) > 0;
    for (const auto& u : unset) drop = drop || u == name;
    if (!drop) env.push_back(entry);
  }
  for (const auto& [name, value] : set) env.push_back(name + "=" + value);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

/// Starts a program without a shell; its stdout and stderr go to `outputFd` (or are dropped).
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, int outputFd, int keepFd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
    posix_spawn_file_actions_adddup2(&actions, outputFd, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  (void)keepFd;  // inherited as it is: no close-on-exec
  pid_t pid = -1;
  auto args = Pointers(argv);
  auto envp = Pointers(env);
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

/// A private X server for one test: Xvfb picks a free display itself and reports it on a pipe.
class DisplayServer {
 public:
  DisplayServer() {
    const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
    std::string xvfb;
    for (const char* c : candidates)
      if (access(c, X_OK) == 0) xvfb = c;
    if (xvfb.empty()) return;  // falls back to SDL's offscreen driver
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24", "-nolisten", "tcp"},
                 ChildEnvironment({}, {}), -1, fds[1]);
    close(fds[1]);
    std::string number;
    const auto deadline = Clock::now() + std::chrono::seconds(15);
    pollfd p{fds[0], POLLIN, 0};
    while (pid_ > 0 && Clock::now() < deadline && number.find('\n') == std::string::npos) {
      if (poll(&p, 1, 200) <= 0) continue;
      char buffer[32];
      ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      Stop();
      return;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    // The socket is there once the number is written; wait for it anyway on a slow machine.
    const std::string socket = "/tmp/.X11-unix/X" + number.substr(0, number.find('\n'));
    while (!std::filesystem::exists(socket) && Clock::now() < deadline) usleep(20000);
  }
  ~DisplayServer() { Stop(); }

  /// Names to set for a child that should draw on this display.
  std::map<std::string, std::string> environment() const {
    std::map<std::string, std::string> names;
    if (display_.empty())
      names["SDL_VIDEODRIVER"] = "offscreen";
    else
      names["DISPLAY"] = display_;
    // Under the sanitizers, the leak check of a windowed game at exit stops the GL driver's worker
    // threads to scan them, and now and then its tracer crashes on one of them (signal 11 inside
    // the sanitizer). Headless runs and the test program itself keep the leak check; a windowed
    // child keeps every other check.
    if (const char* asan = std::getenv("ASAN_OPTIONS")) names["ASAN_OPTIONS"] = std::string(asan) + ":detect_leaks=0";
    return names;
  }
  bool real() const { return !display_.empty(); }

 private:
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
  std::string display_;
};

/// Runs the game binary with the arguments and waits (at most 50 s) for it to end.
RunResult RunGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& set,
                  const std::vector<std::string>& unset = {}) {
  RunResult result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  std::vector<std::string> argv{KF_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  // No sound card is needed to test the window.
  std::map<std::string, std::string> env = set;
  env["ALSOFT_DRIVERS"] = "null";
  pid_t pid = Spawn(argv, ChildEnvironment(env, unset), fds[1]);
  close(fds[1]);
  if (pid <= 0) {
    close(fds[0]);
    return result;
  }
  const auto deadline = Clock::now() + std::chrono::seconds(50);
  pollfd p{fds[0], POLLIN, 0};
  bool killed = false;
  for (;;) {
    if (Clock::now() > deadline && !killed) {
      kill(pid, SIGKILL);
      killed = true;
      result.output += "\n[killed after 50 s]";
    }
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

struct PictureCheck {
  int width = 0, height = 0;
  size_t distinctColours = 0;
  double largestShare = 1.0;  // of the most common colour
};

PictureCheck Inspect(const std::string& path) {
  PictureCheck check;
  int channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &check.width, &check.height, &channels, 3);
  if (!pixels) return check;
  std::map<uint32_t, size_t> counts;
  const size_t n = static_cast<size_t>(check.width) * check.height;
  for (size_t i = 0; i < n; ++i)
    ++counts[(uint32_t(pixels[i * 3]) << 16) | (uint32_t(pixels[i * 3 + 1]) << 8) | pixels[i * 3 + 2]];
  stbi_image_free(pixels);
  size_t largest = 0;
  for (const auto& [colour, count] : counts) largest = std::max(largest, count);
  check.distinctColours = counts.size();
  check.largestShare = n ? static_cast<double>(largest) / static_cast<double>(n) : 1.0;
  return check;
}

/// A drawn frame: the requested size, many colours (text edges, shading), no colour taking it all.
void ExpectDrawn(const std::string& path, int width, int height) {
  SCOPED_TRACE(path);
  const PictureCheck c = Inspect(path);
  ASSERT_GT(c.width, 0) << "no readable picture";
  EXPECT_EQ(c.width, width);
  EXPECT_EQ(c.height, height);
  EXPECT_GE(c.distinctColours, 8u);
  EXPECT_LT(c.largestShare, 0.95);
}

class WindowRunTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& body) {
    std::ofstream(dir.file(name)) << body;
    return dir.file(name);
  }
  void Profile(const std::string& json) { std::ofstream(dir.file("PlayerData.json")) << json; }
  RunResult Play(const std::string& script, const std::string& size = "1280x720", bool gallery = false) {
    std::vector<std::string> args{"--data-dir", dir.path(), "--window", size, "--script", script};
    if (gallery) args.push_back("--gallery");
    return RunGame(args, display.environment());
  }

  test::TempDir dir;
  DisplayServer display;
};

TEST_F(WindowRunTest, SplashAndMenuAreDrawnAndTheMenuClicksThrough) {
  const std::string splash = dir.file("splash.png"), menu = dir.file("menu.png");
  auto run = Play(Script("flow.txt",
                         "frames 2\n"
                         "screenshot " + splash + "\n"
                         "wait 6.1\n"
                         "expect scene Menu\n"
                         "frames 2\n"
                         "screenshot " + menu + "\n"
                         "press PlayFreeModeGame\n"
                         "frames 2\n"
                         "expect scene GamePlay\n"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectDrawn(splash, 1280, 720);
  ExpectDrawn(menu, 1280, 720);
  EXPECT_NE(run.output.find("median"), std::string::npos) << "the run reports its frame times";
}

TEST_F(WindowRunTest, APopUpCoversTheMenuAtTheSmallWindowSize) {
  Profile(R"({"Login":1,"RateUsTurn":9})");  // the tenth menu start offers the rate prompt
  auto covered = Play(Script("covered.txt",
                             "wait 6.1\n"
                             "expect active RateUsPanel\n"
                             "press PlayFreeModeGame\n"),
                      "800x480");
  EXPECT_EQ(covered.exitCode, 1) << covered.output;
  EXPECT_NE(covered.output.find("\"PlayFreeModeGame\" cannot be pressed: it is covered by the pop-up \"RateUsPanel\""),
            std::string::npos)
      << covered.output;

  Profile(R"({"Login":1,"RateUsTurn":9})");
  const std::string shot = dir.file("small-menu.png");
  auto dismissed = Play(Script("dismiss.txt",
                               "wait 6.1\n"
                               "press RateUsLater\n"
                               "expect inactive RateUsPanel\n"
                               "screenshot " + shot + "\n"
                               "press PlayFreeModeGame\n"
                               "frames 2\n"
                               "expect scene GamePlay\n"),
                        "800x480");
  EXPECT_EQ(dismissed.exitCode, 0) << dismissed.output;
  ExpectDrawn(shot, 800, 480);
}

TEST_F(WindowRunTest, GalleryIsDrawn) {
  const std::string shot = dir.file("gallery.png");
  auto run = Play(Script("gallery.txt", "frames 30\nscreenshot " + shot + "\n"), "1280x720", true);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectDrawn(shot, 1280, 720);
}

TEST_F(WindowRunTest, ScreenshotIntoAMissingFolderIsAScriptError) {
  auto run = Play(Script("bad.txt", "screenshot " + dir.file("no/such/folder/x.png") + "\n"));
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("does not exist"), std::string::npos) << run.output;
}

// The window runs at the display's pace, not at the fixed 60 frames of a headless run: the bot
// still flies the kite into Opponent1's line with the on-screen controls, and seven presses cut it.
TEST_F(WindowRunTest, TheKiteIsFlownIntoAnOpponentsLineAndCut) {
  const std::string shot = dir.file("fight.png");
  std::string script =
      "wait 6.1\nset profile TutotialCompleted 1\npress PlayFreeModeGame\nwait 1\n"
      "teleport Opponent1\naxis Vertical 1 1.5\npress StartFlyingPress\nwait 2.5\n"
      "engage Opponent1\nexpect active PeachButton\nscreenshot " + shot + "\n";
  for (int i = 0; i < 7; ++i) script += "press PeachButton\nframes 4\n";
  script += "expect profile Score 20\nexpect profile TotalKiteCut 1\nexpect inactive OpponentKite1\n";
  auto run = Play(Script("fight.txt", script));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectDrawn(shot, 1280, 720);
}

/// The output lines that start with `prefix`.
std::vector<std::string> LinesStartingWith(const std::string& output, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

TEST_F(WindowRunTest, APressUnderTheRatePromptFailsHeadlessAndInTheWindowAlike) {
  const std::string script = Script("rate.txt", "wait 6.1\nexpect active RateUsPanel\npress PlayFreeModeGame\n");
  auto refusal = [&](const RunResult& run) {
    for (const auto& line : LinesStartingWith(run.output, script))
      if (line.find("cannot be pressed") != std::string::npos) return line;
    return std::string("no refusal in: ") + run.output;
  };
  Profile(R"({"Login":1,"RateUsTurn":9})");  // the tenth menu start offers the rate prompt
  const RunResult headless = RunGame({"--headless", "--data-dir", dir.path(), "--script", script}, {});
  Profile(R"({"Login":1,"RateUsTurn":9})");
  const RunResult window = Play(script);
  EXPECT_EQ(headless.exitCode, 1) << headless.output;
  EXPECT_EQ(window.exitCode, 1) << window.output;
  EXPECT_EQ(refusal(headless), script + ":3: \"PlayFreeModeGame\" cannot be pressed: it is covered by the pop-up \"RateUsPanel\"");
  EXPECT_EQ(refusal(window), refusal(headless));
}

TEST_F(WindowRunTest, TheSameSeedAndScriptGiveTheSameStateHeadlessTwiceAndInAWindow) {
  // The menu's kites drift between the first two fingerprints, so they must differ.
  const std::string script = Script("same.txt",
                                    "wait 6.1\nstate\nwait 0.5\nstate\n"
                                    "set profile Score 1500\npress PlayFreeModeGame\nwait 1\nsave\nstate\n");
  auto states = [&](bool headless) {
    test::TempDir data;
    std::vector<std::string> args{"--seed", "7", "--data-dir", data.path(), "--script", script};
    if (headless) args.insert(args.begin(), "--headless");
    else args.insert(args.end(), {"--window", "1280x720"});
    const RunResult run = RunGame(args, display.environment());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return LinesStartingWith(run.output, "state: ");
  };
  const auto first = states(true), second = states(true), window = states(false);
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first[0], first[1]) << "the fingerprint sees the kites move";
  EXPECT_NE(first[1], first[2]) << "and the profile change";
  EXPECT_EQ(first, second) << "two headless runs agree on the profile, every position and the log";
  // A window logs lines of its own (the renderer, the frame times): the profile and positions agree.
  auto withoutLog = [](std::vector<std::string> lines) {
    for (auto& line : lines) line = line.substr(0, line.find(", log "));
    return lines;
  };
  EXPECT_EQ(withoutLog(window), withoutLog(first));
}

/// The share of pixels inside the rectangle that differ between two pictures of one size.
double ChangedShare(const std::string& a, const std::string& b, int x0, int y0, int x1, int y1) {
  int wa = 0, ha = 0, wb = 0, hb = 0, channels = 0;
  unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &channels, 3);
  unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &channels, 3);
  double share = -1;
  if (pa && pb && wa == wb && ha == hb) {
    long changed = 0, total = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++total) {
        const size_t i = (static_cast<size_t>(y) * wa + x) * 3;
        changed += pa[i] != pb[i] || pa[i + 1] != pb[i + 1] || pa[i + 2] != pb[i + 2];
      }
    share = static_cast<double>(changed) / static_cast<double>(total);
  }
  stbi_image_free(pa);
  stbi_image_free(pb);
  return share;
}

TEST_F(WindowRunTest, KeyF3InAScriptShowsTheFrameTimeOverlay) {
  const std::string before = dir.file("before.png"), shown = dir.file("shown.png"), hidden = dir.file("hidden.png");
  auto run = Play(Script("f3.txt", "frames 2\nscreenshot " + before + "\nkey F3\nframes 1\nscreenshot " + shown +
                                       "\nkey F3\nframes 1\nscreenshot " + hidden + "\n"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The still splash, with the overlay's card in the top-left corner and nothing else changed.
  EXPECT_GT(ChangedShare(before, shown, 8, 8, 200, 40), 0.5);
  EXPECT_EQ(ChangedShare(before, shown, 640, 400, 1280, 720), 0.0);
  EXPECT_EQ(ChangedShare(before, hidden, 0, 0, 1280, 720), 0.0) << "a second F3 hides it again";
}

TEST(WindowNoDisplay, SaysSoAndExitsInsteadOfRunningInvisibly) {
  test::TempDir dir;
  auto run = RunGame({"--data-dir", dir.path()}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("no display found"), std::string::npos) << run.output;
}

/// Every button of the screens the game opens with sits inside the window at both sizes.
class ButtonsOnScreenTest : public test::GameTest {};

TEST_F(ButtonsOnScreenTest, MenuAndGamePlayButtonsFitTheLargeAndTheSmallWindow) {
  CommandLine cl;
  cl.dataDir = dir.path();
  StartGame(engine, cl);
  Frames(362);
  ASSERT_EQ(world().activeSceneName(), kMenuScene);
  auto check = [&](const char* scene) {
    auto buttons = world().FindObjectsOfType<Button>();
    EXPECT_FALSE(buttons.empty()) << scene;
    for (const auto& [w, h] : {std::pair{1280.0f, 720.0f}, std::pair{800.0f, 480.0f}}) {
      for (Button* b : buttons) {
        const ScreenRect r = b->ScreenRectOn(w, h);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h && r.w > 0 && r.h > 0)
            << scene << " " << b->gameObject().name << " at " << w << "x" << h << ": " << r.x << "," << r.y << " "
            << r.w << "x" << r.h;
      }
    }
  };
  check(kMenuScene);
  world().LoadScene(kGamePlayScene);
  Frames(2);
  check(kGamePlayScene);
}

}  // namespace
}  // namespace kf
