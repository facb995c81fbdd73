#pragma once

#include <unordered_set>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace game {

class BombGameManager;
class BombInfo;
class ModuleClass;

/// One bomb's round, from putting it on the table to its defusal or time-out: which of its
/// modules must be solved and in which order the cards list them, the instruction checks, the
/// judging of completion reports, the countdown, the time penalty, the time-out with its
/// revive offer and the revive.
///
/// The modules to solve are the bomb's first mandatory modules, filled up with random
/// others and shuffled; the rest are decoys. A report in Play is accepted when its module is
/// listed, within the count and not yet accepted, and costs the bomb's penalty otherwise; the
/// last accepted one completes the bomb. A report that arrives outside Play (a held button
/// released after the time-out, a drawn wire finishing its animation) is held and judged when
/// Play resumes, because the module has already marked itself completed and would otherwise
/// never be accepted; held reports are dropped with the bomb.
class BombRound {
 public:
  explicit BombRound(BombGameManager& controller);

  // ---- the bomb ------------------------------------------------------------------------------
  /// Puts bomb `bombIndex` of the level on the table (the previous one goes), assembles it,
  /// then collects its modules and draws which must be solved.
  void Setup(int bombIndex, bool toWorkshop);
  /// Starts the bomb on the table: its clock, its cards (the level waits in Ready), the hints
  /// and the tutorial's hand-over. A bomb without modules is complete at once.
  void Start(bool resetupLevelTime);
  /// Removes the bomb: its modules, choice and held reports are forgotten, the cards cleared.
  void Destroy();
  /// All listed modules are accepted: Transition, and the level's bomb completion shortly.
  void Complete();
  [[nodiscard]] engine::Object* bombObject() const { return m_bombObject.get(); }
  [[nodiscard]] BombInfo* bomb() const;

  // ---- instructions --------------------------------------------------------------------------
  /// Closes the panel; the countdown waits for the next press.
  void CloseInstructions();
  /// Reopens the panel while checks remain.
  void ReopenInstructions();
  [[nodiscard]] bool inGameInstructions() const { return m_inGameInstructions; }

  // ---- countdown -----------------------------------------------------------------------------
  /// The clock restarts at `seconds`; the beep waits for the next whole second.
  void SetTimeLeft(float seconds);
  /// One frame of the countdown: the clock, its flash below six seconds, the time-end check
  /// and the beep of each new second. Nothing runs without a countdown or while a module is
  /// held.
  void CountdownStep(float deltaTime);

  // ---- time over and revive ------------------------------------------------------------------
  /// The revive after a watched video: `extraTime` (stretched by bonus time) on the clock and
  /// the level back in Ready. Outside the revive offer it is ignored.
  void Revive(float extraTime);

  // ---- judging -------------------------------------------------------------------------------
  void OnModuleCompleted(ModuleClass& module);
  /// Judges the reports held outside Play, while Play lasts.
  void JudgeHeldReports();
  void HoldModule(bool holding) { m_holdingModule = holding; }

  // ---- queries -------------------------------------------------------------------------------
  /// The bomb's modules, in index order (null entries for modules that are gone).
  [[nodiscard]] const std::vector<ModuleClass*>& modules() const { return m_ModulesToSolve; }
  /// Indices (into the bomb's module list) in the order the cards list them; the first
  /// modulesToSolve() entries must be solved.
  [[nodiscard]] const std::vector<int>& modulesOrder() const { return m_modulesOrder; }
  [[nodiscard]] int modulesToSolve() const { return m_modulesToSolve; }
  [[nodiscard]] bool IsSolved(const ModuleClass& module) const { return m_ModulesSolvedHashSet.contains(&module); }
  [[nodiscard]] int solvedCount() const { return static_cast<int>(m_ModulesSolvedHashSet.size()); }
  /// The bomb's countdown length (-1 when it has none).
  [[nodiscard]] float levelTime() const { return m_levelTime; }
  [[nodiscard]] float timeLeft() const { return m_TimeLeft; }
  [[nodiscard]] bool holdingModule() const { return m_holdingModule; }

 private:
  void SetupModulesOrder(const BombInfo& bomb);
  /// The bomb's countdown length from the timers (none on the tutorial level or without
  /// extra time), and the clock shown only with one.
  void SetLevelTime(const BombInfo* bomb);
  /// The clock restarts at the countdown, stretched by bonus time; the first bomb of a level
  /// shows the bonus-time animation.
  void ResetTimeLeft();
  void BuildInstructions();
  /// Hand hints, or on the third level's second bomb the tutorial's removable-part step.
  void StartHintsOrTutorial();
  void Judge(ModuleClass& module);
  /// A wrong report: the penalty comes off the clock, which may end the time.
  void FailedStep();
  /// At zero: the revive offer the first time in the level, game over after a revive.
  void TimeEndCheck();
  void TimeOver();
  engine::Routine HideBombAfterTimeOut();
  engine::Routine HideOverlayAfter(float seconds);
  engine::Routine CompleteAfter(float seconds);

  BombGameManager& m_controller;
  engine::Ref<engine::Object> m_bombObject;
  std::vector<ModuleClass*> m_ModulesToSolve;
  std::unordered_set<const ModuleClass*> m_ModulesSolvedHashSet;
  std::vector<int> m_modulesOrder;
  int m_modulesToSolve = 0;
  /// Completion reports received outside Play, judged when Play resumes.
  std::vector<engine::Ref<engine::Object>> m_heldReports;
  int m_currentInstructionsChecksAvailable = 1;
  bool m_inGameInstructions = false;
  float m_levelTime = -1.0F;
  float m_TimeLeft = -1.0F;
  float m_previousSecond = 0.0F;
  bool m_holdingModule = false;
  engine::RoutineHandle m_timeOverHide;
};

}  // namespace game
