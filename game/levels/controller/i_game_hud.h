#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/levels/config/level_settings_config.h"

namespace game {

class IInstructionPanel;
class IProgressBar;

/// What the level controller shows during a bomb: the in-game screen with its clock, the
/// instruction panel and its reopen button, the progress bar, the pop-ups and the game-over
/// overlay. The game screen implements it; every call only presents state.
class IGameHud {
 public:
  virtual ~IGameHud() = default;

  // ---- the screen ---------------------------------------------------------------------------
  /// Shows the screen; a release on the instruction panel's touch area calls
  /// `onInstructionsClick`. `selectTimer` highlights the clock.
  virtual void SetScreen(std::function<void()> onInstructionsClick, bool animate, bool selectTimer) = 0;
  virtual void DisableScreen(bool animate) = 0;
  /// Takes the look of the level's visual setting (clock background, progress bar, cards).
  virtual void InitializeScreen(LevelSettingsConfig::SettingType setting) = 0;
  /// The window holding the clock, the reopen button and the tips.
  virtual void SetMainGameWindowVisible(bool visible) = 0;

  // ---- clock ---------------------------------------------------------------------------------
  /// Shows `seconds` as "mm:ss".
  virtual void SetClockTime(float seconds) = 0;
  virtual void SetClockVisible(bool visible) = 0;
  /// Fires ("Flash", "Reset") or clears a trigger of the clock's animation.
  virtual void SetClockTrigger(std::string_view trigger) = 0;
  virtual void ResetClockTrigger(std::string_view trigger) = 0;
  /// The time-penalty pop-up ("-3").
  virtual void ShowPenaltyTime(float penaltySeconds) = 0;
  /// The bonus-time banner: the clock counts from `fromSeconds` up to `toSeconds`.
  virtual void ShowBonusTime(float fromSeconds, float toSeconds) = 0;

  // ---- instructions ------------------------------------------------------------------------------
  [[nodiscard]] virtual IInstructionPanel* Instructions() = 0;
  /// The parent of the cards: hidden once a bomb is solved.
  virtual void SetInstructionStepsVisible(bool visible) = 0;
  /// The in-game button that reopens the panel; `onClick` runs on each tap.
  virtual void SetReopenInstructionsAction(std::function<void()> onClick) = 0;
  virtual void SetReopenButtonVisible(bool visible) = 0;
  /// The number of reopenings left, shown on the button (drawn at half opacity at 0).
  virtual void SetReopenChecks(int checksLeft) = 0;

  // ---- progress bar --------------------------------------------------------------------------------
  [[nodiscard]] virtual IProgressBar* LevelMap() = 0;
  virtual void SetLevelMapVisible(bool visible) = 0;

  // ---- texts and overlays ----------------------------------------------------------------------------
  /// The tool tip line ("" hides it).
  virtual void SetTipText(const std::string& text) = 0;
  /// The bomb's extra instruction line.
  virtual void SetExtraInstruction(const std::string& text, bool visible) = 0;
  /// The "DEFUSED" pop-up shown after a bomb is solved.
  virtual void SetDefusedPopupVisible(bool visible) = 0;
  virtual void SetGameOverCaption(const std::string& text) = 0;
  virtual void SetGameOverOverlayVisible(bool visible) = 0;
};

}  // namespace game
