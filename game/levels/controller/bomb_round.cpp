/*
 * Runs one bomb from its placing on the table to its end. Setup instantiates the template and
 * draws which modules count, then Start sets the clock, builds the cards and leaves the controller
 * in Ready. During Play, CountdownStep takes time away and OnModuleCompleted passes reports to
 * Judge, which ticks a card, charges a penalty or completes the bomb. Running out of time leads
 * through TimeEndCheck to a revive offer or to the end of the level. m_modulesOrder holds indices
 * into m_ModulesToSolve, and a position in that order is also the number of the step card, so
 * these lists have to stay aligned. The game state itself lives in the controller.
 */
#include "game/levels/controller/bomb_round.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/render/mesh_renderer.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/progress_counters.h"
#include "game/app/profile/user.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/config/config.h"
#include "game/levels/config/levels_timers_config.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/levels/controller/i_game_hud.h"
#include "game/levels/controller/i_instruction_panel.h"
#include "game/levels/controller/i_progress_bar.h"
#include "game/levels/controller/i_revive_offer.h"
#include "game/levels/controller/i_tutorial_step.h"
#include "game/modules/base/i_crate_event.h"
#include "game/modules/base/module_class.h"

namespace game {

namespace {

constexpr float kFlashBelowSeconds = 6.0F;
// Used when the current bomb has no BombInfo to name its own penalty.
constexpr float kDefaultPenaltySeconds = 3.0F;
constexpr float kCompleteDelay = 0.5F;
// The exploded bomb stays visible this long. A revive granted sooner has to cancel the pending
// hide.
constexpr double kHideBombAfterTimeOutSeconds = 1.0;
constexpr float kGameOverOverlaySeconds = 1.5F;

}  // namespace

BombRound::BombRound(BombGameManager& controller) : m_controller(controller) {}

// Null when there is no bomb, when its object is gone or when it carries no BombInfo, so callers
// check the result.
BombInfo* BombRound::bomb() const {
  engine::Object* o = m_bombObject.get();
  return o ? o->GetComponent<BombInfo>() : nullptr;
}

// ---- setting up a bomb ---------------------------------------------------------------------------

void BombRound::Setup(int bombIndex, bool toWorkshop) {
  BombGameManager& c = m_controller;
  // One bomb at a time: the last bomb of a won level is still on the table when the next
  // level is set up.
  Destroy();
  // A hold of the last bomb's input ends with it: a new bomb never starts frozen.
  m_holdingModule = false;
  // Destroy has already run, so a bad index or an empty slot leaves the table without a bomb and
  // the module lists empty.
  if (bombIndex < 0 || bombIndex >= static_cast<int>(c.m_bombs.size()) || !c.m_bombs[static_cast<size_t>(bombIndex)]) {
    engine::log::Error("BombGameManager: level {} has no bomb {}", c.m_currentLevel, bombIndex);
    return;
  }
  const engine::Object& original = *c.m_bombs[static_cast<size_t>(bombIndex)];
  const engine::Vec3 position = c.bombPosition ? c.bombPosition->transform().position() : engine::Vec3(0.0F);
  engine::Object* bombObject = c.world().Instantiate(original, position, original.transform().localRotation());
  m_bombObject = bombObject;
  bombObject->Visit(true, [](const engine::Object& part) {
    // Visit hands out const parts, but they belong to the copy just instantiated, so changing them
    // leaves the template as it was.
    auto& editable = const_cast<engine::Object&>(part);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    for (auto* renderer : editable.GetComponents<engine::MeshRenderer>()) renderer->castShadows = false;
    editable.SetLayer(engine::layers::kBomb);
    return true;
  });
  if (toWorkshop) {
    if (auto* animator = bombObject->GetComponent<engine::Animator>()) animator->SetEnabled(false);
  }

  BombInfo* info = bombObject->GetComponent<BombInfo>();
  // The object stays on the table with empty module lists, and bomb() returns null for it, so
  // later methods take their branches without info.
  if (!info) {
    engine::log::Error("BombGameManager: bomb template '{}' has no BombInfo", original.name);
    return;
  }
  // This hides the clock early for a bomb without a countdown; SetLevelTime settles the visibility
  // again when the bomb starts.
  if ((!info->useExtraTime || !c.useBombsExtraTime) && c.hud()) c.hud()->SetClockVisible(false);

  // The bomb swaps its rule variants while it is prepared, so its modules are collected
  // afterwards: the drawn order must name the modules that are actually played.
  BombLevelContext level;
  level.settingType = c.m_CurrentSettingType;
  level.currentLevel = c.m_currentLevel;
  level.random = &c.m_random;
  info->SetupModuleCompletion(level, c);
  for (const auto& moduleObject : info->modules) {
    ModuleClass* module = moduleObject ? moduleObject->GetComponent<ModuleClass>() : nullptr;
    // A missing module is stored as null instead of being skipped. Indices in mandatoryModulesID
    // and m_modulesOrder count positions in the bomb's own list, and skipping one would shift all
    // that follow.
    m_ModulesToSolve.push_back(module);
    if (module) module->SetupModuleLayers();
  }
  SetupModulesOrder(*info);
}

// Fills m_modulesOrder with the modules to solve: mandatory ones first, random ones up to the
// wanted number, then a shuffle. With 5 modules, 3 to solve and mandatory {4, 4, 9}, the first 4
// is taken, the second is a duplicate and 9 is out of range, so two more are drawn from 0 to 3.
void BombRound::SetupModulesOrder(const BombInfo& info) {
  const int count = static_cast<int>(m_ModulesToSolve.size());
  if (count == 0) {
    engine::log::Error("BombGameManager: bomb '{}' has no modules; it counts as solved", info.object().name);
    // With nothing to solve, Start completes the bomb right after setting it up.
    m_modulesToSolve = 0;
    return;
  }
  // The wanted number is forced into 1 to count: with 5 modules, 0 becomes 1 and 7 becomes 5.
  m_modulesToSolve = std::clamp(info.modulesToSolve, 1, count);
  if (info.fixedModuleOrder) {
    // A fixed order lists all modules, even those beyond the number to solve. BuildInstructions
    // and Judge both stop at m_modulesToSolve, so the surplus ones get no card and count as
    // decoys.
    for (int i = 0; i < count; ++i) m_modulesOrder.push_back(i);
    return;
  }
  engine::Random& random = m_controller.m_random;
  std::vector<int> chosen;
  for (int id : info.mandatoryModulesID) {
    // When more modules are mandatory than are to be solved, those later in the list are dropped.
    if (static_cast<int>(chosen.size()) >= m_modulesToSolve) break;
    if (id < 0 || id >= count || std::find(chosen.begin(), chosen.end(), id) != chosen.end()) continue;
    chosen.push_back(id);
  }
  std::vector<int> remaining;
  for (int i = 0; i < count; ++i) {
    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) remaining.push_back(i);
  }
  while (static_cast<int>(chosen.size()) < m_modulesToSolve && !remaining.empty()) {
    const int pick = random.Range(0, static_cast<int>(remaining.size()));
    chosen.push_back(remaining[static_cast<size_t>(pick)]);
    remaining.erase(remaining.begin() + pick);
  }
  // Without the shuffle the mandatory modules would take the first cards each time.
  random.Shuffle(chosen);
  m_modulesOrder = std::move(chosen);
}

void BombRound::Destroy() {
  // Reports held for this bomb must not be judged against the next one.
  m_heldReports.clear();
  // The modules go with the bomb: nothing may reach them through the lists afterwards.
  m_ModulesToSolve.clear();
  m_ModulesSolvedHashSet.clear();
  m_modulesOrder.clear();
  m_modulesToSolve = 0;
  if (IInstructionPanel* panel = m_controller.instructions()) panel->ClearInstructions();
  // The reference may be empty already, so Destroy can also be called with no bomb on the table,
  // as Setup does for the first one.
  if (engine::Object* object = m_bombObject.get()) m_controller.world().Destroy(object);
  m_bombObject.Reset();
}

// ---- starting a bomb -------------------------------------------------------------------------------

void BombRound::Start(bool resetupLevelTime) {
  BombGameManager& c = m_controller;
  c.SubscribePenaltyDisplay();
  IGameHud* screen = c.hud();
  if (screen) screen->SetTipText("");
  m_currentInstructionsChecksAvailable = c.instructionsChecksAvailable;
  if (screen) screen->SetReopenChecks(m_currentInstructionsChecksAvailable);

  const BombInfo* info = bomb();
  // This has to come before ResetTimeLeft, which derives the remaining time from m_levelTime.
  SetLevelTime(info);
  if (screen) {
    const bool extra = info && info->hasExtraInstruction;
    screen->SetExtraInstruction(extra ? info->extraInstructions : std::string(), extra);
  }
  // Without the reset m_TimeLeft keeps its value, and just the bomb's nominal time is worked out
  // again.
  if (resetupLevelTime) ResetTimeLeft();

  BuildInstructions();

  if (c.m_currentBombAmount == 0) c.m_tool = Tool::Hand;
  c.m_feedback.SetMusicVolume(1.0F);
  if (c.m_currentLevel == 0) c.m_feedback.HideHints();
  // The rank bar is set up at the level's first bomb; later bombs leave it alone.
  if (c.CurrentLevelProgression() == 0 && c.progressBar()) {
    c.progressBar()->SetupRankBar(static_cast<int>(c.m_bombs.size()), c.m_currentLevel);
  }
  c.StopHintTimer();
  StartHintsOrTutorial();

  if (screen) {
    screen->ResetClockTrigger("Flash");
    screen->SetClockTrigger("Reset");
  }
  // A bomb without modules has nothing to wait for.
  if (info && m_ModulesToSolve.empty()) Complete();
}

// Sets the bomb's nominal time, where -1 stands for no countdown. A countdown needs the bomb's own
// flag, the controller's switch, a level that is not a tutorial and a timer configuration; if one
// is lacking the clock is hidden.
void BombRound::SetLevelTime(const BombInfo* info) {
  const BombGameManager& c = m_controller;
  m_levelTime = -1.0F;
  if (info && info->useExtraTime && c.useBombsExtraTime && !c.CheckIsTutorialLevel() && c.m_LevelsTimersConfig) {
    m_levelTime = c.m_LevelsTimersConfig->GetTimer(info->m_SublevelIndex);
  }
  if (IGameHud* screen = c.hud()) screen->SetClockVisible(m_levelTime >= 0.0F && c.useBombsExtraTime);
}

void BombRound::ResetTimeLeft() {
  BombGameManager& c = m_controller;
  // A bomb without a countdown keeps its negative time: bonus time stretches real ones only.
  const User* user = c.m_user;
  SetTimeLeft((m_levelTime >= 0.0F && user) ? user->GetUserModel().GetTotalBonusTime(m_levelTime) : m_levelTime);
  const bool bonus = user && user->GetUserModel().GetIsBonusTimeActive();
  if (IGameHud* screen = c.hud()) {
    // The bonus is shown once, on the first bomb after the flag was set. Later bombs still get the
    // stretched time but show it as a plain clock value.
    if (bonus && c.m_isFirstSublevel && m_levelTime >= 0.0F) {
      screen->ShowBonusTime(m_levelTime, m_TimeLeft);
    } else {
      screen->SetClockTime(m_TimeLeft);
    }
  }
  // Cleared even without a HUD or an active bonus, so a bonus that starts mid-level is not
  // announced on a later bomb.
  c.m_isFirstSublevel = false;
}

// Builds the cards in drawn order and then switches to Ready, which happens even in a scene
// without a panel. Card p belongs to m_modulesOrder[p], the same p that Judge uses for the check
// mark.
void BombRound::BuildInstructions() {
  BombGameManager& c = m_controller;
  IInstructionPanel* panel = c.instructions();
  if (panel) {
    panel->ResetInstructionsCounter();
    const BombInfo* info = bomb();
    ICrateEvent* crate = info ? info->SpecialEvent() : nullptr;
    for (int p = 0; p < m_modulesToSolve && p < static_cast<int>(m_modulesOrder.size()); ++p) {
      const int index = m_modulesOrder[static_cast<size_t>(p)];
      ModuleClass* module = index >= 0 && index < static_cast<int>(m_ModulesToSolve.size())
                                ? m_ModulesToSolve[static_cast<size_t>(index)]
                                : nullptr;
      // The first drawn module inside the crate brings the crate's card; its steps come in
      // when the crate opens.
      if (module && module->isBlockedByPanel && crate && !crate->usedInstructions()) {
        panel->AddCrateCard(*crate);
        crate->OpenedEvent().AddUnique(this, [&c] {
          // The panel is looked up when the crate opens, not captured now, so a panel that is gone
          // by then is skipped.
          if (IInstructionPanel* open = c.instructions()) open->ShowNormalInstructions();
        });
      }
      // The card is added even for a null module, which keeps the later card numbers equal to
      // their positions in the order.
      panel->AddStepCard(module, p);
    }
    if (!c.allInstructionsTogether) panel->HideNextSteps(0);
    // Only a crate whose card is there holds the steps back: with none of its modules drawn
    // the player would face no card at all.
    if (crate && crate->usedInstructions() && !crate->IsOpened()) {
      panel->ShowOpenCrateInstructions();
      panel->ToggleShowInstructionSteps(false, false, 0.0F);
    }
  }
  c.ChangeState(GameState::Ready);
  c.m_skipFrame = false;
  if (panel) panel->SetPanelVisible(true);
}

void BombRound::StartHintsOrTutorial() {
  BombGameManager& c = m_controller;
  // The second tutorial step belongs to the one removable part of the third level's second
  // bomb; elsewhere the hand hints run.
  if (c.m_currentLevel != 2 || c.CurrentLevelProgression() != 1) {
    if (c.m_Config) c.StartHintTimer(c.m_Config->m_TutorAutoShowHintDelay);
    return;
  }
  int removableParts = 0;
  for (const ModuleClass* module : m_ModulesToSolve) {
    if (module && module->moduleType == ModuleType::RemovablePart) ++removableParts;
  }
  engine::PlayerPrefs* prefs = c.m_prefs;
  const int stored = c.StoredTutorialStep();
  // With one removable part and a stored stage of 0 or 1 the step is started, and no hint timer
  // runs on this bomb. If the scene has no such step, the stage is left unchanged, so a later play
  // can still start it.
  if (removableParts == 1 && stored <= 1) {
    c.m_feedback.HideHints();
    engine::Container* container = c.world().container();
    ITutorialStep* step = container ? container->TryResolve<ITutorialStep>() : nullptr;
    if (step) {
      step->StartStepSecond();
    } else {
      engine::log::Warning("BombGameManager: no removable-part tutorial step in the scene");
    }
    return;
  }
  if (removableParts != 1) {
    engine::log::Warning(
        "BombGameManager: the removable-part tutorial step needs exactly one removable part, "
        "the bomb has {}; the step is skipped",
        removableParts);
  }
  // The stage only moves forward: a player already past this step keeps the stage.
  if (prefs && stored < 2) prefs->SetInt(BombGameManager::kTutorialKey, 2);
}

// ---- instructions ----------------------------------------------------------------------------------

void BombRound::CloseInstructions() {
  BombGameManager& c = m_controller;
  IInstructionPanel* panel = c.instructions();
  if (panel && !c.instructionsAlwaysVisible) panel->SetPanelVisible(false);
  m_inGameInstructions = false;
  if (engine::Object* object = m_bombObject.get()) object->SetActive(true);
  if (IGameHud* screen = c.hud()) {
    screen->SetReopenButtonVisible(true);
    screen->SetMainGameWindowVisible(true);
    screen->SetReopenChecks(m_currentInstructionsChecksAvailable);
  }
  // Closing during Play also returns to Ready, so modules reported from then on are held until
  // Play resumes. Other states, such as a time-out or a transition, are not overwritten.
  if (c.currentGameState() == GameState::Play || c.currentGameState() == GameState::Ready) {
    c.ChangeState(GameState::Ready);
  }
}

void BombRound::ReopenInstructions() {
  IInstructionPanel* panel = m_controller.instructions();
  // A check is spent just when the panel really opens: asking while it is visible costs nothing,
  // and with none left the request is ignored.
  if (!panel || panel->IsPanelVisible() || m_currentInstructionsChecksAvailable <= 0) return;
  --m_currentInstructionsChecksAvailable;
  if (IGameHud* screen = m_controller.hud()) screen->SetReopenChecks(m_currentInstructionsChecksAvailable);
  m_inGameInstructions = true;
  panel->SetPanelVisible(true);
}

// ---- countdown -------------------------------------------------------------------------------------

void BombRound::SetTimeLeft(float seconds) {
  m_TimeLeft = seconds;
  // The beep compares whole seconds, so the stored second has to jump along with the time. Setting
  // 20.5 stores 20, and a step to 20.4 stays silent instead of being compared with the old bomb's
  // second.
  m_previousSecond = std::trunc(m_TimeLeft);
}

void BombRound::CountdownStep(float deltaTime) {
  // Negative time means no countdown or one that has run out, so it is not reduced further. A held
  // module freezes the clock.
  if (m_TimeLeft < 0.0F || m_holdingModule) return;
  const float before = m_TimeLeft;
  m_TimeLeft -= deltaTime;
  IGameHud* screen = m_controller.hud();
  if (screen) screen->SetClockTime(m_TimeLeft);
  // Both sides are compared so the flash fires in the step that crosses the limit, such as 6.01 to
  // 5.99, and not again on the steps after it.
  if (before >= kFlashBelowSeconds && m_TimeLeft < kFlashBelowSeconds && screen) screen->SetClockTrigger("Flash");
  TimeEndCheck();
  const float second = std::trunc(m_TimeLeft);
  // A penalty does not touch m_previousSecond, so a drop from 20.5 to 17.5 gives one beep on the
  // next step, not three. Truncation makes both 0.01 and -0.01 equal to 0, so passing zero between
  // them adds no beep.
  if (second != m_previousSecond) {
    m_controller.m_feedback.PlayClip("timer_beep");
    m_previousSecond = second;
  }
}

// Reached from the countdown and from a penalty. The first time-out of a level goes to TimeOver,
// and one after a used revive goes straight to GameOver.
void BombRound::TimeEndCheck() {
  if (m_TimeLeft > 0.0F) return;
  if (IGameHud* screen = m_controller.hud()) screen->SetGameOverCaption(BombGameManager::Localize("OUT OF TIME"));
  if (m_controller.m_secondChanceUsed) {
    m_controller.GameOver();
  } else {
    TimeOver();
  }
}

void BombRound::FailedStep() {
  const BombInfo* info = bomb();
  const float penalty = info ? info->m_PenaltyDeltaTime : kDefaultPenaltySeconds;
  m_TimeLeft -= penalty;
  m_controller.OnTimePenaltyEvent().Invoke(penalty);
  // Zero or negative time is not sent to the clock; TimeEndCheck takes over the screen then.
  if (IGameHud* screen = m_controller.hud(); screen && m_TimeLeft > 0.0F) screen->SetClockTime(m_TimeLeft);
  m_controller.m_feedback.Vibrate(100);
  m_controller.m_feedback.Shake(0.1F, 0.1F);
  // A penalty can end the bomb by itself: 2.5 seconds left minus 3 gives -0.5.
  TimeEndCheck();
}

// ---- time over and revive --------------------------------------------------------------------------

void BombRound::TimeOver() {
  BombGameManager& c = m_controller;
  c.StopHintTimer();
  IGameHud* screen = c.hud();
  if (screen) {
    screen->SetMainGameWindowVisible(false);
    screen->SetInstructionStepsVisible(false);
  }
  // Revive accepts a call in this state alone, so the state has to be set before the offer is
  // shown.
  c.ChangeState(GameState::ExtraEventTimeOut);
  c.m_feedback.PlayClip("explosion");
  c.m_feedback.Vibrate(200);
  c.m_feedback.Shake(0.15F, 0.15F);
  if (BombInfo* info = bomb()) info->TimeOver();
  // The handle is kept so that Revive can stop the hide before it runs.
  m_timeOverHide = c.StartRoutine(HideBombAfterTimeOut());
  IReviveOffer* offer = c.reviveOffer();
  if (!offer) {
    // No revive window in this scene: the explosion is final.
    engine::log::Info("BombGameManager: no revive window; the time-out ends the level");
    // The state is already ExtraEventTimeOut here, just as when a player turns down a shown offer.
    c.RefuseSecondChance();
    return;
  }
  const Config* config = c.m_Config;
  const float timer = config ? config->m_ReviveTimerDuration : 5.0F;
  const float bonus = config ? config->m_ReviveTimeOutBonusTime : 15.0F;
  const float noThanks = config ? config->m_ReviveShowNoThanksBtnDelay : 2.0F;
  offer->ShowRevive(timer, bonus, noThanks, "revive");
  if (screen) screen->SetGameOverOverlayVisible(true);
  c.StartRoutine(HideOverlayAfter(kGameOverOverlaySeconds));
  c.SendEvent("revive_show", {{"type", "timeout"}});
}

engine::Routine BombRound::HideBombAfterTimeOut() {
  co_await engine::WaitSeconds{kHideBombAfterTimeOutSeconds};
  // The reference is read after the wait, so a bomb destroyed in the meantime is simply skipped.
  if (engine::Object* object = m_bombObject.get()) object->SetActive(false);
}

engine::Routine BombRound::HideOverlayAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (IGameHud* screen = m_controller.hud()) screen->SetGameOverOverlayVisible(false);
}

void BombRound::Revive(float extraTime) {
  BombGameManager& c = m_controller;
  // The first accepted revive switches to Ready, so a second call for the same time-out ends here
  // and neither adds time nor counts twice.
  if (c.currentGameState() != GameState::ExtraEventTimeOut) {
    engine::log::Warning("BombGameManager: a revive arrived outside the revive offer; ignored");
    return;
  }
  // The bomb must stay visible: the pending hide of the time-out would otherwise run later.
  c.StopRoutine(m_timeOverHide);
  // Granted time is stretched by an active bonus just like the bomb's own time.
  const float newTime = c.m_user ? c.m_user->GetUserModel().GetTotalBonusTime(extraTime) : extraTime;
  IGameHud* screen = c.hud();
  if (screen) screen->SetGameOverOverlayVisible(false);
  if (IReviveOffer* offer = c.reviveOffer()) offer->HideRevive();
  // This brings back a bomb that the time-out had already hidden, when the revive comes later than
  // the one-second hide.
  if (engine::Object* object = m_bombObject.get()) object->SetActive(true);
  if (screen) {
    screen->SetMainGameWindowVisible(true);
    screen->SetInstructionStepsVisible(true);
    screen->ResetClockTrigger("Flash");
    screen->SetClockTrigger("Reset");
  }
  if (ProgressCounters* counters = c.m_counters.get()) {
    counters->AddRevive();
    counters->AddSessionRevive();
  }
  c.ChangeState(GameState::Ready);
  c.m_skipFrame = false;
  SetTimeLeft(newTime);
  if (screen) {
    // The granted time counts even on a bomb that had no countdown: the player must see it.
    screen->SetClockVisible(m_TimeLeft >= 0.0F);
    screen->SetClockTime(m_TimeLeft);
  }
  c.SendEvent("revive_use", {{"type", "timeout"}});
  // From here on the next time-out in TimeEndCheck is final.
  c.m_secondChanceUsed = true;
  c.ShowBanner();
}

// ---- judging -----------------------------------------------------------------------------------------

void BombRound::OnModuleCompleted(ModuleClass& module) {
  m_controller.m_feedback.Vibrate(25);
  if (m_controller.currentGameState() != GameState::Play) {
    // Held for the next Play of this bomb; see the class comment.
    const bool onThisBomb =
        std::find(m_ModulesToSolve.begin(), m_ModulesToSolve.end(), &module) != m_ModulesToSolve.end();
    // A reference to the object is stored, not the module's address, because the module may be
    // gone before Play returns. Reports from modules of another bomb are dropped.
    if (onThisBomb) m_heldReports.emplace_back(&module.object());
    return;
  }
  Judge(module);
}

void BombRound::JudgeHeldReports() {
  std::vector<engine::Ref<engine::Object>> held;
  // The list is emptied before judging: Judge can change the state or lead to new reports, and
  // neither may disturb the loop.
  held.swap(m_heldReports);
  for (const auto& object : held) {
    // Once a held report completes the bomb or ends its time, the state is no longer Play and the
    // remaining reports are dropped.
    if (m_controller.currentGameState() != GameState::Play) return;
    if (ModuleClass* module = object ? object->GetComponent<ModuleClass>() : nullptr) Judge(*module);
  }
}

// Turns the module into its index on the bomb, then into its position p in the drawn order. With
// order {2, 0} and two to solve, module 0 ticks card 1, module 2 ticks card 0 and module 3 is a
// decoy. The cards may be solved in any sequence.
void BombRound::Judge(ModuleClass& module) {
  const auto it = std::find(m_ModulesToSolve.begin(), m_ModulesToSolve.end(), &module);
  const int index = it == m_ModulesToSolve.end() ? -1 : static_cast<int>(it - m_ModulesToSolve.begin());
  const auto pos = std::find(m_modulesOrder.begin(), m_modulesOrder.end(), index);
  const int p = (index < 0 || pos == m_modulesOrder.end()) ? -1 : static_cast<int>(pos - m_modulesOrder.begin());
  // A module already solved is charged the same penalty as a decoy.
  if (p < 0 || p >= m_modulesToSolve || m_ModulesSolvedHashSet.contains(&module)) {
    FailedStep();
    return;
  }
  m_ModulesSolvedHashSet.insert(&module);
  if (IInstructionPanel* panel = m_controller.instructions()) panel->ShowInstructionCheckMark(p, false);
  if (static_cast<int>(m_ModulesSolvedHashSet.size()) >= m_modulesToSolve) Complete();
}

// ---- completion --------------------------------------------------------------------------------------

void BombRound::Complete() {
  // Leaving Play first means that reports arriving during the delay are held instead of judged, so
  // they cannot cost time or complete the bomb twice.
  m_controller.ChangeState(GameState::Transition);
  if (BombInfo* info = bomb()) info->DeactivateModules();
  m_controller.StartRoutine(CompleteAfter(kCompleteDelay));
}

engine::Routine BombRound::CompleteAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  m_controller.CompleteLevel();
}

}  // namespace game
