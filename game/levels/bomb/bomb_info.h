#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/levels/bomb/snap_to_table_type.h"
#include "game/levels/config/bomb_level_settings.h"
#include "game/levels/config/level_settings_config.h"
#include "game/modules/base/i_bomb_close_up.h"
#include "game/modules/base/module_class.h"

namespace engine {
class Animator;
class MeshRenderer;
class Random;
}  // namespace engine

namespace game {

class ChangeModuleObject;
class ChestKeySlot;
class ICrateEvent;
class IModuleHost;
class User;

/// What the level controller knows about the level a bomb is assembled for.
struct BombLevelContext {
  /// Visual setting of the level: picks the themed body parts.
  LevelSettingsConfig::SettingType settingType = LevelSettingsConfig::SettingType::Default;
  /// 0-based index of the level; part of the chest-key identifiers.
  int currentLevel = 0;
  /// Keys in a full chest set (the lootbox configuration's MaxKeys): a player holding that
  /// many finds no keys on bombs.
  int maxKeys = 3;
  /// Generator for random body variants; null: each body part uses its own.
  engine::Random* random = nullptr;
};

/// The root component of every bomb template: the bomb's modules and rules, and the work
/// that turns a freshly created bomb into a playable one.
///
/// The controller's side, in the order it uses it:
/// - SetupModuleCompletion, once right after creating the bomb: swaps the themed body
///   parts for the level's setting, applies the modules' rule variants (ChangeModuleObject),
///   numbers the chest keys and removes those already taken, then connects every module's
///   close-up requests to the bomb and its completion and failure reports to the controller.
///   Replaced parts are destroyed at the end of the frame.
/// - CanRotate, each time the player tries to turn the bomb.
/// - TimeOver and GameOver, forwarded to every module in order.
/// - DeactivateModules, when the bomb is solved: modules stop, close-ups are disconnected
///   and the remaining keys go away.
/// - SnapToTable, when the bomb is shown on the workshop table.
///
/// Close-ups (IBombCloseUp) move the bomb in its parent's space, linearly over the asked
/// time; they are driven by the world's Tweener and end exactly on their target.
class BombInfo : public engine::Component, public IBombCloseUp {
  DEFUSE_COMPONENT(BombInfo)

 public:
  using ModuleReport = std::function<void(ModuleClass&)>;

  // ---- template data -----------------------------------------------------------------------
  /// The bomb's number within its level: countdown lookup and chest-key identifiers.
  int m_SublevelIndex = 0;
  /// Replaceable body parts, tried in order.
  std::vector<engine::Ref<BombLevelSettings>> m_bombSettings;
  /// How many modules must be completed to defuse the bomb.
  int modulesToSolve = 1;
  /// Every module that may be drawn, in index order: the objects carrying the modules.
  std::vector<engine::Ref<engine::Object>> modules;
  /// Module indices that are always among those to solve, in priority order.
  std::vector<int> mandatoryModulesID;
  /// The bomb has a countdown.
  bool useExtraTime = true;
  /// All modules, in index order, instead of a random choice.
  bool fixedModuleOrder = false;
  /// A screwed cover panel on the bomb.
  engine::Ref<engine::Object> blockingPanel;
  /// Seconds lost per unwanted completion.
  float m_PenaltyDeltaTime = 3.0F;
  bool hasExtraInstruction = false;
  /// A tip shown on screen while the bomb is played.
  std::string extraInstructions;
  SnapToTableType m_snapType = SnapToTableType::Bounds;
  /// Reference point for CustomTag snapping, a child of the bomb.
  engine::Ref<engine::Object> m_customSnapTag;
  /// The object carrying the bomb's crate event (an ICrateEvent component); none when the
  /// bomb has no crate whose cards come first.
  engine::Ref<engine::Object> specialEvent;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_SublevelIndex", &BombInfo::m_SublevelIndex)("m_bombSettings", &BombInfo::m_bombSettings)(
        "modulesToSolve", &BombInfo::modulesToSolve)("modules", &BombInfo::modules)(
        "mandatoryModulesID", &BombInfo::mandatoryModulesID)("useExtraTime", &BombInfo::useExtraTime)(
        "fixedModuleOrder", &BombInfo::fixedModuleOrder)("blockingPanel", &BombInfo::blockingPanel)(
        "m_PenaltyDeltaTime", &BombInfo::m_PenaltyDeltaTime)("hasExtraInstruction", &BombInfo::hasExtraInstruction)(
        "extraInstructions", &BombInfo::extraInstructions)("m_snapType", &BombInfo::m_snapType)(
        "m_customSnapTag", &BombInfo::m_customSnapTag)("specialEvent", &BombInfo::specialEvent);
  }

  // ---- services ----------------------------------------------------------------------------------
  /// Takes the profile from the container when it holds one.
  void Inject(engine::Container& container) override;
  /// The profile read for chest keys (tests and tools without a container).
  void SetUser(User* user) { m_user = user; }

  // ---- assembly ------------------------------------------------------------------------------------
  /// Prepares the bomb for play (see the class comment); `onSuccess` and `onFailed` hear
  /// every module's completion and failure reports.
  void SetupModuleCompletion(const BombLevelContext& level, const ModuleReport& onSuccess,
                             const ModuleReport& onFailed);
  /// The same with the controller as the modules' host: modules read their state from it
  /// and report to its OnModuleCompleted / OnModuleFailed.
  void SetupModuleCompletion(const BombLevelContext& level, IModuleHost& host);

  /// Assembly steps, public for tools and the content validator; SetupModuleCompletion runs
  /// them in this order.
  /// Replaces body placeholders with the setting's themed bodies. Stops at the first body
  /// part that has no variant for the setting, keeping its placeholder and all later ones.
  void ApplyBombSettings(const BombLevelContext& level);
  /// Swaps every module whose ChangeModuleObject allows it; the new module takes the old
  /// one's place in `modules`. Modules on the bomb that are not in `modules` (those a crate
  /// watches) are swapped too. Every reference on the bomb to a swapped module (a crate's
  /// watched modules, a code provider) then names the new one, or nothing where the new
  /// module lacks the referenced part, and the IModuleReplacedListener parts are told.
  void CheckChangeModules();
  /// Numbers the chest keys and removes those the player took, or all of them when the
  /// player holds a full set.
  void SetupKeys(const BombLevelContext& level);
  /// The identifier of the key at `position` among the bomb's keys.
  [[nodiscard]] static int KeyIdentifier(int position, int sublevelIndex, int currentLevel) {
    return position + sublevelIndex * 10 + currentLevel * 1000;
  }

  // ---- play ------------------------------------------------------------------------------------------
  /// Stops the modules and the running turn, disconnects the close-ups, removes the keys.
  void DeactivateModules();
  /// True when no unfinished module locks rotation and no close-up turn runs.
  [[nodiscard]] bool CanRotate() const;
  void TimeOver();
  void GameOver();
  /// Places the bomb on the table point `tableTag` according to `m_snapType`.
  void SnapToTable(const engine::Object& tableTag);

  /// The chest keys still on the bomb (inactive ones included), in hierarchy order.
  [[nodiscard]] std::vector<ChestKeySlot*> Keys() const;
  /// The live modules, in index order (entries whose object is gone are skipped).
  [[nodiscard]] std::vector<ModuleClass*> Modules() const;
  /// The bomb's crate event, or null.
  [[nodiscard]] ICrateEvent* SpecialEvent() const;

  // ---- close-ups (IBombCloseUp) -----------------------------------------------------------------------
  /// Stops the bomb's animator, remembers the resting position and moves to `position`.
  void ApplyPosition(engine::Vec3 position, float time) override;
  /// Moves back to the position remembered by ApplyPosition; the animator runs again once
  /// the bomb is there.
  void ResetPosition(float time) override;
  /// Turns the bomb to `rotation`; the player cannot turn it meanwhile.
  void ApplyRotation(engine::Quat rotation, float time) override;

  [[nodiscard]] bool forceLockRotation() const { return m_forceLockRotation; }
  [[nodiscard]] engine::Vec3 bombPosition() const { return m_bombPosition; }
  [[nodiscard]] bool isMoving() const { return m_positionMove.IsActive(); }
  [[nodiscard]] bool isTurning() const { return m_rotationMove.IsActive(); }

  void OnDestroy() override;

 private:
  void ConnectModules(const ModuleReport& onSuccess, const ModuleReport& onFailed, IModuleHost* host);
  void StartPositionMove(engine::Vec3 target, float time, bool reset);
  void EndPositionMove(engine::Vec3 target, bool reset);
  void EndRotationMove(engine::Quat target);
  [[nodiscard]] engine::Animator* animator() const;
  /// A copy of `original` in the place of `placeholder`: same parent, sibling position,
  /// local pose and render layer (on every part). The placeholder is destroyed.
  engine::Object* ReplaceObject(engine::Object& placeholder, const engine::Object& original);
  /// The copy of ReplaceObject, with the placeholder left in place.
  engine::Object* PlaceCopy(engine::Object& placeholder, const engine::Object& original);
  /// Swaps `module` for its variant; the object now holding the new module.
  engine::Object* ReplaceModule(ModuleClass& module, const ChangeModuleObject& change);
  /// Points every reference on the bomb into `replaced` at its counterpart in `replacement`.
  void RepointReferences(engine::Object& replaced, engine::Object& replacement);

  User* m_user = nullptr;
  std::vector<engine::Ref<engine::MeshRenderer>> m_innerRenderers;
  bool m_renderersCollected = false;
  bool m_forceLockRotation = false;
  engine::Vec3 m_bombPosition{0.0F};
  engine::Tween m_positionMove;
  engine::Tween m_rotationMove;
};

}  // namespace game
