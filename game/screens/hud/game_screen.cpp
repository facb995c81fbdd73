/*
 * Drives the HUD's widgets through references that may be unset, so a missing widget is skipped.
 * SetScreen starts the appearance, and m_shown turns true at its end event, or at once when
 * nothing is animated. A bonus builds on that flag: ShowBonusTime starts a routine that waits for
 * it and plays the banner, and the banner's end starts a second routine that counts the clock up.
 * Awake has to run before a flash or a bonus, because it saves the clock's plain colour and the
 * banner's template.
 */
#include "game/screens/hud/game_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/app/profile/user.h"
#include "game/app/ui/string_utils.h"
#include "game/levels/controller/i_instruction_panel.h"
#include "game/screens/hud/bonus_time_text_event_listener.h"
#include "game/screens/hud/map_settings_info_config.h"
#include "game/screens/hud/progression_bar_ui_helper.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GameScreen)

namespace {
// These four form the set that FireScreenTrigger clears before it sets one; a further appearance
// trigger has to join the loop there as well.
constexpr const char* kShowAppearance = "show_appearance";
constexpr const char* kShowAppearanceForce = "show_appearance_force";
constexpr const char* kShowDisappearance = "show_disappearance";
constexpr const char* kShowDisappearanceForce = "show_disappearance_force";
constexpr const char* kSelectTimer = "select_timer";
/// Half a blink of the clock's built-in flash.
constexpr float kFlashHalfPeriod = 0.25F;
}  // namespace

GameScreen::GameScreen() = default;

GameScreen::~GameScreen() {
  // The subscription made in BonusTimeRoutine captures this, and the listener is a separate
  // component that may outlive the screen, so it must not keep the callback.
  if (BonusTimeTextEventListener* listener = m_bonusTextEventListener.get()) {
    listener->AnimationCompletedEvent.RemoveOwner(this);
  }
}

std::string GameScreen::GetTimeText(float leftSeconds) {
  return StringUtils::ToClockText(leftSeconds);
}

void GameScreen::Inject(engine::Container& container) {
  m_user = container.Optional<User>();
  // Looks handed over through SetMapSettings before injection take precedence over the bound asset
  // and the content library.
  if (m_mapSettings) return;
  if (auto* bound = container.Optional<MapSettingsInfoConfig>()) {
    // The container keeps the asset alive for as long as the scene's objects live.
    m_mapSettings = std::shared_ptr<const MapSettingsInfoConfig>(bound, [](const MapSettingsInfoConfig*) {});
  } else if (auto* content = container.Optional<engine::ContentLibrary>()) {
    // Loaded into a local first: if the load fails, m_mapSettings stays null and InitializeScreen
    // only logs a warning.
    auto loaded = std::make_shared<MapSettingsInfoConfig>();
    if (content->LoadAsset(MapSettingsInfoConfig::kResourcePath, *loaded)) m_mapSettings = std::move(loaded);
  }
}

// Both values are overwritten later, the text by BonusTimeRoutine and the colour by the clock
// flash, so the originals are saved here. Without the saved template a second bonus would find no
// placeholder left to fill.
void GameScreen::Awake() {
  if (engine::Text* banner = m_bonusText.get()) m_bonusTextFormat = banner->text;
  if (engine::Text* text = clockText.get()) m_clockTextColor = text->color;
}

void GameScreen::SetMapSettings(std::shared_ptr<const MapSettingsInfoConfig> settings) {
  m_mapSettings = std::move(settings);
}

// ---- the screen -------------------------------------------------------------------------

void GameScreen::SetScreen(std::function<void()> onInstructionsClick, bool animate, bool selectTimer) {
  EnableScreen();
  if (IInstructionPanel* panel = Instructions()) panel->SetTouchScreenReleased(std::move(onInstructionsClick));
  // Cleared even if the screen was already in, so that a bonus requested after this call waits for
  // the new appearance to end.
  m_shown = false;
  engine::Animator* animator = m_animator.get();
  // Only a running animator can raise the end event. In the other cases m_shown is set right here,
  // otherwise BonusTimeRoutine would wait without end.
  if (animate && animator && animator->isActiveAndEnabled()) {
    animator->SetBool(kSelectTimer, selectTimer);
    FireScreenTrigger(kShowAppearance);
  } else {
    FireScreenTrigger(kShowAppearanceForce);
    m_shown = true;
  }
}

// The nodes are switched off at once, whether or not the disappearance is animated. m_shown keeps
// its value until the next SetScreen.
void GameScreen::DisableScreen(bool animate) {
  DefaultScreen::DisableScreen();
  FireScreenTrigger(animate ? kShowDisappearance : kShowDisappearanceForce);
}

void GameScreen::FireScreenTrigger(const char* trigger) {
  engine::Animator* animator = m_animator.get();
  if (!animator) return;
  for (const char* name : {kShowAppearance, kShowAppearanceForce, kShowDisappearance, kShowDisappearanceForce}) {
    // An animator may lack some of the four parameters, so each is looked up before it is reset.
    if (animator->HasParameter(name)) animator->ResetTrigger(name);
  }
  animator->SetTrigger(trigger);
}

void GameScreen::OnAnimationEvent(const std::string& name) {
  if (name == kShowCompletedEvent) OnShowAnimationCompleted();
}

void GameScreen::InitializeScreen(LevelSettingsConfig::SettingType setting) {
  const MapSettingsInfo* look = m_mapSettings ? m_mapSettings->GetSettings(setting) : nullptr;
  // Without a look nothing is touched: the earlier settings, bar and clock plate stay in place.
  if (!look) {
    engine::log::Warning("GameScreen: no look for setting \"{}\"", LevelSettingsConfig::NameOf(setting));
    return;
  }
  m_currentSettings = look;
  if (ProgressionBarUIHelper* previous = m_levelMap.get()) world().Destroy(&previous->object());
  // Cleared before the new prefab is tried, so that a look without a prefab leaves LevelMap()
  // returning null and not the bar just destroyed.
  m_levelMap.Reset();
  if (engine::Object* prefab = look->m_levelMap.get()) {
    engine::Object* bar = world().Instantiate(*prefab, m_levelMapRoot.get());
    m_levelMap.Reset(bar->GetComponentInChildren<ProgressionBarUIHelper>(true));
    if (!m_levelMap)
      engine::log::Warning("GameScreen: the progress bar of \"{}\" has no ProgressionBarUIHelper", bar->name);
  }
  if (engine::Image* background = m_clockBackground.get()) {
    // An empty image name keeps the sprite already on the plate; the colour is applied in both
    // cases.
    if (!look->m_timerImage.empty()) background->sprite = look->m_timerImage;
    background->color = look->m_timerColor;
  }
}

void GameScreen::SetMainGameWindowVisible(bool visible) {
  if (engine::Object* window = mainGameWindow.get()) window->SetActive(visible);
}

// ---- clock -----------------------------------------------------------------------------

void GameScreen::SetClockTime(float seconds) {
  if (engine::Text* text = clockText.get()) text->text = GetTimeText(seconds);
}

std::string GameScreen::ClockTextValue() const {
  const engine::Text* text = clockText.get();
  return text ? text->text : std::string();
}

void GameScreen::SetClockVisible(bool visible) {
  if (engine::Object* o = clock.get()) o->SetActive(visible);
}

// With an animator the trigger is passed on whatever its name. Without one only "Flash" and
// "Reset" do something, and other names are ignored.
void GameScreen::SetClockTrigger(std::string_view trigger) {
  if (engine::Animator* animator = clockAnimator.get()) {
    animator->SetTrigger(std::string(trigger));
    return;
  }
  if (trigger == "Flash") {
    // A flash already running is ended first, so that two routines do not swap the colour against
    // each other.
    StopClockFlash();
    if (isActiveAndEnabled()) m_clockFlash = StartRoutine(ClockFlashRoutine());
  } else if (trigger == "Reset") {
    StopClockFlash();
  }
}

void GameScreen::ResetClockTrigger(std::string_view trigger) {
  if (engine::Animator* animator = clockAnimator.get()) animator->ResetTrigger(std::string(trigger));
}

// The first step shows the flash colour, and each 0.25 seconds the colour swaps, which makes a
// full blink of 0.5 seconds. The loop has no end of its own and runs until StopClockFlash stops
// it.
engine::Routine GameScreen::ClockFlashRoutine() {
  bool lit = true;
  while (true) {
    if (engine::Text* text = clockText.get()) text->color = lit ? m_clockFlashColor : m_clockTextColor;
    lit = !lit;
    co_await engine::WaitSeconds{kFlashHalfPeriod};
  }
}

void GameScreen::StopClockFlash() {
  StopRoutine(m_clockFlash);
  m_clockFlash = {};
  // The routine may have been stopped in its lit half, so the plain colour is put back by hand.
  if (engine::Text* text = clockText.get()) text->color = m_clockTextColor;
}

void GameScreen::ShowPenaltyTime(float penaltySeconds) {
  // Expects a positive penalty and adds the sign itself: 3.0 is shown as "-3".
  if (engine::Text* text = m_PenaltyText.get()) text->text = fmt::format("{:.0f}", -penaltySeconds);
  if (engine::Animator* animator = m_PenaltyTextAnimator.get()) animator->SetTrigger("show");
}

void GameScreen::ShowBonusTime(float fromSeconds, float toSeconds) {
  m_bonusTimeFrom = fromSeconds;
  m_bonusTimeTo = toSeconds;
  SetClockTime(fromSeconds);
  // A newer bonus replaces one that is still waiting for the screen, and the fields set above
  // already hold the new times.
  StopRoutine(m_bonusWait);
  m_bonusWait = {};
  if (isActiveAndEnabled()) {
    m_bonusWait = StartRoutine(BonusTimeRoutine());
  } else {
    // A screen that is not shown has no banner to play: the clock takes the bonus at once.
    SetClockTime(toSeconds);
  }
}

float GameScreen::BonusMultiplier() const {
  if (m_user) return m_user->GetUserModel().GetBonusMultiplier();
  // Without a profile the multiplier is what the two countdowns say.
  return m_bonusTimeFrom > 0.0F ? m_bonusTimeTo / m_bonusTimeFrom : 1.0F;
}

// Fills in the banner only after the screen has come in, then leaves the rest to the banner's end
// event. Where that event cannot come, it goes straight on to the count.
engine::Routine GameScreen::BonusTimeRoutine() {
  while (!m_shown) co_await engine::NextFrame{};
  // The multiplier is rounded to a whole number: 1.4 reads "1", while 2.5 is raised to 2.51 and
  // reads "3".
  if (engine::Text* banner = m_bonusText.get()) {
    // A hair above the multiplier, so that 2 shown as a float just under 2 still reads "2".
    const std::string value = fmt::format("{:.0f}", BonusMultiplier() + 0.01F);
    // The placeholder is replaced in a copy, so the template serves the next bonus too. A template
    // without the placeholder is shown as it is.
    std::string text = m_bonusTextFormat;
    if (const size_t at = text.find(kMultiplierParameter); at != std::string::npos) {
      text.replace(at, kMultiplierParameter.size(), value);
    }
    banner->text = text;
  }
  BonusTimeTextEventListener* listener = m_bonusTextEventListener.get();
  engine::Animator* animator = m_bonusTextAnimator.get();
  if (!listener || !animator || !animator->isActiveAndEnabled()) {
    // Nothing would announce the banner's end: count up straight away.
    OnBonusTimeTextAnimationCompleted();
    co_return;
  }
  // Subscribed before the trigger is set, so the end of the animation cannot pass unheard. Passing
  // this as owner is what lets RemoveOwner find the subscription again.
  listener->AnimationCompletedEvent.AddUnique(this, [this] { OnBonusTimeTextAnimationCompleted(); });
  animator->SetTrigger("show");
  if (engine::ParticleSystem* particles = m_bonusTextParticleSystem.get()) particles->Play();
}

// Reached from the banner's event or directly from BonusTimeRoutine. It unsubscribes first, so
// that a later playing of the banner does not start another count by itself.
void GameScreen::OnBonusTimeTextAnimationCompleted() {
  if (BonusTimeTextEventListener* listener = m_bonusTextEventListener.get()) {
    listener->AnimationCompletedEvent.RemoveOwner(this);
  }
  // A count still running would write its own times to the clock in turn with the new one.
  StopRoutine(m_bonusCount);
  m_bonusCount = {};
  if (isActiveAndEnabled()) {
    m_bonusCount = StartRoutine(BonusCountRoutine());
  } else {
    SetClockTime(m_bonusTimeTo);
  }
}

engine::Routine GameScreen::BonusCountRoutine() {
  float elapsed = 0.0F;
  while (elapsed < kBonusCountDuration) {
    // The share runs from 0 to just under 1. Between 60 and 120 seconds, 0.51 seconds into the
    // count gives 90.6, which is cut to 90 and reads "01:30".
    const float blend = std::lerp(m_bonusTimeFrom, m_bonusTimeTo, elapsed / kBonusCountDuration);
    SetClockTime(std::trunc(blend));
    co_await engine::NextFrame{};
    elapsed += world().time().deltaTime;
  }
  // The loop ends before the share is evaluated at 1, so the exact final time is written here.
  SetClockTime(m_bonusTimeTo);
}

// ---- instructions ----------------------------------------------------------------------

IInstructionPanel* GameScreen::Instructions() {
  // Looked up on each call, so a different object put into instructions takes effect at once.
  engine::Object* o = instructions.get();
  return o ? o->GetComponent<IInstructionPanel>() : nullptr;
}

void GameScreen::SetInstructionStepsVisible(bool visible) {
  if (engine::Object* steps = m_instructionSteps.get()) {
    steps->SetActive(visible);
  } else if (IInstructionPanel* panel = Instructions()) {
    panel->ToggleShowInstructionSteps(visible, false, 0.0F);
  }
}

void GameScreen::SetReopenInstructionsAction(std::function<void()> onClick) {
  // Stored before the button is checked, and read only at the moment of a press. An empty function
  // therefore makes the press do nothing.
  m_reopenAction = std::move(onClick);
  engine::Button* button = m_reopenButton.get();
  if (!button) return;
  // One listener for the screen's lifetime; it runs whatever action was set last.
  if (m_reopenToken == 0) {
    m_reopenToken = button->AddListener([this, life = Life().Watch()] {
      // The button may outlive the screen, so the expired check has to come before the first
      // access to a member.
      if (!life.expired() && m_reopenAction) m_reopenAction();
    });
  }
}

void GameScreen::SetReopenButtonVisible(bool visible) {
  if (engine::Button* button = m_reopenButton.get()) button->object().SetActive(visible);
}

void GameScreen::SetReopenChecks(int checksLeft) {
  if (engine::Text* text = m_reopenChecksText.get()) text->text = std::to_string(checksLeft);
  // Zero or fewer checks dim the button to half opacity; the action behind it stays set.
  if (engine::CanvasGroup* group = m_reopenButtonGroup.get()) group->alpha = checksLeft <= 0 ? 0.5F : 1.0F;
}

// ---- progress bar ----------------------------------------------------------------------

IProgressBar* GameScreen::LevelMap() {
  return m_levelMap.get();
}

ProgressionBarUIHelper* GameScreen::LevelMapBar() const {
  return m_levelMap.get();
}

void GameScreen::SetLevelMapVisible(bool visible) {
  // The root is switched and not the bar, so the visibility holds when InitializeScreen puts
  // another bar under it.
  if (engine::Object* root = m_levelMapRoot.get()) root->SetActive(visible);
}

// ---- texts and overlays ----------------------------------------------------------------

void GameScreen::SetTipText(const std::string& text) {
  engine::Text* tip = m_tipText.get();
  if (!tip) return;
  tip->text = text;
  // An empty tip hides its line, unlike the extra instruction, whose visibility is a separate
  // argument.
  tip->object().SetActive(!text.empty());
}

void GameScreen::SetExtraInstruction(const std::string& text, bool visible) {
  engine::Text* line = m_extraInstructionText.get();
  if (!line) return;
  line->text = text;
  line->object().SetActive(visible);
}

void GameScreen::SetDefusedPopupVisible(bool visible) {
  if (engine::Object* popup = m_defusedPopup.get()) popup->SetActive(visible);
}

void GameScreen::SetGameOverCaption(const std::string& text) {
  if (engine::Text* caption = m_gameOverCaption.get()) caption->text = text;
}

void GameScreen::SetGameOverOverlayVisible(bool visible) {
  if (engine::Object* overlay = m_gameOverOverlay.get()) overlay->SetActive(visible);
}

}  // namespace game
