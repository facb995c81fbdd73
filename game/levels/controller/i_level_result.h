#pragma once

#include <vector>

namespace game {

/// What a finished level hands to the result screens. Victory carries the base reward and
/// its multiplier; defeat carries only the level.
struct LevelResult {
  bool victory = false;
  /// 0-based index of the level that was played.
  int levelIndex = 0;
  int profit = 0;
  int multiplier = 1;
  /// The level was already played before (the multiplier offer depends on it).
  bool notFirstTry = false;
  bool hasWheel = false;
  /// Gift numbers granted by the level's bombs.
  std::vector<int> bombGifts;
};

/// The result flow around a level: the victory and defeat screens with their buttons, the
/// reward chain and the return to the menu. The level controller reports each finished
/// level once; the flow calls back into the controller (replay, next level, menu).
class ILevelResult {
 public:
  virtual ~ILevelResult() = default;
  virtual void ShowResult(const LevelResult& result) = 0;
};

}  // namespace game
