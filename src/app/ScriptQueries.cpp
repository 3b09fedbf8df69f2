/*
 * Turns the state of the world, the profile and the log into text, numbers, names and hashes. The
 * widget readers try component types in a fixed order, write through a reference and return false
 * when no type matches; WidgetValue builds on WidgetNumber and WidgetText, so a change to their
 * order reaches it too. The name searches and HashState pass over objects that fail Live.
 */
#include "app/ScriptQueries.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "core/PlayerDataManager.h"
#include "engine/scene/Log.h"
#include "engine/ui/UI.h"

namespace kf {
namespace {
bool Live(const GameObject& o) { return o.activeInHierarchy() && !o.destroyPending(); }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

/// Letters to insert, delete or change to turn one text into the other.
size_t EditDistance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough: after round i, row[j] is the distance from the first
  // i letters of `a` to the first j of `b`. `diagonal` saves the upper-left value before it is
  // overwritten. "play" against "pay" ends at 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

/// FNV-1a, 64 bits: stable across runs and machines.
class Hash {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ULL;
  }
  // Hashing the terminating zero keeps "ab", "c" apart from "a", "bc".
  void Add(const std::string& text) { Add(text.data(), text.size() + 1); }  // with its end
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 1469598103934665603ULL;
};
}  // namespace

bool WidgetText(GameObject& o, std::string& text) {
  if (auto* t = o.GetComponent<Text>()) return text = t->text, true;
  if (auto* f = o.GetComponent<InputField>()) return text = f->text, true;
  if (auto* d = o.GetComponent<Dropdown>()) {
    // A value outside the options gives an empty text but still counts as a drop-down that was
    // read.
    const bool chosen = d->value() >= 0 && static_cast<size_t>(d->value()) < d->options.size();
    return text = chosen ? d->options[static_cast<size_t>(d->value())] : std::string(), true;
  }
  if (auto* b = o.GetComponent<Button>()) {
    // A button's label is often a child text.
    auto* child = b->label.empty() ? o.GetComponentInChildren<Text>(true) : nullptr;
    return text = child ? child->text : b->label, true;
  }
  if (auto* t = o.GetComponentInChildren<Text>(true)) return text = t->text, true;
  return false;
}

bool WidgetNumber(GameObject& o, float& value) {
  if (auto* s = o.GetComponent<Slider>()) return value = s->value(), true;
  if (auto* i = o.GetComponent<Image>()) return value = i->fillAmount, true;
  if (auto* d = o.GetComponent<Dropdown>()) return value = static_cast<float>(d->value()), true;
  return false;
}

bool WidgetValue(GameObject& o, std::string& value) {
  // The toggle comes first so that an object carrying both a Toggle and an Image reads on or off,
  // not the image's fill.
  if (auto* t = o.GetComponent<Toggle>()) return value = t->isOn() ? "on" : "off", true;
  float number = 0;
  if (WidgetNumber(o, number)) return value = FormatNumber(number), true;
  return WidgetText(o, value);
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

std::vector<std::string> NearestNames(const World& world, const std::string& typed, size_t count) {
  // "A/B" is meant as B under A: compare the last part.
  const std::string wanted = Lower(typed.substr(typed.find_last_of('/') + 1));
  // Up to 8 letters allow 2 edits; 12 letters allow 4.
  const size_t allowed = std::max<size_t>(2, wanted.size() / 3);
  std::map<std::string, size_t> scores;  // lower is nearer
  for (const auto& object : world.objects()) {
    if (!Live(*object) || object->name.empty()) continue;
    const std::string name = Lower(object->name);
    const size_t distance = EditDistance(wanted, name);
    const bool contains = name.find(wanted) != std::string::npos || wanted.find(name) != std::string::npos;
    // A name that contains the other may exceed the distance limit, but the shorter one needs 3
    // letters, or a one-letter name would match nearly anything. "Shop" against "ShopButton" has
    // distance 6, over the limit of 2, yet it is kept with score 6 / 4 = 1.
    if (distance <= allowed || (contains && std::min(name.size(), wanted.size()) >= 3))
      scores[object->name] = contains ? distance / 4 : distance;  // a part of the name is a strong hint
  }
  std::vector<std::pair<size_t, std::string>> ranked;
  for (const auto& [name, score] : scores) ranked.emplace_back(score, name);
  // Pairs sort by score and then by name, so equal scores come out in the same order in each run.
  std::sort(ranked.begin(), ranked.end());
  std::vector<std::string> names;
  for (size_t i = 0; i < ranked.size() && i < count; ++i) names.push_back(ranked[i].second);
  return names;
}

std::vector<std::pair<std::string, int>> ActiveNames(const World& world, const std::string& prefix) {
  // The map gives the name order of the result. An empty prefix matches every name.
  std::map<std::string, int> counts;
  for (const auto& object : world.objects())
    if (Live(*object) && object->name.compare(0, prefix.size(), prefix) == 0) ++counts[object->name];
  return {counts.begin(), counts.end()};
}

StateHashes HashState(const World& world) {
  // Three separate hashes show which part differs when two runs disagree. The order of objects and
  // log lines counts as well as their content.
  Hash profile, objects, log;
  profile.Add(PlayerDataManager::Record().ToJson());
  for (const auto& object : world.objects()) {
    if (!Live(*object)) continue;
    objects.Add(object->name);
    const glm::vec3 p = object->transform().position();
    objects.Add(&p, sizeof p);  // exact bits: equal runs agree to the last digit
  }
  for (const LogLine& line : Log::Lines()) {
    if (line.level == LogLevel::Timing) continue;  // this machine's speed, not the game's state
    const int level = static_cast<int>(line.level);
    log.Add(&level, sizeof level);
    log.Add(line.text);
  }
  return {profile.value(), objects.value(), log.value()};
}

std::string FormatNumber(double value) {
  char text[32];
  // %g keeps six significant digits, so 1234567 comes out as 1.23457e+06.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace kf
