#pragma once

#include <functional>

namespace game {

/// The screen between levels where the player sees the way ahead and starts the next level.
/// The controller opens it from the lobby and hands it the play action.
class ILevelMap {
 public:
  virtual ~ILevelMap() = default;
  /// Opens the map for the stored progress; `isWin`/`isLose` tell what the last level
  /// ended in (both false on a fresh start). `onPlay` starts the next level.
  virtual void ShowMap(bool isWin, bool isLose, std::function<void()> onPlay) = 0;
  virtual void HideMap() = 0;
  [[nodiscard]] virtual bool IsMapShown() const = 0;
};

}  // namespace game
