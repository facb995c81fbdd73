#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/screens/hud/default_screen.h"

namespace game {

class BonusTimeTextEventListener;
class ProgressionBarUIHelper;
class User;
struct MapSettingsInfo;
struct MapSettingsInfoConfig;

/// The in-game HUD: the countdown clock on its setting-coloured plate, the time-penalty
/// and bonus-time pop-ups, the host of the instruction panel and of the level progress bar,
/// the reopen-instructions button with its checks, the tip and extra-instruction lines, the
/// "DEFUSED" pop-up and the game-over overlay. The level controller drives it through
/// IGameHud; the screen only presents what it is told and forwards taps.
///
/// The appearance animation (`m_animator`, triggers "show_appearance",
/// "show_appearance_force", "show_disappearance", "show_disappearance_force", flag
/// "select_timer") lives on this component's object and raises the state event
/// "OnShowAnimationCompleted" when the screen has come in; until then the bonus-time banner
/// waits. Without an animator the screen counts as shown at once.
class GameScreen : public DefaultScreen, public IGameHud, public engine::AnimationEventReceiver {
  DEFUSE_COMPONENT(GameScreen)
 public:
  static constexpr const char* kShowCompletedEvent = "OnShowAnimationCompleted";
  /// The banner's parameter: the bonus multiplier, as a whole number.
  static constexpr std::string_view kMultiplierParameter = "{time_multiplier_value}";
  /// Seconds of the clock's count-up after the bonus banner.
  static constexpr float kBonusCountDuration = 1.0F;

  /// The object holding the instruction panel (an IInstructionPanel component).
  engine::Ref<engine::Object> instructions;
  /// The object whose active flag shows the instruction steps; when unset the panel itself
  /// is asked to show or hide its steps.
  engine::Ref<engine::Object> m_instructionSteps;
  engine::Ref<engine::Object> m_levelMapRoot;
  engine::Ref<engine::Object> clock;
  /// The clock's animator ("Flash", "Reset"); without one the clock text blinks in
  /// `m_clockFlashColor` from "Flash" until "Reset".
  engine::Ref<engine::Animator> clockAnimator;
  engine::Color m_clockFlashColor{1.0F, 0.25F, 0.2F, 1.0F};
  engine::Ref<engine::Text> clockText;
  engine::Ref<engine::Image> m_clockBackground;
  engine::Ref<engine::Text> m_PenaltyText;
  engine::Ref<engine::Animator> m_PenaltyTextAnimator;
  /// The banner; its template text is the format, with kMultiplierParameter replaced.
  engine::Ref<engine::Text> m_bonusText;
  engine::Ref<engine::Animator> m_bonusTextAnimator;
  engine::Ref<BonusTimeTextEventListener> m_bonusTextEventListener;
  engine::Ref<engine::ParticleSystem> m_bonusTextParticleSystem;
  engine::Ref<engine::Object> mainGameWindow;
  engine::Ref<engine::Object> extraLifeWindow;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<ProgressionBarUIHelper> m_levelMap;
  engine::Ref<engine::Button> m_reopenButton;
  engine::Ref<engine::CanvasGroup> m_reopenButtonGroup;
  engine::Ref<engine::Text> m_reopenChecksText;
  engine::Ref<engine::Text> m_tipText;
  engine::Ref<engine::Text> m_extraInstructionText;
  engine::Ref<engine::Object> m_defusedPopup;
  engine::Ref<engine::Object> m_gameOverOverlay;
  engine::Ref<engine::Text> m_gameOverCaption;

  template <typename T>
  static void DescribeFields(T& t) {
    DefaultScreen::DescribeFields(t);
    t("instructions", &GameScreen::instructions)("m_instructionSteps", &GameScreen::m_instructionSteps)(
        "m_levelMapRoot", &GameScreen::m_levelMapRoot)("clock", &GameScreen::clock)(
        "clockAnimator", &GameScreen::clockAnimator)("m_clockFlashColor", &GameScreen::m_clockFlashColor)(
        "clockText", &GameScreen::clockText)("m_clockBackground", &GameScreen::m_clockBackground)(
        "m_PenaltyText", &GameScreen::m_PenaltyText)("m_PenaltyTextAnimator", &GameScreen::m_PenaltyTextAnimator)(
        "m_bonusText", &GameScreen::m_bonusText)("m_bonusTextAnimator", &GameScreen::m_bonusTextAnimator)(
        "m_bonusTextEventListener", &GameScreen::m_bonusTextEventListener)("m_bonusTextParticleSystem",
                                                                           &GameScreen::m_bonusTextParticleSystem)(
        "mainGameWindow", &GameScreen::mainGameWindow)("extraLifeWindow", &GameScreen::extraLifeWindow)(
        "m_animator", &GameScreen::m_animator)("m_levelMap", &GameScreen::m_levelMap)(
        "m_reopenButton", &GameScreen::m_reopenButton)("m_reopenButtonGroup", &GameScreen::m_reopenButtonGroup)(
        "m_reopenChecksText", &GameScreen::m_reopenChecksText)("m_tipText", &GameScreen::m_tipText)(
        "m_extraInstructionText", &GameScreen::m_extraInstructionText)("m_defusedPopup", &GameScreen::m_defusedPopup)(
        "m_gameOverOverlay", &GameScreen::m_gameOverOverlay)("m_gameOverCaption", &GameScreen::m_gameOverCaption);
  }

  GameScreen();
  ~GameScreen() override;

  /// "mm:ss" of the minutes and seconds of a duration (whole hours are dropped: 3600 reads
  /// "00:00"). Fractions of a second are cut, so a countdown shows 00:00 only in its last
  /// second; negative and not-a-number durations read "00:00".
  static std::string GetTimeText(float leftSeconds);

  /// The looks of the visual settings; the screen takes the bound asset when injected, or
  /// loads it through the bound content library.
  void SetMapSettings(std::shared_ptr<const MapSettingsInfoConfig> settings);
  [[nodiscard]] const MapSettingsInfo* CurrentSettings() const { return m_currentSettings; }

  // IGameHud
  void SetScreen(std::function<void()> onInstructionsClick, bool animate, bool selectTimer) override;
  void DisableScreen(bool animate) override;
  using DefaultScreen::DisableScreen;
  void InitializeScreen(LevelSettingsConfig::SettingType setting) override;
  void SetMainGameWindowVisible(bool visible) override;
  void SetClockTime(float seconds) override;
  void SetClockVisible(bool visible) override;
  void SetClockTrigger(std::string_view trigger) override;
  void ResetClockTrigger(std::string_view trigger) override;
  void ShowPenaltyTime(float penaltySeconds) override;
  void ShowBonusTime(float fromSeconds, float toSeconds) override;
  [[nodiscard]] IInstructionPanel* Instructions() override;
  void SetInstructionStepsVisible(bool visible) override;
  void SetReopenInstructionsAction(std::function<void()> onClick) override;
  void SetReopenButtonVisible(bool visible) override;
  void SetReopenChecks(int checksLeft) override;
  [[nodiscard]] IProgressBar* LevelMap() override;
  void SetLevelMapVisible(bool visible) override;
  void SetTipText(const std::string& text) override;
  void SetExtraInstruction(const std::string& text, bool visible) override;
  void SetDefusedPopupVisible(bool visible) override;
  void SetGameOverCaption(const std::string& text) override;
  void SetGameOverOverlayVisible(bool visible) override;

  /// Called by the appearance animation once the screen has come in.
  void OnShowAnimationCompleted() { m_shown = true; }
  /// Called when the bonus banner has finished: the clock counts up to the bonus time.
  void OnBonusTimeTextAnimationCompleted();
  void OnAnimationEvent(const std::string& name) override;

  [[nodiscard]] bool IsShown() const { return m_shown; }
  [[nodiscard]] std::string ClockTextValue() const;
  [[nodiscard]] ProgressionBarUIHelper* LevelMapBar() const;

  void Inject(engine::Container& container) override;
  void Awake() override;

 private:
  /// Fires one of the four appearance triggers after clearing the others, so that a hide
  /// and a show asked for in the same frame do not both play, one after the other.
  void FireScreenTrigger(const char* trigger);
  engine::Routine BonusTimeRoutine();
  engine::Routine BonusCountRoutine();
  engine::Routine ClockFlashRoutine();
  void StopClockFlash();
  [[nodiscard]] float BonusMultiplier() const;

  std::shared_ptr<const MapSettingsInfoConfig> m_mapSettings;
  const MapSettingsInfo* m_currentSettings = nullptr;
  User* m_user = nullptr;
  float m_bonusTimeFrom = 0.0F;
  float m_bonusTimeTo = 0.0F;
  bool m_shown = false;
  std::string m_bonusTextFormat;
  engine::Color m_clockTextColor = engine::Color::White();
  engine::RoutineHandle m_bonusWait;
  engine::RoutineHandle m_bonusCount;
  engine::RoutineHandle m_clockFlash;
  engine::EventToken m_reopenToken = 0;
  std::function<void()> m_reopenAction;
};

}  // namespace game
