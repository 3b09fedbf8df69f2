/*
 * Runs a script against the engine, one command after another. LoadText cuts the text into
 * numbered lines of words; Step then runs commands until one leaves a wait in wait_, the script
 * ends or something goes wrong. Execute looks the command up in the Commands() table, checks the
 * number of arguments and calls its handler, which returns false once Fail or ScriptError has set
 * the status. Fail means the game is not as the script expects (exit code 1), ScriptError that the
 * script itself cannot be carried out (exit code 2).
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/ScriptQueries.h"
#include "core/PlayerDataManager.h"
#include "economy/CoinLedger.h"
#include "engine/input/Input.h"
#include "engine/os/Device.h"
#include "engine/os/InputSdl.h"
#include "engine/ui/Joystick.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/WalkingCharacter.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "services/LocalGameServices.h"

namespace kf {
namespace {
// Script time is counted in frames, so the same wait takes the same number of frames however fast
// the machine is.
constexpr double kFramesPerSecond = 60.0;
// How near a number `expect value` accepts.
constexpr double kValueTolerance = 0.001;

/// Splits a line into words; "double quoted" text is one word (\" and \\ escape).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  // A closing quote ends its word at once, so "a"b gives the two words a and b. A quote inside an
  // unquoted word is an ordinary character.
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A # starts a comment only where a word could start: `press A#1` keeps the whole name A#1,
    // while `press A #1` presses A.
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // The character after a backslash is taken as it is, so \n gives the letter n and not a
        // line break.
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // A quoted "" is kept as an empty word, which lets `expect text NAME ""` ask for an empty
    // text.
    words.push_back(word);
  }
  return true;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  // The error is dropped because the texts passed in are names and usages from the command table,
  // whose quotes are balanced.
  std::string error;
  SplitWords(text, words, error);
  return words;
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  // strtod sets errno on overflow but does not clear it on success, so an old value would make a
  // good number look bad.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // The whole text must be used up, which refuses "5x". The finite test refuses "inf" and "nan",
  // which strtod accepts.
  return !text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

bool ParseInteger(const std::string& text, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0' && errno == 0;
}

// Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1 and 0.008 s is 0.
long FramesFor(double seconds) { return static_cast<long>(std::llround(seconds * kFramesPerSecond)); }

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

/// How many arguments a usage allows: "[X]" is optional, everything else is needed.
void Arity(const char* arguments, size_t& least, size_t& most) {
  // "[PREFIX]" allows 0 to 1 arguments, "NAME X Y SECONDS" exactly 4. The blanks in a usage text
  // therefore decide what Execute accepts.
  least = most = 0;
  for (const std::string& word : Words(arguments)) {
    ++most;
    if (word.front() != '[') ++least;
  }
}

std::string CommandWords(const char* name, const char* arguments) {
  return *arguments ? Str(name, " ", arguments) : std::string(name);
}
}  // namespace

const std::vector<ScriptRunner::Command>& ScriptRunner::Commands() {
  using R = ScriptRunner;
  // This table drives the lookup, the argument count, the usage messages and the help text, so a
  // new command needs a row here and a handler. Choices within one argument are joined by |
  // without blanks, or they would count as several arguments.
  static const std::vector<Command> commands = {
      {"wait", "SECONDS", "run SECONDS of game time, 60 frames a second", &R::WaitSeconds},
      {"frames", "N", "run N frames", &R::RunFrames},
      {"press", "NAME", "tap the button NAME at its centre, as a finger would", &R::Press},
      {"hold", "NAME SECONDS", "hold a finger on the hold-to-act control NAME, then lift it", &R::HoldControl},
      {"drag", "NAME X Y SECONDS",
       "put a finger on the joystick NAME, slide it X right and Y up (-1 to 1: to its rim), hold, lift", &R::Drag},
      {"type", "TEXT", "type TEXT into the focused input field", &R::Type},
      {"axis", "Horizontal|Vertical VALUE SECONDS", "hold an input axis at VALUE (-1 to 1)", &R::AxisCommand},
      {"key", "KEY", "press a key for one frame: back, escape, space, left, a, F3, ...", &R::Key},
      {"walk-to", "NAME", "walk the walking character up to NAME (or into it, if it is taken), steering with the axes",
       &R::WalkTo},
      {"engage", "NAME", "fly the kite with its controls until its line touches the line of opponent NAME (60 s)",
       &R::Engage},
      {"teleport", "NAME", "move the walking character to NAME at once", &R::Teleport},
      {"net", "on|off", "network reachability (headless runs start reachable)", &R::Net},
      {"signin", "ok|fail", "whether the game-services sign-in succeeds (fail also signs the player out)", &R::SignIn},
      {"clock", "+SECONDS", "move the device clock forward (or back with -SECONDS)", &R::Clock},
      {"set profile", "FIELD VALUE", "change a profile field in memory (save writes the file)", &R::SetProfile},
      {"set setting", "KEY VALUE", "write a settings-store key (whole numbers as integers)", &R::SetSetting},
      {"save", "", "save the profile now", &R::Save},
      {"list", "[PREFIX]", "print the names of the active objects (those starting with PREFIX)", &R::List},
      {"print", "NAME", "print NAME = VALUE: a text, a slider's value, an image's fill, a toggle's state",
       &R::PrintValue},
      {"state", "", "print fingerprints of the profile, the objects' positions and the log", &R::State},
      {"ledger", "", "print the gameplay wallet's coin ledger: start, credits and debits by source", &R::Ledger},
      {"screenshot", "FILE", "save the window's picture as a PNG (not with --headless)", &R::Screenshot},
      {"expect scene", "NAME", "the active scene is NAME", &R::ExpectScene},
      {"expect active", "NAME", "the object NAME is active", &R::ExpectActive},
      {"expect inactive", "NAME", "the object NAME exists and is inactive", &R::ExpectInactive},
      {"expect interactable", "NAME", "the control NAME takes input", &R::ExpectInteractable},
      {"expect not-interactable", "NAME", "the control NAME is greyed out", &R::ExpectNotInteractable},
      {"expect text", "NAME \"TEXT\"", "the widget NAME shows TEXT", &R::ExpectText},
      {"expect value", "NAME NUMBER", "a slider's value or an image's fill amount, within 0.001", &R::ExpectValue},
      {"expect onscreen", "NAME", "NAME lies inside the screen and nothing covers its centre", &R::ExpectOnscreen},
      {"expect profile", "FIELD VALUE", "the profile field FIELD reads VALUE", &R::ExpectProfile},
      {"expect setting", "KEY VALUE|absent", "the settings-store key KEY holds VALUE (or is absent)",
       &R::ExpectSetting},
      {"expect timescale", "VALUE", "the time scale is VALUE", &R::ExpectTimescale},
      {"expect log", "\"TEXT\"", "a log line contains TEXT", &R::ExpectLog},
  };
  return commands;
}

std::string ScriptRunner::CommandHelp() {
  size_t width = 0;
  // The first pass finds the widest command; the second pads each one to that width plus two
  // blanks so that the usages line up.
  for (const Command& c : Commands()) width = std::max(width, CommandWords(c.name, c.arguments).size());
  std::string help;
  for (const Command& c : Commands()) {
    std::string words = CommandWords(c.name, c.arguments);
    words.resize(width + 2, ' ');
    help += words + c.usage + "\n";
  }
  return help;
}

bool ScriptRunner::LoadFile(const std::string& path) {
  std::string text;
  // This message is built by hand because Fail and ScriptError put a line number in theirs, and no
  // line has been read yet.
  if (!Storage::ReadText(path, text)) {
    status_ = ScriptStatus::Error;
    message_ = Str("script ", path, " cannot be read");
    return false;
  }
  return LoadText(text, path);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& sourceName) {
  source_ = sourceName;
  lines_.clear();
  next_ = 0;
  status_ = ScriptStatus::Running;
  message_.clear();
  std::stringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Blank lines and comments are counted too, so the number matches the line in the script file.
    Line line{++number, {}};
    std::string error;
    if (!SplitWords(raw, line.words, error)) {
      // ScriptError takes the line from lineNumber_, so it has to be set first.
      lineNumber_ = number;
      ScriptError(error);
      return false;
    }
    // Lines without words are not stored, so Execute can read the first word without a test.
    if (!line.words.empty()) lines_.push_back(std::move(line));
  }
  return true;
}

void ScriptRunner::SetHooks(ScriptHooks hooks) {
  hooks_ = std::move(hooks);
  // Hooks without a layout leave the finger on the screen it had, which is the virtual one at the
  // start.
  if (hooks_.screen.layout) finger_.UseScreen(hooks_.screen);
}

int ScriptRunner::exitCode() const {
  switch (status_) {
    case ScriptStatus::Failed: return 1;
    case ScriptStatus::Error: return 2;
    // Running gives 0 just as Finished does, so the code tells something about the result only
    // once Step has stopped returning Running.
    default: return 0;
  }
}

void ScriptRunner::Fail(const std::string& what) {
  // Setting the status is what ends the loop in Step. Handlers still have to return false
  // themselves.
  status_ = ScriptStatus::Failed;
  message_ = Str(source_, ":", lineNumber_, ": ", what);
}

void ScriptRunner::ScriptError(const std::string& what) {
  status_ = ScriptStatus::Error;
  message_ = Str(source_, ":", lineNumber_, ": script error: ", what);
}

void ScriptRunner::Print(const std::string& text) {
  if (output_) {
    output_(text);
    return;
  }
  std::fputs((text + "\n").c_str(), stdout);
  // Flushed at once so that the output appears in step with the run even when stdout is a pipe or
  // a file.
  std::fflush(stdout);
}

// Reports its own failure, so callers just return on null. Several active matches are a script
// error because the choice would be arbitrary; a match that is merely inactive is a failed
// expectation, since the game could have activated it; no match at all is a script error with the
// nearest names as a hint.
GameObject* ScriptRunner::FindOne(Engine& engine, const std::string& name) {
  World& world = engine.world();
  auto found = world.FindAll(name);
  if (found.size() > 1) {
    ScriptError(Str(found.size(), " active objects are named ", Quote(name)));
    return nullptr;
  }
  if (!found.empty()) return found.front();
  if (!world.FindAll(name, /*includeInactive=*/true).empty()) {
    Fail(Str("expected ", Quote(name), " to be active, found it inactive"));
    return nullptr;
  }
  std::string hint;
  for (const std::string& near : NearestNames(world, name)) hint += (hint.empty() ? "; did you mean " : ", ") + Quote(near);
  ScriptError(Str("no object is named ", Quote(name), hint.empty() ? "" : hint + "?"));
  return nullptr;
}

bool ScriptRunner::Seconds(const std::string& text, double& out) {
  // Zero is allowed. A bad text is reported here, so callers only return false.
  if (ParseNumber(text, out) && out >= 0) return true;
  ScriptError(Str(Quote(text), " is not a number of seconds"));
  return false;
}

// Returns true when the next command may run. False means either that the wait goes on or that it
// failed, and Step tells the two apart by returning status_, which Fail has changed by then.
bool ScriptRunner::WaitOver(Engine& engine) {
  switch (wait_.kind) {
    case Wait::None: return true;
    case Wait::Walk: {
      std::string why;
      const ScriptWalk::State state = walk_.Step(engine.world(), why);
      if (state == ScriptWalk::State::Walking) return false;
      // The failure has to name the line of the command that began the wait, which may be many
      // frames back.
      lineNumber_ = wait_.line;
      wait_ = Wait{};
      if (state == ScriptWalk::State::Failed) Fail("walk-to: " + why);
      return state == ScriptWalk::State::Arrived;
    }
    case Wait::Engage: {
      std::string why;
      const ScriptEngage::State state = engage_.Step(engine.world(), why);
      if (state == ScriptEngage::State::Flying) return false;
      lineNumber_ = wait_.line;
      wait_ = Wait{};
      if (state == ScriptEngage::State::Failed) Fail("engage: " + why);
      return state == ScriptEngage::State::Touched;
    }
    case Wait::Frames:
    case Wait::Hold:
    case Wait::Axis:
      // The count is tested before it drops, so `frames 2` returns false twice, lets two frames
      // run and is over on the third call. With 0 the wait ends at once and no frame runs.
      if (wait_.framesLeft-- > 0) return false;
      if (wait_.kind == Wait::Hold) {
        // The control may be gone (a scene load during the hold): the finger lifts all the same.
        if (!wait_.holding) Log::Info(Str("\"", wait_.holdingName, "\" was gone before its hold ended"));
        finger_.Lift(wait_.finger);
      }
      // The axis would keep its value after the command if it were not set back to 0 here.
      if (wait_.kind == Wait::Axis) Input::SetAxisSource(wait_.axis, "script", 0.0f);
      wait_ = Wait{};
      return true;
  }
  return true;
}

ScriptStatus ScriptRunner::Step(Engine& engine) {
  // Keys pressed by the last command are released before anything else runs, so a key is down for
  // one frame and the same key can be pressed again by the next command.
  for (const std::string& key : releaseKeys_) InputSdl::FeedKey(key, false);
  releaseKeys_.clear();
  // Commands that set no wait follow one another within the same call, with no frame between them.
  while (status_ == ScriptStatus::Running) {
    if (!WaitOver(engine)) return status_;
    // Tested only after WaitOver, so a script ending in a wait finishes once that wait is done.
    if (next_ >= lines_.size()) {
      status_ = ScriptStatus::Finished;
      break;
    }
    const Line& line = lines_[next_++];
    if (!Execute(engine, line)) break;  // a command that waits lets the frame run
  }
  return status_;
}

bool ScriptRunner::Execute(Engine& engine, const Line& line) {
  lineNumber_ = line.number;
  const auto& w = line.words;
  // The longest name that the line starts with: "expect text" before "expect".
  const Command* command = nullptr;
  // Counts the words of the best match so far; a later row replaces it only with a longer name.
  // For `expect text Title "Hi"` the row "expect text" matches with 2 words, leaving Title and Hi
  // as arguments.
  size_t nameWords = 0;
  std::string forms;  // of a command with several forms: "expect scene, expect active, ..."
  for (const Command& c : Commands()) {
    const std::vector<std::string> name = Words(c.name);
    // Collected even when the row does not match, so that `set foo` can be answered with "set
    // profile, set setting".
    if (name.size() > 1 && name.front() == w.front()) forms += (forms.empty() ? "" : ", ") + std::string(c.name);
    if (name.size() > w.size() || name.size() <= nameWords || !std::equal(name.begin(), name.end(), w.begin()))
      continue;
    command = &c;
    nameWords = name.size();
  }
  if (!command) {
    if (forms.empty()) ScriptError(Str("unknown command ", Quote(w[0])));
    else ScriptError(Str("unknown command ", Quote(w.size() > 1 ? w[0] + " " + w[1] : w[0]), " (", forms, ")"));
    return false;
  }
  size_t least = 0, most = 0;
  Arity(command->arguments, least, most);
  const Args args(w.begin() + static_cast<long>(nameWords), w.end());
  // Handlers index their arguments without testing the size, so this check has to come before the
  // call.
  if (args.size() < least || args.size() > most) {
    ScriptError(Str("usage: ", CommandWords(command->name, command->arguments)));
    return false;
  }
  return (this->*command->run)(engine, args);
}

// --- time -----------------------------------------------------------------------------------

bool ScriptRunner::WaitSeconds(Engine&, const Args& a) {
  double s = 0;
  if (!Seconds(a[0], s)) return false;
  // Only notes the wait; the loop in Step asks WaitOver right afterwards, so this Step already
  // stops there unless the count is 0.
  wait_.kind = Wait::Frames;
  wait_.framesLeft = FramesFor(s);
  return true;
}

bool ScriptRunner::RunFrames(Engine&, const Args& a) {
  long long n = 0;
  if (!ParseInteger(a[0], n) || n < 0) {
    ScriptError(Str(Quote(a[0]), " is not a frame count"));
    return false;
  }
  wait_.kind = Wait::Frames;
  wait_.framesLeft = static_cast<long>(n);
  return true;
}

// --- the player's hands -----------------------------------------------------------------------

template <class T>
T* ScriptRunner::FindControl(Engine& engine, const std::string& name, const char* kind) {
  GameObject* o = FindOne(engine, name);
  if (!o) return nullptr;
  // An object without a T means that the script names the wrong thing, a script error. A
  // greyed-out control is the state of the game, a failure. Both come back as null with the
  // message already set.
  T* control = o->GetComponent<T>();
  if (!control) {
    ScriptError(Str(Quote(name), " is not ", kind));
  } else if (!control->interactable) {
    Fail(Str("expected ", Quote(name), " to be interactable, found it greyed out"));
    control = nullptr;
  }
  return control;
}

bool ScriptRunner::Press(Engine& engine, const Args& a) {
  auto* button = FindControl<Button>(engine, a[0], "a button");
  if (!button) return false;
  // No wait follows a tap, so the next command may run before a frame has passed. A script that
  // needs a frame for the effect to show puts `frames 1` in between.
  const std::string why = finger_.Tap(engine.world(), *button);
  if (!why.empty()) Fail(Str(Quote(a[0]), " cannot be pressed: it ", why));
  return why.empty();
}

bool ScriptRunner::HoldControl(Engine& engine, const Args& a) {
  double s = 0;
  // The time is checked before the finger goes down; otherwise a bad number would end the command
  // with a finger left on the control.
  if (!Seconds(a[1], s)) return false;
  auto* hold = FindControl<HoldButton>(engine, a[0], "a hold-to-act control");
  if (!hold) return false;
  std::string why;
  const long long finger = finger_.PutDown(engine.world(), *hold, why);
  if (!finger) {
    Fail(Str(Quote(a[0]), " cannot be held: it ", why));
    return false;
  }
  KeepFingerDown(*hold, a[0], finger, s);
  return true;
}

bool ScriptRunner::Drag(Engine& engine, const Args& a) {
  double x = 0, y = 0, s = 0;
  if (!ParseNumber(a[1], x) || !ParseNumber(a[2], y) || std::fabs(x) > 1 || std::fabs(y) > 1) {
    ScriptError("drag takes how far right and up, each from -1 to 1");
    return false;
  }
  // Checked before PutDown, as in HoldControl, so that a bad time leaves no finger down.
  if (!Seconds(a[3], s)) return false;
  auto* stick = FindControl<Joystick>(engine, a[0], "a joystick");
  if (!stick) return false;
  std::string why;
  const long long finger =
      finger_.PutDown(engine.world(), *stick, why, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
  if (!finger) {
    Fail(Str(Quote(a[0]), " cannot be dragged: it ", why));
    return false;
  }
  KeepFingerDown(*stick, a[0], finger, s);
  return true;
}

// The common end of hold and drag: the finger is already down, and WaitOver lifts it when the
// frames have run out. The name is stored beside the control because it is still needed for the
// log when the control is gone.
void ScriptRunner::KeepFingerDown(Widget& control, const std::string& name, long long finger, double seconds) {
  wait_.kind = Wait::Hold;
  wait_.framesLeft = FramesFor(seconds);
  wait_.holding = &control;
  wait_.holdingName = name;
  wait_.finger = finger;
}

bool ScriptRunner::Type(Engine& engine, const Args& a) {
  // The focused field, or the only field on screen.
  auto fields = engine.world().FindObjectsOfType<InputField>();
  // A single active field is used even without the focus. With several, a focused one is needed,
  // and a script error follows when there is none.
  InputField* focused = fields.size() == 1 ? fields.front() : nullptr;
  for (InputField* f : fields)
    if (f->focused) focused = f;
  if (!focused) {
    ScriptError(fields.empty() ? "no active input field to type into"
                               : "several input fields are active and none has the focus");
    return false;
  }
  focused->Type(a[0]);
  return true;
}

bool ScriptRunner::AxisCommand(Engine&, const Args& a) {
  double v = 0, s = 0;
  if (!Seconds(a[2], s)) return false;
  if ((a[0] != "Horizontal" && a[0] != "Vertical") || !ParseNumber(a[1], v)) {
    ScriptError("axis takes Horizontal or Vertical and a value from -1 to 1");
    return false;
  }
  // The value is filed under the source name "script". WaitOver has to use the same name to set it
  // back to 0.
  Input::SetAxisSource(a[0], "script", static_cast<float>(v));
  wait_.kind = Wait::Axis;
  wait_.axis = a[0];
  wait_.framesLeft = FramesFor(s);
  return true;
}

bool ScriptRunner::Key(Engine&, const Args& a) {
  // Back is a single call with no release. Any other key is fed as down here and released at the
  // start of the next Step.
  if (a[0] == "back") {
    Input::PressBack();
  } else {
    const std::string key = InputSdl::KeyNameFor(a[0]);
    if (key.empty()) {
      ScriptError(Str("no key is named ", Quote(a[0]), " (keys: back, escape, space, return, left, a, 1, F3, ...)"));
      return false;
    }
    InputSdl::FeedKey(key, true);
    // Keeps the name that KeyNameFor returned, not the script's spelling, because the release must
    // name the same key that was pressed.
    releaseKeys_.push_back(key);
  }
  // The wait of one frame lets the game see the key before the next command runs.
  wait_.kind = Wait::Frames;
  wait_.framesLeft = 1;
  return true;
}

bool ScriptRunner::WalkTo(Engine& engine, const Args& a) {
  GameObject* target = FindOne(engine, a[0]);
  if (!target) return false;
  // Start returns a reason when the walk cannot begin. Otherwise WaitOver steps the walk once per
  // call until it arrives or fails.
  const std::string why = walk_.Start(engine.world(), *target);
  if (!why.empty()) {
    Fail("walk-to: " + why);
    return false;
  }
  wait_.kind = Wait::Walk;
  wait_.line = lineNumber_;
  return true;
}

bool ScriptRunner::Engage(Engine& engine, const Args& a) {
  GameObject* opponent = FindOne(engine, a[0]);
  if (!opponent) return false;
  // The runner's own finger_ is handed over, so the flight touches the same screen as press and
  // hold.
  const std::string why = engage_.Start(engine.world(), *opponent, finger_);
  if (!why.empty()) {
    Fail("engage: " + why);
    return false;
  }
  wait_.kind = Wait::Engage;
  wait_.line = lineNumber_;
  return true;
}

bool ScriptRunner::Teleport(Engine& engine, const Args& a) {
  // The character is looked up before the target, so a scene without one is reported as such
  // whatever name was given.
  auto* walking = engine.world().FindSystem<WalkingCharacter>();
  GameObject* character = walking ? walking->character() : nullptr;
  if (!character) {
    Fail("teleport: there is no walking character in this scene");
    return false;
  }
  GameObject* target = FindOne(engine, a[0]);
  if (!target) return false;
  // Only the position is taken over; the character keeps its rotation.
  character->transform().SetPosition(target->transform().position());
  return true;
}

// --- the device and the stores --------------------------------------------------------------

bool ScriptRunner::Net(Engine&, const Args& a) {
  // Execute has checked only the number of arguments, so the word itself is tested here.
  if (a[0] != "on" && a[0] != "off") {
    ScriptError("usage: net on|off");
    return false;
  }
  Device::SetNetworkOverride(a[0] == "on");
  return true;
}

bool ScriptRunner::SignIn(Engine&, const Args& a) {
  if (a[0] != "ok" && a[0] != "fail") {
    ScriptError("usage: signin ok|fail");
    return false;
  }
  // The flag says whether to refuse, so "fail" passes true and "ok" false.
  LocalGameServices::Instance().RefuseSignIn(a[0] == "fail");
  return true;
}

bool ScriptRunner::Clock(Engine&, const Args& a) {
  double s = 0;
  // The sign is required to show that the number is a shift and not a time of day: `clock +60` is
  // accepted and `clock 60` is not.
  const bool signedNumber = (a[0][0] == '+' || a[0][0] == '-') && ParseNumber(a[0], s);
  if (!signedNumber) {
    ScriptError("usage: clock +SECONDS (or -SECONDS)");
    return false;
  }
  Device::AdvanceClock(s);
  return true;
}

bool ScriptRunner::SetProfile(Engine&, const Args& a) {
  // A field that does not exist and a value that does not fit get the same message, since SetField
  // only answers yes or no.
  if (PlayerDataManager::Record().SetField(a[0], a[1])) return true;
  ScriptError(Str("profile field ", Quote(a[0]), " cannot take ", Quote(a[1])));
  return false;
}

bool ScriptRunner::SetSetting(Engine&, const Args& a) {
  long long n = 0;
  // Whole numbers that fit 32 bits are stored as integers and the rest as text, such as 1.5 or
  // 5000000000. ExpectSetting reads both kinds back.
  if (ParseInteger(a[1], n) && n >= INT32_MIN && n <= INT32_MAX)
    SettingsStore::SetInt(a[0], static_cast<int>(n));
  else
    SettingsStore::SetString(a[0], a[1]);
  return true;
}

bool ScriptRunner::Save(Engine&, const Args&) {
  PlayerDataManager::SaveData();
  return true;
}

// --- looking -----------------------------------------------------------------------------------

bool ScriptRunner::List(Engine& engine, const Args& a) {
  const std::string prefix = a.empty() ? "" : a[0];
  const auto names = ActiveNames(engine.world(), prefix);
  // A name carried by several active objects is listed once with a hint, because FindOne refuses
  // it without its parent.
  for (const auto& [name, count] : names)
    Print(count > 1 ? Str(name, "  (", count, " objects: name one as PARENT/", name, ")") : name);
  if (names.empty()) Print(Str("(no active object", prefix.empty() ? "" : " starts with " + Quote(prefix), ")"));
  return true;
}

bool ScriptRunner::PrintValue(Engine& engine, const Args& a) {
  GameObject* o = FindOne(engine, a[0]);
  if (!o) return false;
  std::string value;
  if (!WidgetValue(*o, value)) {
    ScriptError(Str(Quote(a[0]), " shows no text or value"));
    return false;
  }
  Print(Str(a[0], " = ", value));
  return true;
}

bool ScriptRunner::State(Engine& engine, const Args&) {
  const StateHashes h = HashState(engine.world());
  // The line takes 79 characters. Each hash is padded to 16 digits, so the lines of two runs can
  // be compared as text.
  char text[128];
  std::snprintf(text, sizeof text, "state: profile %016" PRIx64 ", objects %016" PRIx64 ", log %016" PRIx64, h.profile,
                h.objects, h.log);
  Print(text);
  return true;
}

bool ScriptRunner::Ledger(Engine& engine, const Args&) {
  Print(engine.Service<CoinLedger>().Summary());
  return true;
}

bool ScriptRunner::Screenshot(Engine&, const Args& a) {
  // The hook is unset when there is no window to take a picture of.
  if (!hooks_.screenshot) {
    ScriptError("screenshot needs a window (not available with --headless)");
    return false;
  }
  std::string error;
  if (!hooks_.screenshot(a[0], error)) {
    ScriptError(Str("screenshot ", a[0], ": ", error));
    return false;
  }
  return true;
}

// --- expectations ------------------------------------------------------------------------------

bool ScriptRunner::Check(bool ok, const std::string& expected, const std::string& found) {
  // Turns a comparison into the handler's result: a mismatch sets the status to Failed with both
  // sides in the message. A wrong name or a malformed number is reported before this with
  // ScriptError.
  if (!ok) Fail(Str("expected ", expected, ", found ", found));
  return ok;
}

bool ScriptRunner::ExpectScene(Engine& engine, const Args& a) {
  const std::string& scene = engine.world().activeSceneName();
  return Check(scene == a[0], Str("scene ", Quote(a[0])), Quote(scene));
}

// FindOne has already set the message. Several active objects of that name are a script error
// here, not a success.
bool ScriptRunner::ExpectActive(Engine& engine, const Args& a) { return FindOne(engine, a[0]) != nullptr; }

bool ScriptRunner::ExpectInactive(Engine& engine, const Args& a) {
  World& world = engine.world();
  auto active = world.FindAll(a[0]);
  // The name has to exist somewhere, or a misspelt one would pass as inactive. One active object
  // among several of the name is enough to fail the check.
  if (active.empty() && world.FindAll(a[0], /*includeInactive=*/true).empty()) {
    ScriptError(Str("no object is named ", Quote(a[0])));
    return false;
  }
  return Check(active.empty(), Str(Quote(a[0]), " inactive"), "it active");
}

bool ScriptRunner::ExpectInteractable(Engine& engine, const Args& a) { return ExpectInteractableIs(engine, a[0], true); }

bool ScriptRunner::ExpectNotInteractable(Engine& engine, const Args& a) {
  return ExpectInteractableIs(engine, a[0], false);
}

bool ScriptRunner::ExpectInteractableIs(Engine& engine, const std::string& name, bool wanted) {
  // Looks at inactive objects too, unlike FindOne, so a control can be checked while its panel is
  // hidden. In return the name must be unique among active and inactive objects together.
  auto all = engine.world().FindAll(name, /*includeInactive=*/true);
  if (all.size() != 1) {
    ScriptError(all.empty() ? Str("no object is named ", Quote(name)) : Str(all.size(), " objects are named ", Quote(name)));
    return false;
  }
  bool value = false;
  if (!Interactable(*all.front(), value)) {
    ScriptError(Str(Quote(name), " is not a control"));
    return false;
  }
  return Check(value == wanted, Str(Quote(name), wanted ? " interactable" : " not interactable"),
               value ? "it interactable" : "it not interactable");
}

bool ScriptRunner::ExpectText(Engine& engine, const Args& a) {
  GameObject* o = FindOne(engine, a[0]);
  if (!o) return false;
  std::string text;
  if (!WidgetText(*o, text)) {
    ScriptError(Str(Quote(a[0]), " shows no text"));
    return false;
  }
  // The texts must be equal to the letter, with case and blanks counting.
  return Check(text == a[1], Str(Quote(a[0]), " to show ", Quote(a[1])), Quote(text));
}

bool ScriptRunner::ExpectValue(Engine& engine, const Args& a) {
  double wanted = 0;
  if (!ParseNumber(a[1], wanted)) {
    ScriptError(Str(Quote(a[1]), " is not a number"));
    return false;
  }
  GameObject* o = FindOne(engine, a[0]);
  if (!o) return false;
  float value = 0;
  if (!WidgetNumber(*o, value)) {
    ScriptError(Str(Quote(a[0]), " has no value (it is neither a slider nor an image)"));
    return false;
  }
  // The widget holds a float and the script gives a double, so 0.1 would not compare equal without
  // the tolerance. An expected 0.5 accepts 0.5004 and refuses 0.502.
  return Check(std::abs(value - wanted) <= kValueTolerance, Str(Quote(a[0]), " = ", a[1]), FormatNumber(value));
}

bool ScriptRunner::ExpectOnscreen(Engine& engine, const Args& a) {
  GameObject* o = FindOne(engine, a[0]);
  if (!o) return false;
  auto* widget = o->GetComponent<Widget>();
  if (!widget) {
    ScriptError(Str(Quote(a[0]), " is not a widget"));
    return false;
  }
  // Unlike the check before a press, this one does not ask whether the widget takes touches, so
  // labels and pictures can be checked as well.
  const std::string why = finger_.NotOnScreen(engine.world(), *widget);
  if (!why.empty()) Fail(Str("expected ", Quote(a[0]), " on screen, but it ", why));
  return why.empty();
}

bool ScriptRunner::ExpectProfile(Engine&, const Args& a) {
  std::string value;
  if (!PlayerDataManager::Record().GetField(a[0], value)) {
    ScriptError(Str("the profile has no field ", Quote(a[0])));
    return false;
  }
  // Compared as text, so an expected 1.0 does not match a field that reads 1.
  return Check(value == a[1], Str("profile ", a[0], " = ", a[1]), value);
}

bool ScriptRunner::ExpectSetting(Engine&, const Args& a) {
  const bool has = SettingsStore::HasKey(a[0]);
  // The word absent asks about the key itself, so it is handled before a value is read.
  if (a[1] == "absent") return Check(!has, Str("setting ", Quote(a[0]), " absent"), "it present");
  if (!has) return Check(false, Str("setting ", Quote(a[0]), " = ", a[1]), "it absent");
  // A key holds an integer or a text; a text never reads back as the marker.
  const std::string marker = "\x01";
  std::string value = SettingsStore::GetString(a[0], marker);
  // Getting the marker back means that the key holds an integer. After `set setting lives 3` the
  // text lookup gives the marker, and the integer is then read and compared as "3".
  if (value == marker) value = std::to_string(SettingsStore::GetInt(a[0]));
  return Check(value == a[1], Str("setting ", Quote(a[0]), " = ", a[1]), value);
}

bool ScriptRunner::ExpectTimescale(Engine&, const Args& a) {
  double v = 0;
  if (!ParseNumber(a[0], v)) {
    ScriptError(Str(Quote(a[0]), " is not a number"));
    return false;
  }
  // The small tolerance absorbs rounding between the number in the script and the stored scale.
  return Check(std::abs(Time::timeScale() - v) < 1e-6, Str("time scale ", a[0]), Str(Time::timeScale()));
}

bool ScriptRunner::ExpectLog(Engine&, const Args& a) {
  // Looks at the log once, as it is now. A script expecting a line that comes later has to wait
  // first.
  return Check(Log::Contains(a[0]), Str("a log line containing ", Quote(a[0])), "none");
}

}  // namespace kf
