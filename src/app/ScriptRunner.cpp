#include "app/ScriptRunner.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/PlayerDataManager.h"
#include "engine/os/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/Storage.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
constexpr double kFramesPerSecond = 60.0;

/// Splits a line into words; "double quoted" text is one word (\" and \\ escape).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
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
    words.push_back(word);
  }
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && errno == 0 && std::isfinite(out);
}

bool ParseInteger(const std::string& text, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && end && *end == '\0' && errno == 0;
}

long FramesFor(double seconds) { return static_cast<long>(std::llround(seconds * kFramesPerSecond)); }

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

/// Every object, active or not, that the path names.
std::vector<GameObject*> FindAnyState(const World& world, const std::string& path) {
  return world.FindAll(path, /*includeInactive=*/true);
}

/// The text a widget shows: a label, a text, an input field's content.
bool WidgetText(GameObject& o, std::string& text) {
  if (auto* t = o.GetComponent<Text>()) return text = t->text, true;
  if (auto* f = o.GetComponent<InputField>()) return text = f->text, true;
  if (auto* b = o.GetComponent<Button>()) return text = b->label, true;
  // A button's label is often a child text.
  if (auto* t = o.GetComponentInChildren<Text>(true)) return text = t->text, true;
  return false;
}

bool Interactable(GameObject& o, bool& value) {
  if (auto* b = o.GetComponent<Button>()) return value = b->interactable, true;
  if (auto* h = o.GetComponent<HoldButton>()) return value = h->interactable, true;
  if (auto* s = o.GetComponent<Slider>()) return value = s->interactable, true;
  if (auto* t = o.GetComponent<Toggle>()) return value = t->interactable, true;
  if (auto* d = o.GetComponent<Dropdown>()) return value = d->interactable, true;
  if (auto* f = o.GetComponent<InputField>()) return value = f->interactable, true;
  return false;
}
}  // namespace

bool ScriptRunner::LoadFile(const std::string& path) {
  std::string text;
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
    ++number;
    Line line{number, {}};
    std::string error;
    if (!SplitWords(raw, line.words, error)) {
      ScriptError(line, error);
      return false;
    }
    if (!line.words.empty()) lines_.push_back(std::move(line));
  }
  return true;
}

int ScriptRunner::exitCode() const {
  switch (status_) {
    case ScriptStatus::Failed: return 1;
    case ScriptStatus::Error: return 2;
    default: return 0;
  }
}

void ScriptRunner::Fail(const Line& line, const std::string& what) {
  status_ = ScriptStatus::Failed;
  message_ = Str(source_, ":", line.number, ": ", what);
}

void ScriptRunner::ScriptError(const Line& line, const std::string& what) {
  status_ = ScriptStatus::Error;
  message_ = Str(source_, ":", line.number, ": script error: ", what);
}

GameObject* ScriptRunner::FindOne(Engine& engine, const Line& line, const std::string& name) {
  auto found = engine.world().FindAll(name);
  if (found.size() > 1) {
    ScriptError(line, Str(found.size(), " active objects are named ", Quote(name)));
    return nullptr;
  }
  if (found.empty()) {
    if (FindAnyState(engine.world(), name).empty())
      ScriptError(line, Str("no object is named ", Quote(name)));
    else
      Fail(line, Str("expected ", Quote(name), " to be active, found it inactive"));
    return nullptr;
  }
  return found.front();
}

bool ScriptRunner::WaitOver(Engine&) {
  switch (wait_.kind) {
    case Wait::None: return true;
    case Wait::Frames:
    case Wait::Hold:
    case Wait::Axis:
      if (wait_.framesLeft-- > 0) return false;
      if (wait_.kind == Wait::Hold && wait_.holding && wait_.holding->alive()) {
        if (hooks_.hold) hooks_.hold(*wait_.holding, false);
        else wait_.holding->Release();
      }
      if (wait_.kind == Wait::Axis) Input::SetAxisSource(wait_.axis, "script", 0.0f);
      wait_ = Wait{};
      return true;
    case Wait::GameSeconds:
      if (Time::time() + 1e-7 < wait_.until) return false;
      wait_ = Wait{};
      return true;
  }
  return true;
}

ScriptStatus ScriptRunner::Step(Engine& engine) {
  for (const std::string& key : releaseKeys_) Input::SetKey(key, false);
  releaseKeys_.clear();
  while (status_ == ScriptStatus::Running) {
    if (!WaitOver(engine)) return status_;
    if (next_ >= lines_.size()) {
      status_ = ScriptStatus::Finished;
      break;
    }
    const Line& line = lines_[next_++];
    if (!Execute(engine, line)) break;  // a command that waits lets the frame run
  }
  return status_;
}

// Returns true to go on with the next command in this frame, false when the frame must run first.
bool ScriptRunner::Execute(Engine& engine, const Line& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  auto need = [&](size_t count, const char* usage) {
    if (w.size() == count) return true;
    ScriptError(line, Str("usage: ", usage));
    return false;
  };
  auto seconds = [&](const std::string& text, double& out) {
    if (ParseNumber(text, out) && out >= 0) return true;
    ScriptError(line, Str(Quote(text), " is not a number of seconds"));
    return false;
  };

  if (cmd == "wait") {
    double s = 0;
    if (!need(2, "wait SECONDS") || !seconds(w[1], s)) return false;
    wait_.kind = Wait::Frames;
    wait_.framesLeft = FramesFor(s);
    return true;
  }
  if (cmd == "frames") {
    long long n = 0;
    if (!need(2, "frames N")) return false;
    if (!ParseInteger(w[1], n) || n < 0) {
      ScriptError(line, Str(Quote(w[1]), " is not a frame count"));
      return false;
    }
    wait_.kind = Wait::Frames;
    wait_.framesLeft = static_cast<long>(n);
    return true;
  }
  if (cmd == "press") {
    if (!need(2, "press NAME")) return false;
    GameObject* o = FindOne(engine, line, w[1]);
    if (!o) return false;
    auto* button = o->GetComponent<Button>();
    if (!button) {
      ScriptError(line, Str(Quote(w[1]), " is not a button"));
      return false;
    }
    if (!button->interactable) {
      Fail(line, Str("expected ", Quote(w[1]), " to be interactable, found it greyed out"));
      return false;
    }
    bool clicked = hooks_.click ? hooks_.click(*button) : button->Click();
    if (!clicked) Fail(line, Str(Quote(w[1]), " could not be clicked (covered or off screen)"));
    return clicked;
  }
  if (cmd == "hold") {
    double s = 0;
    if (!need(3, "hold NAME SECONDS") || !seconds(w[2], s)) return false;
    GameObject* o = FindOne(engine, line, w[1]);
    if (!o) return false;
    auto* hold = o->GetComponent<HoldButton>();
    if (!hold) {
      ScriptError(line, Str(Quote(w[1]), " is not a hold-to-act control"));
      return false;
    }
    if (hooks_.hold) hooks_.hold(*hold, true);
    else hold->Press();
    wait_.kind = Wait::Hold;
    wait_.framesLeft = FramesFor(s);
    wait_.holding = hold;
    return true;
  }
  if (cmd == "type") {
    if (!need(2, "type TEXT")) return false;
    // The focused field, or the only field on screen.
    auto fields = engine.world().FindObjectsOfType<InputField>();
    InputField* focused = fields.size() == 1 ? fields.front() : nullptr;
    for (InputField* f : fields)
      if (f->focused) focused = f;
    if (!focused) {
      ScriptError(line, fields.empty() ? "no active input field to type into"
                                       : "several input fields are active and none has the focus");
      return false;
    }
    focused->Type(w[1]);
    return true;
  }
  if (cmd == "axis") {
    double v = 0, s = 0;
    if (!need(4, "axis NAME VALUE SECONDS") || !seconds(w[3], s)) return false;
    if ((w[1] != "Horizontal" && w[1] != "Vertical") || !ParseNumber(w[2], v)) {
      ScriptError(line, "axis takes Horizontal or Vertical and a value from -1 to 1");
      return false;
    }
    Input::SetAxisSource(w[1], "script", static_cast<float>(v));
    wait_.kind = Wait::Axis;
    wait_.axis = w[1];
    wait_.framesLeft = FramesFor(s);
    return true;
  }
  if (cmd == "key") {
    if (!need(2, "key KEY")) return false;
    if (w[1] == "back") {
      Input::PressBack();
    } else {
      Input::SetKey(w[1], true);
      releaseKeys_.push_back(w[1]);
    }
    wait_.kind = Wait::Frames;
    wait_.framesLeft = 1;
    return true;
  }
  if (cmd == "teleport") {
    if (!need(2, "teleport NAME")) return false;
    GameObject* player = engine.world().FindWithTag("Player");
    if (!player) {
      ScriptError(line, "teleport: this scene has no player character (tag \"Player\")");
      return false;
    }
    GameObject* target = FindOne(engine, line, w[1]);
    if (!target) return false;
    player->transform().SetPosition(target->transform().position());
    return true;
  }
  if (cmd == "net") {
    if (!need(2, "net on|off")) return false;
    if (w[1] != "on" && w[1] != "off") {
      ScriptError(line, "usage: net on|off");
      return false;
    }
    Device::SetNetworkOverride(w[1] == "on");
    return true;
  }
  if (cmd == "clock") {
    double s = 0;
    if (!need(2, "clock +SECONDS")) return false;
    bool signedNumber = !w[1].empty() && (w[1][0] == '+' || w[1][0] == '-') && ParseNumber(w[1], s);
    if (!signedNumber) {
      ScriptError(line, "usage: clock +SECONDS (or -SECONDS)");
      return false;
    }
    Device::AdvanceClock(s);
    return true;
  }
  if (cmd == "set") {
    if (!need(4, "set profile FIELD VALUE | set setting KEY VALUE")) return false;
    if (w[1] == "profile") {
      if (!PlayerDataManager::Record().SetField(w[2], w[3])) {
        ScriptError(line, Str("profile field ", Quote(w[2]), " cannot take ", Quote(w[3])));
        return false;
      }
      return true;
    }
    if (w[1] == "setting") {
      long long n = 0;
      if (ParseInteger(w[3], n) && n >= INT32_MIN && n <= INT32_MAX)
        SettingsStore::SetInt(w[2], static_cast<int>(n));
      else
        SettingsStore::SetString(w[2], w[3]);
      return true;
    }
    ScriptError(line, "usage: set profile FIELD VALUE | set setting KEY VALUE");
    return false;
  }
  if (cmd == "save") {
    PlayerDataManager::SaveData();
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(2, "screenshot FILE")) return false;
    if (!hooks_.screenshot) {
      ScriptError(line, "screenshot needs a window (not available with --headless)");
      return false;
    }
    std::string error;
    if (!hooks_.screenshot(w[1], error)) {
      ScriptError(line, Str("screenshot ", w[1], ": ", error));
      return false;
    }
    return true;
  }
  if (cmd == "expect") return Expect(engine, line);
  ScriptError(line, Str("unknown command ", Quote(cmd)));
  return false;
}

bool ScriptRunner::Expect(Engine& engine, const Line& line) {
  const auto& w = line.words;
  if (w.size() < 3) {
    ScriptError(line, "usage: expect WHAT ...");
    return false;
  }
  const std::string& what = w[1];
  auto need = [&](size_t count, const char* usage) {
    if (w.size() == count) return true;
    ScriptError(line, Str("usage: ", usage));
    return false;
  };
  auto check = [&](bool ok, const std::string& expected, const std::string& found) {
    if (!ok) Fail(line, Str("expected ", expected, ", found ", found));
    return ok;
  };

  if (what == "scene") {
    if (!need(3, "expect scene NAME")) return false;
    const std::string& scene = engine.world().activeSceneName();
    return check(scene == w[2], Str("scene ", Quote(w[2])), Quote(scene));
  }
  if (what == "active") {
    if (!need(3, "expect active NAME")) return false;
    return FindOne(engine, line, w[2]) != nullptr;
  }
  if (what == "inactive") {
    if (!need(3, "expect inactive NAME")) return false;
    auto active = engine.world().FindAll(w[2]);
    if (active.empty() && FindAnyState(engine.world(), w[2]).empty()) {
      ScriptError(line, Str("no object is named ", Quote(w[2])));
      return false;
    }
    return check(active.empty(), Str(Quote(w[2]), " inactive"), "it active");
  }
  if (what == "interactable" || what == "not-interactable") {
    if (!need(3, "expect interactable|not-interactable NAME")) return false;
    auto all = FindAnyState(engine.world(), w[2]);
    if (all.size() != 1) {
      ScriptError(line, all.empty() ? Str("no object is named ", Quote(w[2]))
                                    : Str(all.size(), " objects are named ", Quote(w[2])));
      return false;
    }
    bool value = false;
    if (!Interactable(*all.front(), value)) {
      ScriptError(line, Str(Quote(w[2]), " is not a control"));
      return false;
    }
    bool wanted = what == "interactable";
    return check(value == wanted, Str(Quote(w[2]), wanted ? " interactable" : " not interactable"),
                 value ? "it interactable" : "it not interactable");
  }
  if (what == "text") {
    if (!need(4, "expect text NAME \"TEXT\"")) return false;
    GameObject* o = FindOne(engine, line, w[2]);
    if (!o) return false;
    std::string text;
    if (!WidgetText(*o, text)) {
      ScriptError(line, Str(Quote(w[2]), " shows no text"));
      return false;
    }
    return check(text == w[3], Str(Quote(w[2]), " to show ", Quote(w[3])), Quote(text));
  }
  if (what == "profile") {
    if (!need(4, "expect profile FIELD VALUE")) return false;
    std::string value;
    if (!PlayerDataManager::Record().GetField(w[2], value)) {
      ScriptError(line, Str("the profile has no field ", Quote(w[2])));
      return false;
    }
    return check(value == w[3], Str("profile ", w[2], " = ", w[3]), value);
  }
  if (what == "setting") {
    if (!need(4, "expect setting KEY VALUE|absent")) return false;
    bool has = SettingsStore::HasKey(w[2]);
    if (w[3] == "absent") return check(!has, Str("setting ", Quote(w[2]), " absent"), "it present");
    if (!has) return check(false, Str("setting ", Quote(w[2]), " = ", w[3]), "it absent");
    // A key holds an integer or a text; a text never reads back as the marker.
    const std::string marker = "\x01";
    std::string value = SettingsStore::GetString(w[2], marker);
    if (value == marker) value = std::to_string(SettingsStore::GetInt(w[2]));
    return check(value == w[3], Str("setting ", Quote(w[2]), " = ", w[3]), value);
  }
  if (what == "timescale") {
    double v = 0;
    if (!need(3, "expect timescale VALUE")) return false;
    if (!ParseNumber(w[2], v)) {
      ScriptError(line, Str(Quote(w[2]), " is not a number"));
      return false;
    }
    return check(std::abs(Time::timeScale() - v) < 1e-6, Str("time scale ", w[2]), Str(Time::timeScale()));
  }
  if (what == "log") {
    if (!need(3, "expect log \"TEXT\"")) return false;
    return check(Log::Contains(w[2]), Str("a log line containing ", Quote(w[2])), "none");
  }
  ScriptError(line, Str("unknown expectation ", Quote(what)));
  return false;
}

}  // namespace kf
