/*
 * Builds two overlay screens as fresh object trees and hands each root back to the caller, which
 * needs it to take the screen down later. Both builders go the same way: size the card, have a
 * shared helper make the canvas, dimming panel, card, titles and close button, then fill the card
 * with rows or tiles. The data is read once while building, so an open screen does not follow
 * later changes. Nothing is kept here between calls.
 */
#include "services/GameServicesScreens.h"

#include <algorithm>

#include "engine/scene/Log.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {
constexpr glm::vec2 kTop{0.5f, 0.0f}, kTopLeft{0.0f, 0.0f}, kTopRight{1.0f, 0.0f}, kLeft{0.0f, 0.5f},
    kRight{1.0f, 0.5f}, kCentre{0.5f, 0.5f};
/// Above every scene's own canvases.
constexpr int kScreenSortingOrder = 100;
constexpr float kMargin = 32;
const glm::vec2 kCloseSize{200, 96};

struct ScreenParts {
  GameObject* root;
  Panel* card;
};

Text* Label(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color = palette::kUiText) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->color = color;
  return label;
}

/// The scene dimmed behind a card with a title, a line under it and the close button top right.
ScreenParts Screen(World& world, const std::string& name, glm::vec2 cardSize, const std::string& title,
                   const std::string& subtitle, const std::string& closeName, std::function<void()> close) {
  Canvas* canvas = ui::MakeCanvas(world, name, kScreenSortingOrder);
  Panel* dim = ui::MakeFullPanel(*canvas, name + "Dim", glm::vec4(0.0f), /*dim=*/true);
  Panel* card = ui::MakePanel(*dim, name + "Card", kCentre, {0, 0}, cardSize, palette::kUiPanel);
  // The titles are centred, so the close button's width and a margin are left free on both sides:
  // a card 1000 wide gives them 1000 - 2 * (200 + 32) = 536.
  const glm::vec2 textSize{cardSize.x - 2 * (kCloseSize.x + kMargin), 64};
  Text* heading = Label(*card, name + "Title", title, kTop, {0, 22}, textSize, 52, palette::kUiAccent);
  heading->bold = true;
  Label(*card, name + "Subtitle", subtitle, kTop, {0, 86}, {textSize.x, 40}, 30);
  ui::MakeButton(*card, closeName, Localization::Text("common.close", "Close"), kTopRight, {-kMargin * 0.75f, kMargin * 0.75f}, kCloseSize,
                 std::move(close));
  return {&canvas->gameObject(), card};
}

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

// Walks the digits from the left and puts a comma wherever the number of digits still to come is a
// multiple of three. 1234567 has seven digits, so commas go in before indexes 1 and 4, giving
// 1,234,567. The sign is kept apart from the digits and does not count towards a group.
std::string GroupedDigits(long long n) {
  const bool negative = n < 0;
  // Through unsigned, so the most negative value has its digits too.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  const std::string digits = std::to_string(magnitude);
  std::string grouped = negative ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // Index 0 is left out, or 123 would become ,123.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// Drops the time of day, then turns the day count into a date with integer arithmetic. Years are
// counted from 1 March, which puts the leap day at the end of the year. For 14 Mar 2025 the day
// count since 1970 is 20161, so z is 739629, era 5, dayOfEra 9144, yearOfEra 25 and dayOfYear 13;
// that gives shiftedMonth 0, day 14, month 3 and year 2025.
std::string DayOf(int64_t ticks) {
  constexpr int64_t kTicksPerDay = 864'000'000'000LL;
  constexpr int64_t kDaysBefore1970 = 719'162;  // from 0001-01-01
  // The civil date of a day count from 1970-01-01 (the proleptic Gregorian calendar).
  const int64_t z = ticks / kTicksPerDay - kDaysBefore1970 + 719'468;
  // An era is 400 years, or 146097 days. Integer division rounds towards zero, so a negative z is
  // moved down first; dayOfEra then stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
  const int64_t dayOfEra = z - era * 146'097;
  // Takes out the leap days passed so far before dividing by 365. The last term matters on the
  // era's final day, 146096, which would otherwise count as year 400 instead of 399.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // The five months from March have 153 days together. Day 30 (31 March) gives 152 / 153 = 0 and
  // day 31 (1 April) gives 157 / 153 = 1.
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // March is 0
  const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  // January and February close the shifted year, so they belong to the next calendar year.
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return Str(day, " ", kMonths[month - 1], " ", year);
}

GameObject* BuildLeaderboardScreen(World& world, const std::string& title, const std::string& player,
                                   const std::vector<LeaderboardScore>& scores, std::function<void()> close) {
  const float rowHeight = 44, rowGap = 2, firstRow = 186, fontSize = 30;
  // As tall as its rows (room for two at least, or the empty board's line).
  const float rowsShown = static_cast<float>(std::max<size_t>(scores.size(), 2));
  const glm::vec2 cardSize{1000, firstRow + rowsShown * (rowHeight + rowGap) + kMargin};
  const float rowWidth = cardSize.x - 2 * kMargin;
  // Columns: left edge and width along the row.
  struct Column {
    const char* name;
    const char* headingKey;
    const char* heading;
    float x, width;
    TextAlign align;
  };
  // The order must match that of the cells below, which are paired with the columns by index; the
  // bold score cell is picked by index 2 as well. The last column ends at 710 + 206 = 916 of a row
  // 936 wide, as far from the edge as the first.
  const Column columns[] = {{"Rank", "services.rank", "Rank", 20, 100, TextAlign::Left},
                            {"Player", "services.player", "Player", 130, 330, TextAlign::Left},
                            {"Score", "services.coins", "Coins", 470, 200, TextAlign::Right},
                            {"Date", "services.reported", "Reported", 710, 206, TextAlign::Right}};

  ScreenParts screen = Screen(world, "LeaderboardScreen", cardSize, title, Localization::Text("services.signed_in_as", "Signed in as") + " " + player,
                              "CloseLeaderboard", std::move(close));
  Panel* header = ui::MakePanel(*screen.card, "LeaderboardHeader", kTop, {0, 140}, {rowWidth, 40}, glm::vec4(0.0f));
  header->raycastTarget = false;
  for (const Column& c : columns) {
    Text* heading = Label(*header, Str("LeaderboardHeader", c.name), Localization::Text(c.headingKey, c.heading), kLeft, {c.x, 0}, {c.width, 36}, 26,
                          palette::kMetal);
    heading->align = c.align;
    heading->bold = true;
  }
  if (scores.empty())
    Label(*screen.card, "LeaderboardEmpty", Localization::Text("services.no_scores", "No scores reported yet."), kTop, {0, firstRow + 20}, {rowWidth, 50},
          fontSize);

  for (size_t i = 0; i < scores.size(); ++i) {
    const float y = firstRow + static_cast<float>(i) * (rowHeight + rowGap);
    const glm::vec4 tint = i % 2 == 0 ? palette::Hex(0xf6e7c8) : palette::Hex(0xfdf0d8);
    Panel* row = ui::MakePanel(*screen.card, Str("LeaderboardRow[", i, "]"), kTop, {0, y}, {rowWidth, rowHeight}, tint);
    row->raycastTarget = false;
    row->cornerRadius = 10;
    const std::string cells[] = {Str("#", i + 1), player, GroupedDigits(scores[i].score), DayOf(scores[i].reportedTicks)};
    for (size_t c = 0; c < std::size(columns); ++c) {
      Text* cell = Label(*row, columns[c].name, cells[c], kLeft, {columns[c].x, 0}, {columns[c].width, rowHeight - 4},
                         fontSize);
      cell->align = columns[c].align;
      cell->fit = TextFit::Ellipsis;
      cell->bold = c == 2;
    }
  }
  return screen.root;
}

GameObject* BuildAchievementsScreen(World& world, const std::string& player, const std::vector<AchievementLine>& lines,
                                    std::function<void()> close) {
  // The size is fixed and holds five rows: the last tile of ten ends at 140 + 4 * 112 + 100 = 688
  // of 700. An eleventh line would need a sixth row, ending at 800.
  const glm::vec2 cardSize{1216, 700}, tileSize{560, 100};
  const float gap = 12, firstRow = 140;
  int unlocked = 0;
  for (const AchievementLine& line : lines) unlocked += line.unlocked ? 1 : 0;
  const std::string summary = Str(unlocked, " ", Localization::Text("services.of", "of"), " ", lines.size(), " ", Localization::Text("services.unlocked_count", "unlocked"), ", ",
                                  Localization::Text("services.signed_in_as_lower", "signed in as"), " ", player);

  ScreenParts screen = Screen(world, "AchievementsScreen", cardSize, Localization::Text("services.achievements", "Achievements"), summary, "CloseAchievements",
                              std::move(close));
  // Rounded up, so an odd count puts the extra tile on the left. With ten lines rows is 5, and
  // tile 7 lands in the right column at row 7 % 5 = 2. With no lines rows is 0, but the loop that
  // divides by it does not run.
  const int rows = static_cast<int>((lines.size() + 1) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    const AchievementLine& line = lines[i];
    // Two columns, filled top to bottom: the first half on the left.
    const float column = i < static_cast<size_t>(rows) ? 0.0f : 1.0f;
    const float row = static_cast<float>(static_cast<int>(i) % rows);
    const glm::vec2 at{kMargin + column * (tileSize.x + gap * 3), firstRow + row * (tileSize.y + gap)};
    Panel* tile = ui::MakePanel(*screen.card, Str("AchievementRow[", i, "]"), kTopLeft, at, tileSize,
                                line.unlocked ? palette::Hex(0xffe6a6) : palette::Hex(0xebe5da));
    tile->raycastTarget = false;
    tile->cornerRadius = 14;
    Image* icon = ui::MakeImage(*tile, "Icon", line.unlocked ? "star" : "lock", kLeft, {14, 0}, {72, 72});
    icon->preserveAspect = true;
    if (!line.unlocked) icon->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.6f);

    Text* name = Label(*tile, "Name", line.name, kTopLeft, {100, 8}, {300, 42}, 34);
    name->align = TextAlign::Left;
    name->bold = true;
    Text* description = Label(*tile, "Description", line.description, kTopLeft, {100, 52}, {446, 40}, 28);
    description->align = TextAlign::Left;
    description->minFontSize = 22;

    // The state's pill, then its word on top.
    const glm::vec2 badgeAt{-14, 10}, badgeSize{136, 38};
    Panel* badge = ui::MakePanel(*tile, "StateBadge", kTopRight, badgeAt, badgeSize,
                                 line.unlocked ? palette::kTractorGreen : palette::kMetal);
    badge->raycastTarget = false;
    badge->cornerRadius = badgeSize.y * 0.5f;
    Text* state = Label(*tile, "State", line.unlocked ? Localization::Text("services.unlocked", "Unlocked") : Localization::Text("services.locked", "Locked"), kTopRight, badgeAt, badgeSize, 26,
                        palette::Hex(0xffffff));
    state->bold = true;
  }
  return screen.root;
}

}  // namespace kf
