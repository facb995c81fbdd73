#pragma once
// The balancing report's flags: levels a designer should look at, found in the rows
// `defuse-content balance` played, and the allow list of flags that are design choices
// (content/config/balance_allow.json, docs/balance.md).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/defuse-content/balance_play.h"

namespace game::balance {

enum class FlagKind {
  NegativeSlack,  ///< "negative-slack": a bomb's solve takes longer than its countdown
  SolveJump,      ///< "solve-jump": solve time more than 40 % off the mean of the two neighbours
  RewardFalls,    ///< "reward-falls": pays less than the level before while taking longer
  CrowdedDebut,   ///< "crowded-debut": a kind first met on a bomb with more than two mandatory modules
};

/// The content name of a flag kind.
const char* NameOf(FlagKind kind);
/// The kind of a content name; none for an unknown name.
std::optional<FlagKind> FlagKindNamed(const std::string& name);

/// Solve time of a level more than this fraction off the mean of its neighbours is a jump.
inline constexpr double kSolveJumpFraction = 0.40;

struct LevelFlag {
  int level = 0;
  FlagKind kind = FlagKind::NegativeSlack;
  /// What was seen, for the printout ("solve 30.1 s, neighbours' mean 18.0 s").
  std::string detail;
  /// The allow list's reason when the flag is accepted, empty otherwise.
  std::string acceptedBecause;
  [[nodiscard]] bool Accepted() const { return !acceptedBecause.empty(); }
};

/// Flags the levels of `rows` (sorted by level, then kind). The debut check judges kinds first
/// met in the rows; when the rows do not start at level 1, kinds on the first level played
/// are not judged (they may have come before).
std::vector<LevelFlag> FindFlags(const std::vector<BombFigures>& rows);

/// The allow list: (level, kind) -> reason.
using AllowList = std::map<std::pair<int, FlagKind>, std::string>;
/// Reads the allow list at `file`. Refused (a message naming the file) when the file is not
/// a list of {"level", "flag", "reason"} entries, has more than BalanceAllow::kMaxEntries,
/// names an unknown flag kind, a level outside 1 … `lastLevel`, an empty or overlong reason,
/// or the same level and kind twice. A missing file is an empty list.
std::optional<AllowList> ReadAllowList(const std::string& contentDirectory, int lastLevel, std::string& problem);

/// Marks the flags the list accepts and writes each row's `flags` from them.
void ApplyFlags(std::vector<LevelFlag>& flags, const AllowList& allow, std::vector<BombFigures>& rows);

}  // namespace game::balance
