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

std::string Join(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : between) + p;
  return out;
}

std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

/// Per level: the countdown and solve time of its timed bombs summed, averaged over the seeds
/// played; whether any row failed.
struct LevelSum {
  double countdown = 0.0;
  double solve = 0.0;
  int plays = 0;
  bool timed = false;
  bool failed = false;
};

std::map<int, LevelSum> ByLevel(const std::vector<BombFigures>& rows) {
  std::map<int, std::map<uint64_t, std::pair<double, double>>> perSeed;
  std::map<int, LevelSum> out;
  for (const BombFigures& r : rows) {
    LevelSum& sum = out[r.level];
    if (!r.defused) sum.failed = true;
    if (!r.HasCountdown()) continue;
    sum.timed = true;
    auto& s = perSeed[r.level][r.seed];
    s.first += r.countdownSeconds;
    s.second += r.solveSeconds;
  }
  for (auto& [level, seeds] : perSeed) {
    LevelSum& sum = out[level];
    for (const auto& [seed, s] : seeds) {
      sum.countdown += s.first;
      sum.solve += s.second;
    }
    sum.plays = static_cast<int>(seeds.size());
    sum.countdown /= sum.plays;
    sum.solve /= sum.plays;
  }
  return out;
}

}  // namespace

void WriteTable(std::ostream& out, const std::vector<BombFigures>& rows) {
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
                      {"defused", r.defused}};
    if (!r.problem.empty()) j["problem"] = r.problem;
    out.push_back(std::move(j));
  }
  return out.dump(1) + "\n";
}

std::string ToSvg(const std::vector<BombFigures>& rows) {
  const std::map<int, LevelSum> levels = ByLevel(rows);
  double top = 10.0;
  for (const auto& [level, s] : levels) top = std::max({top, s.countdown, s.solve});
  top = std::ceil(top / 30.0) * 30.0;
  const double left = 60.0;
  const double bottom = 340.0;
  const double height = 300.0;
  const double slot = 22.0;
  const double width = left + slot * static_cast<double>(std::max<size_t>(levels.size(), 1)) + 20.0;
  auto y = [&](double seconds) { return bottom - seconds / top * height; };

  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\"400\" viewBox=\"0 0 "
      << Fixed(width, 0) << " 400\" font-family=\"sans-serif\" font-size=\"11\">\n";
  svg << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  svg << "<text x=\"" << left << "\" y=\"20\" font-size=\"13\">Solve time (bars in front) against countdown (grey) "
         "per level, seconds</text>\n";
  for (double s = 0.0; s <= top + 0.01; s += 30.0) {
    svg << "<line x1=\"" << left << "\" x2=\"" << Fixed(width - 10, 0) << "\" y1=\"" << Fixed(y(s)) << "\" y2=\""
        << Fixed(y(s)) << "\" stroke=\"#dddddd\"/>\n";
    svg << "<text x=\"" << left - 6 << "\" y=\"" << Fixed(y(s) + 4) << "\" text-anchor=\"end\">" << Fixed(s, 0)
        << "</text>\n";
  }
  double x = left;
  for (const auto& [level, s] : levels) {
    if (s.timed) {
      svg << "<rect x=\"" << Fixed(x + 2) << "\" y=\"" << Fixed(y(s.countdown)) << "\" width=\"" << Fixed(slot - 4)
          << "\" height=\"" << Fixed(bottom - y(s.countdown)) << "\" fill=\"#c8c8c8\"><title>level " << level
          << " countdown " << Fixed(s.countdown) << " s</title></rect>\n";
      const char* colour = s.failed || s.solve > s.countdown ? "#d62728" : "#1f77b4";
      svg << "<rect x=\"" << Fixed(x + 6) << "\" y=\"" << Fixed(y(s.solve)) << "\" width=\"" << Fixed(slot - 12)
          << "\" height=\"" << Fixed(bottom - y(s.solve)) << "\" fill=\"" << colour << "\"><title>level " << level
          << " solve " << Fixed(s.solve) << " s</title></rect>\n";
    } else {
      svg << "<text x=\"" << Fixed(x + slot / 2) << "\" y=\"" << Fixed(bottom - 4)
          << "\" text-anchor=\"middle\" fill=\"#888888\">-</text>\n";
    }
    svg << "<text x=\"" << Fixed(x + slot / 2) << "\" y=\"" << Fixed(bottom + 14) << "\" text-anchor=\"middle\">" << level
        << "</text>\n";
    x += slot;
  }
  svg << "<line x1=\"" << left << "\" x2=\"" << Fixed(width - 10, 0) << "\" y1=\"" << bottom << "\" y2=\"" << bottom
      << "\" stroke=\"#000000\"/>\n";
  svg << "<text x=\"" << left << "\" y=\"372\">level (grey: countdown of its timed bombs; blue: solve time; red: "
         "solve time over the countdown or a bomb not defused; -: no countdown)</text>\n";
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace game::balance
