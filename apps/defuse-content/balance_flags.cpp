/*
 * Judges the played rows level by level and raises flags, at most one per level and kind.
 * FindFlags gathers them in a map keyed by level and kind, which is what sorts its result;
 * ReadAllowList loads the accepted exceptions under the same key. ApplyFlags joins the two and
 * writes the flag names back into the rows, so rows carry flags only after it has run.
 */
#include "apps/defuse-content/balance_flags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>

#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "game/levels/config/balance_allow.h"

namespace game::balance {

namespace {

// FlagKindNamed searches this list, so a kind left out of it could not be named in the allow list.
constexpr FlagKind kFlagKinds[] = {FlagKind::NegativeSlack, FlagKind::SolveJump, FlagKind::RewardFalls,
                               FlagKind::CrowdedDebut};

std::string OneDecimal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.1f", value);
  return buffer;
}

/// Per level, averaged over the seeds played: the solve time of all its bombs and the coins.
struct LevelMeans {
  double solve = 0.0;
  double coins = 0.0;
};

// Divides by the number of distinct seeds, not of rows: bombs of 10 s and 20 s, each played on two
// seeds, sum to 60 s and give a mean of 30 s for the level.
std::map<int, LevelMeans> MeansByLevel(const std::vector<BombFigures>& rows) {
  std::map<int, std::set<uint64_t>> seeds;
  std::map<int, LevelMeans> out;
  for (const BombFigures& r : rows) {
    seeds[r.level].insert(r.seed);
    out[r.level].solve += r.solveSeconds;
    out[r.level].coins += r.coins;
  }
  for (auto& [level, means] : out) {
    const auto n = static_cast<double>(seeds[level].size());
    means.solve /= n;
    means.coins /= n;
  }
  return out;
}

}  // namespace

const char* NameOf(FlagKind kind) {
  switch (kind) {
    case FlagKind::NegativeSlack:
      return "negative-slack";
    case FlagKind::SolveJump:
      return "solve-jump";
    case FlagKind::RewardFalls:
      return "reward-falls";
    case FlagKind::CrowdedDebut:
      return "crowded-debut";
  }
  return "?";
}

std::optional<FlagKind> FlagKindNamed(const std::string& name) {
  for (FlagKind kind : kFlagKinds) {
    if (name == NameOf(kind)) return kind;
  }
  return std::nullopt;
}

std::vector<LevelFlag> FindFlags(const std::vector<BombFigures>& rows) {
  std::map<std::pair<int, FlagKind>, std::string> found;
  // emplace leaves an existing entry alone, so when several bombs or seeds raise the same flag the
  // detail of the first row is kept.
  auto flag = [&](int level, FlagKind kind, const std::string& detail) { found.emplace(std::pair{level, kind}, detail); };

  for (const BombFigures& r : rows) {
    if (r.HasCountdown() && r.Slack() < 0.0) {
      flag(r.level, FlagKind::NegativeSlack,
           "bomb " + std::to_string(r.bomb) + " seed " + std::to_string(r.seed) + ": slack " + OneDecimal(r.Slack()) + " s");
    }
  }

  const std::map<int, LevelMeans> means = MeansByLevel(rows);
  for (const auto& [level, m] : means) {
    const auto before = means.find(level - 1);
    const auto after = means.find(level + 1);
    // Levels at either end of the rows, or next to a level not played, lack a neighbour and are
    // not judged for a jump.
    if (before != means.end() && after != means.end()) {
      const double neighbours = (before->second.solve + after->second.solve) / 2.0;
      // The comparison is strict: with neighbours at 10 s the limit is 4 s, so 14 s passes and 15
      // s is flagged. A neighbours' mean of zero is skipped, since there any solve time would
      // count as a jump.
      if (neighbours > 0.0 && std::abs(m.solve - neighbours) > kSolveJumpFraction * neighbours) {
        flag(level, FlagKind::SolveJump, "solve " + OneDecimal(m.solve) + " s, neighbours' mean " + OneDecimal(neighbours) + " s");
      }
    }
    if (before != means.end() && m.coins < before->second.coins && m.solve > before->second.solve) {
      flag(level, FlagKind::RewardFalls,
           "pays " + OneDecimal(m.coins) + " after " + OneDecimal(before->second.coins) + " while the solve grows from " +
               OneDecimal(before->second.solve) + " s to " + OneDecimal(m.solve) + " s");
    }
  }

  // Where each kind is met first: the earliest level and bomb (any seed), and how many
  // mandatory modules that bomb has.
  struct Debut {
    int level = 0;
    int bomb = 0;
    int mandatory = 0;
  };
  std::map<std::string, Debut> debuts;
  // min_element gives the end iterator on empty rows, which must not be dereferenced; hence the
  // separate value for that case.
  const int firstLevel = rows.empty() ? 1 : std::min_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                                              return a.level < b.level;
                                            })->level;
  for (const BombFigures& r : rows) {
    for (const std::string& kind : r.kinds) {
      auto [it, inserted] = debuts.try_emplace(kind, Debut{r.level, r.bomb, r.mandatoryModules});
      Debut& d = it->second;
      // The earliest level and bomb win whatever the row order. Where seeds tie on both, the
      // smallest module count stays, so one seed that shows the kind on a bomb with two mandatory
      // modules is enough to avoid the flag.
      if (!inserted && (std::pair{r.level, r.bomb} < std::pair{d.level, d.bomb} ||
                        (std::pair{r.level, r.bomb} == std::pair{d.level, d.bomb} && r.mandatoryModules < d.mandatory))) {
        d = {r.level, r.bomb, r.mandatoryModules};
      }
    }
  }
  std::map<int, std::vector<std::string>> crowded;
  for (const auto& [kind, d] : debuts) {
    if (d.mandatory > 2 && (d.level > firstLevel || firstLevel == 1)) crowded[d.level].push_back(kind);
  }
  // The kinds of a level are joined into one detail first, because a second flag call for the same
  // level and kind would be dropped.
  for (const auto& [level, kinds] : crowded) {
    std::string names;
    for (const std::string& k : kinds) names += (names.empty() ? "" : ", ") + k;
    flag(level, FlagKind::CrowdedDebut, names + " first met beside more than one other mandatory module");
  }

  std::vector<LevelFlag> out;
  for (const auto& [key, detail] : found) out.push_back({key.first, key.second, detail, {}});
  return out;
}

std::optional<AllowList> ReadAllowList(const std::string& contentDirectory, int lastLevel, std::string& problem) {
  const std::string path = "config/balance_allow";
  const std::filesystem::path file = std::filesystem::path(contentDirectory) / (path + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return AllowList{};
  engine::World world;
  engine::ContentLibrary library{world, contentDirectory};
  BalanceAllow allow;
  // Lets each failed check fill in the problem and return the empty optional in one statement;
  // problem is left untouched on success.
  auto refuse = [&](const std::string& why) {
    problem = file.string() + ": " + why;
    return std::nullopt;
  };
  if (!library.LoadAsset(path, allow)) {
    return refuse(library.errors().empty() ? "cannot be read" : library.errors().front().ToString());
  }
  if (allow.accepted.size() > BalanceAllow::kMaxEntries) {
    return refuse(std::to_string(allow.accepted.size()) + " entries, more than " +
                  std::to_string(BalanceAllow::kMaxEntries));
  }
  AllowList out;
  for (size_t i = 0; i < allow.accepted.size(); ++i) {
    const BalanceAllow::Entry& e = allow.accepted[i];
    const std::string at = "/accepted/" + std::to_string(i) + ": ";
    const std::optional<FlagKind> kind = FlagKindNamed(e.flag);
    if (!kind) return refuse(at + "unknown flag \"" + e.flag + "\"");
    if (e.level < 1 || e.level > lastLevel) {
      return refuse(at + "level " + std::to_string(e.level) + " outside 1 to " + std::to_string(lastLevel));
    }
    // An empty reason has to be refused here because LevelFlag::Accepted() tells acceptance by a
    // non-empty reason. The length is counted in bytes.
    if (e.reason.empty() || e.reason.size() > BalanceAllow::kMaxReasonLength) {
      return refuse(at + "the reason must be 1 to " + std::to_string(BalanceAllow::kMaxReasonLength) + " characters");
    }
    if (!out.emplace(std::pair{e.level, *kind}, e.reason).second) {
      return refuse(at + "level " + std::to_string(e.level) + " " + e.flag + " accepted twice");
    }
  }
  return out;
}

void ApplyFlags(std::vector<LevelFlag>& flags, const AllowList& allow, std::vector<BombFigures>& rows) {
  std::map<int, std::vector<std::string>> byLevel;
  for (LevelFlag& f : flags) {
    if (const auto it = allow.find({f.level, f.kind}); it != allow.end()) f.acceptedBecause = it->second;
    // ByLevel in balance_report.cpp looks for the opening bracket to tell accepted flags from open
    // ones, so the suffix and that test must change together.
    byLevel[f.level].push_back(std::string(NameOf(f.kind)) + (f.Accepted() ? "(accepted)" : ""));
  }
  for (BombFigures& r : rows) {
    // Every bomb and seed of a flagged level gets the same list; rows of other levels keep what
    // they had.
    if (const auto it = byLevel.find(r.level); it != byLevel.end()) r.flags = it->second;
  }
}

}  // namespace game::balance
