/*
 * Turns the rows of figures into a text table, JSON, CSV, an SVG chart and a list of flag lines.
 * The table, JSON and CSV print row by row, while the chart first condenses the rows through
 * ByLevel into one record per level. Bombs without countdown show as "none" and "n/a", null or
 * empty fields, and a level with no timed bomb gets a dash in the chart. Flags on the rows must be
 * filled in beforehand, since CSV, JSON and chart read them from there.
 */
#include "apps/defuse-content/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "engine/core/serialize.h"

namespace game::balance {

namespace {

std::string Fixed(double value, int digits = 1) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

// The separator depends on whether anything has been written yet, so empty parts at the very front
// leave no separator behind.
std::string Join(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

// Right-aligns with spaces; text wider than the column is kept whole and shifts the rest of the
// line instead of being cut.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// Per level: the countdown and solve time of its timed bombs summed, averaged over the seeds
/// played, with the least and most of any seed; whether any row failed or has a flag not
/// accepted.
struct LevelSum {
  double countdown = 0.0;
  double solve = 0.0;
  double countdownLow = 0.0;
  double countdownHigh = 0.0;
  double solveLow = 0.0;
  double solveHigh = 0.0;
  // Seeds with at least one timed bomb on the level; 0 when there is none.
  int plays = 0;
  bool timed = false;
  bool failed = false;
  bool flagged = false;
};

// Adds up the bombs of each seed first and only then compares seeds. Countdowns of 60 and 40 s on
// one seed and 60 and 50 s on another give sums of 100 and 110 s: mean 105, low 100, high 110.
std::map<int, LevelSum> ByLevel(const std::vector<BombFigures>& rows) {
  std::map<int, std::map<uint64_t, std::pair<double, double>>> perSeed;
  std::map<int, LevelSum> out;
  for (const BombFigures& r : rows) {
    // Creates the entry for untimed levels as well, so they still get their place in the chart.
    LevelSum& sum = out[r.level];
    if (!r.defused) sum.failed = true;
    for (const std::string& f : r.flags) {
      // ApplyFlags writes accepted flags as "solve-jump(accepted)"; a name without a bracket is
      // still open.
      if (f.find('(') == std::string::npos) sum.flagged = true;
    }
    // Comes after the failed and flagged checks, which count for bombs without countdown too.
    if (!r.HasCountdown()) continue;
    sum.timed = true;
    auto& s = perSeed[r.level][r.seed];
    s.first += r.countdownSeconds;
    s.second += r.solveSeconds;
  }
  for (auto& [level, seeds] : perSeed) {
    LevelSum& sum = out[level];
    bool first = true;
    for (const auto& [seed, s] : seeds) {
      sum.countdown += s.first;
      sum.solve += s.second;
      // The first seed sets the bounds; comparing with the initial 0.0 would pin the low value at
      // zero.
      sum.countdownLow = first ? s.first : std::min(sum.countdownLow, s.first);
      sum.countdownHigh = first ? s.first : std::max(sum.countdownHigh, s.first);
      sum.solveLow = first ? s.second : std::min(sum.solveLow, s.second);
      sum.solveHigh = first ? s.second : std::max(sum.solveHigh, s.second);
      first = false;
    }
    sum.plays = static_cast<int>(seeds.size());
    // plays is at least 1 here, because a level enters perSeed only together with a seed.
    sum.countdown /= sum.plays;
    sum.solve /= sum.plays;
  }
  return out;
}

/// A CSV field, quoted when it holds a separator, a quote or a line break.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  // A quote inside the field is doubled, so a"b is written as "a""b".
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

/// Colour-blind-safe colours (Okabe and Ito) of the visual settings; grey for one not known.
const char* SettingColour(const std::string& setting) {
  if (setting == "Default") return "#0072b2";
  if (setting == "bigcity") return "#e69f00";
  if (setting == "neon") return "#cc79a7";
  if (setting == "wildwest") return "#009e73";
  if (setting == "yakuza") return "#56b4e9";
  return "#999999";
}

}  // namespace

void WriteTable(std::ostream& out, const std::vector<BombFigures>& rows) {
  // The header is laid out to the widths passed to Padded below: 5, 5, 5, 8, 7, 10, 7, 9, 8, 6 and
  // 8. Change both together.
  out << "level bomb seed reading  solve countdown  slack mistakes revives coins defused kinds\n";
  for (const BombFigures& r : rows) {
    out << Padded(std::to_string(r.level), 5) << Padded(std::to_string(r.bomb), 5) << Padded(std::to_string(r.seed), 5)
        << Padded(Fixed(r.readingSeconds), 8) << Padded(Fixed(r.solveSeconds), 7)
        << Padded(r.HasCountdown() ? Fixed(r.countdownSeconds) : "none", 10)
        << Padded(r.HasCountdown() ? Fixed(r.Slack()) : "n/a", 7) << Padded(std::to_string(r.mistakes), 9)
        << Padded(std::to_string(r.revives), 8) << Padded(Fixed(r.coins, 0), 6) << Padded(r.defused ? "yes" : "NO", 8)
        << ' ' << Join(r.kinds, ",");
    if (!r.problem.empty()) out << "  (" << r.problem << ")";
    out << '\n';
  }
}

std::string ToJson(const std::vector<BombFigures>& rows) {
  engine::Json out = engine::Json::array();
  for (const BombFigures& r : rows) {
    // Null keeps a missing countdown apart from a real zero, and the -1 used inside the program
    // never reaches the output.
    engine::Json j = {{"level", r.level},
                      {"bomb", r.bomb},
                      {"seed", r.seed},
                      {"readingSeconds", r.readingSeconds},
                      {"solveSeconds", r.solveSeconds},
                      {"countdownSeconds", r.HasCountdown() ? engine::Json(r.countdownSeconds) : engine::Json(nullptr)},
                      {"slackSeconds", r.HasCountdown() ? engine::Json(r.Slack()) : engine::Json(nullptr)},
                      {"mistakes", r.mistakes},
                      {"revives", r.revives},
                      {"coins", r.coins},
                      {"kinds", r.kinds},
                      {"mandatoryModules", r.mandatoryModules},
                      {"defused", r.defused}};
    // The key is present only for rows with a problem, whereas flags is written even when empty.
    if (!r.problem.empty()) j["problem"] = r.problem;
    j["flags"] = r.flags;
    out.push_back(std::move(j));
  }
  return out.dump(1) + "\n";
}

// Prints a reason only for flags that ApplyFlags has already marked, so it has to run after that.
void WriteFlags(std::ostream& out, const std::vector<LevelFlag>& flags) {
  for (const LevelFlag& f : flags) {
    out << "flag level " << f.level << ' ' << NameOf(f.kind) << ": " << f.detail;
    if (f.Accepted()) out << " (accepted: " << f.acceptedBecause << ")";
    out << '\n';
  }
}

std::string ToCsv(const std::vector<BombFigures>& rows) {
  std::string out =
      "level,bomb,seed,readingSeconds,solveSeconds,countdownSeconds,slackSeconds,mistakes,revives,coins,kinds,"
      "mandatoryModules,defused,problem,flags\n";
  for (const BombFigures& r : rows) {
    // The order must follow the header above, column for column. Lists are joined with semicolons
    // so that their own separator does not force quoting.
    const std::vector<std::string> fields = {std::to_string(r.level),
                                             std::to_string(r.bomb),
                                             std::to_string(r.seed),
                                             Fixed(r.readingSeconds, 3),
                                             Fixed(r.solveSeconds, 3),
                                             r.HasCountdown() ? Fixed(r.countdownSeconds, 3) : "",
                                             r.HasCountdown() ? Fixed(r.Slack(), 3) : "",
                                             std::to_string(r.mistakes),
                                             std::to_string(r.revives),
                                             Fixed(r.coins, 0),
                                             Join(r.kinds, ";"),
                                             std::to_string(r.mandatoryModules),
                                             r.defused ? "true" : "false",
                                             r.problem,
                                             Join(r.flags, ";")};
    std::string line;
    // The first field is the level number and never empty, so an empty line means no field has
    // been written yet and later empty fields still get their comma.
    for (const std::string& f : fields) line += (line.empty() ? "" : ",") + CsvField(f);
    out += line + "\n";
  }
  return out;
}

std::string ToSvg(const std::vector<BombFigures>& rows, const std::map<int, std::string>& settings) {
  const std::map<int, LevelSum> levels = ByLevel(rows);
  double top = 10.0;
  for (const auto& [level, s] : levels) top = std::max({top, s.countdownHigh, s.solveHigh});
  // Rounds the axis up to a full grid step of 30 s: 95 becomes 120. Since top starts at 10 the
  // axis is at least 30, which also keeps the division in y away from zero.
  top = std::ceil(top / 30.0) * 30.0;
  const double left = 60.0;
  const double bottom = 360.0;
  const double height = 300.0;
  const double slot = 22.0;
  // 20 levels would need 60 + 440 + 20 = 520 and get the minimum of 640; 40 levels get 960.
  const double width = std::max(640.0, left + slot * static_cast<double>(std::max<size_t>(levels.size(), 1)) + 20.0);
  // SVG coordinates grow downwards, so more seconds mean a smaller y. With top at 120, 60 s lies
  // at 360 - 150 = 210.
  auto y = [&](double seconds) { return bottom - seconds / top * height; };
  auto whisker = [&](std::ostringstream& svg, double x, double low, double high, const char* colour) {
    // With one seed, or seeds that hardly differ, the line would be too short to see.
    if (high - low < 0.05) return;
    svg << "<line x1=\"" << Fixed(x) << "\" x2=\"" << Fixed(x) << "\" y1=\"" << Fixed(y(low)) << "\" y2=\""
        << Fixed(y(high)) << "\" stroke=\"" << colour << "\" stroke-width=\"2\"/>\n";
  };

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\"440\" viewBox=\"0 0 "
      << Fixed(width, 0) << " 440\" font-family=\"sans-serif\" font-size=\"11\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg << "<text x=\"" << left << "\" y=\"20\" font-size=\"13\">Solve time (coloured by visual setting) against "
         "countdown (grey) per level, seconds; slack above</text>\n";
  // The small margin makes sure the line at top itself is drawn despite floating-point steps.
  for (double s = 0.0; s <= top + 0.01; s += 30.0) {
    svg << "<line x1=\"" << left << "\" x2=\"" << Fixed(width - 10, 0) << "\" y1=\"" << Fixed(y(s)) << "\" y2=\""
        << Fixed(y(s)) << "\" stroke=\"#dddddd\"/>\n";
    svg << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y(s) + 4) << "\" text-anchor=\"end\">" << Fixed(s, 0)
        << "</text>\n";
  }
  double x = left;
  for (const auto& [level, s] : levels) {
    const auto found = settings.find(level);
    // A level without a setting gets the fallback grey and a question mark in its tooltip.
    const std::string setting = found == settings.end() ? "" : found->second;
    if (s.timed) {
      svg << "<rect x=\"" << Fixed(x + 2) << "\" y=\"" << Fixed(y(s.countdown)) << "\" width=\"" << Fixed(slot - 4)
          << "\" height=\"" << Fixed(bottom - y(s.countdown)) << "\" fill=\"#d4d4d4\"><title>level " << level
          << " countdown " << Fixed(s.countdown) << " s (" << Fixed(s.countdownLow) << " to " << Fixed(s.countdownHigh)
          << ")</title></rect>\n";
      whisker(svg, x + 4, s.countdownLow, s.countdownHigh, "#808080");
      // A failed bomb outlines the bar even when the averages look fine, as one bad seed can
      // vanish in a mean.
      const bool over = s.failed || s.solve > s.countdown;
      // At 10 units wide against 18 for the countdown bar, it leaves the grey visible on both
      // sides. It must be written after that bar, since SVG paints later elements on top.
      svg << "<rect x=\"" << Fixed(x + 6) << "\" y=\"" << Fixed(y(s.solve)) << "\" width=\"" << Fixed(slot - 12)
          << "\" height=\"" << Fixed(bottom - y(s.solve)) << "\" fill=\"" << SettingColour(setting) << "\""
          << (over ? " stroke=\"#000000\" stroke-width=\"2\"" : "") << "><title>level " << level << " solve "
          << Fixed(s.solve) << " s (" << Fixed(s.solveLow) << " to " << Fixed(s.solveHigh) << "), setting "
          << (setting.empty() ? "?" : setting) << "</title></rect>\n";
      whisker(svg, x + slot / 2, s.solveLow, s.solveHigh, "#000000");
      // Placed above the higher of the two maxima so that the number clears both whiskers.
      svg << "<text x=\"" << Fixed(x + slot / 2) << "\" y=\"" << Fixed(y(std::max(s.countdownHigh, s.solveHigh)) - 4)
          << "\" text-anchor=\"middle\" font-size=\"8\">" << Fixed(s.countdown - s.solve, 0) << "</text>\n";
    } else {
      svg << "<text x=\"" << Fixed(x + slot / 2) << "\" y=\"" << Fixed(bottom - 4)
          << "\" text-anchor=\"middle\" fill=\"#888888\">-</text>\n";
    }
    svg << "<text x=\"" << Fixed(x + slot / 2) << "\" y=\"" << Fixed(bottom + 14) << "\" text-anchor=\"middle\""
        << (s.flagged || s.failed ? " font-weight=\"bold\"" : "") << ">" << level << (s.flagged || s.failed ? "!" : "")
        << "</text>\n";
    // Each level in the rows takes one slot in ascending order; a level number that was not played
    // leaves no gap.
    x += slot;
  }
  svg << "<line x1=\"" << left << "\" x2=\"" << Fixed(width - 10, 0) << "\" y1=\"" << bottom << "\" y2=\"" << bottom
      << "\" stroke=\"#000000\"/>\n";
  double legend = left;
  // These names must match the ones SettingColour knows, or the legend shows the fallback grey.
  for (const char* setting : {"Default", "bigcity", "neon", "wildwest", "yakuza"}) {
    svg << "<rect x=\"" << Fixed(legend) << "\" y=\"384\" width=\"12\" height=\"12\" fill=\"" << SettingColour(setting)
        << "\"/><text x=\"" << Fixed(legend + 16) << "\" y=\"394\">" << setting << "</text>\n";
    legend += 90.0;
  }
  svg << "<text x=\"" << left << "\" y=\"414\">grey: countdown of the level's timed bombs; coloured: solve time; "
         "lines: least to most over the seeds; number: slack</text>\n";
  svg << "<text x=\"" << left << "\" y=\"430\">black outline: solve over the countdown or a bomb not defused; "
         "level!: a flag not accepted or a bomb not defused; -: no countdown</text>\n";
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace game::balance
