#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/modules/base/module_looks.h"
#include "game/modules/base/module_type.h"
#include "game/modules/base/solve_hint.h"
#include "game/modules/base/tool.h"

namespace engine {
struct RaycastHit;
}  // namespace engine

namespace game {

class IBombCloseUp;
class IModuleHost;

/// A world-space box around a module's parts (centre and half size), for placing modules.
struct ModuleBounds {
  engine::Vec3 center{0.0F};
  engine::Vec3 extents{0.0F};
  /// Grows the box to hold `other` as well.
  void Encapsulate(const ModuleBounds& other);
};

/// The common base of every puzzle module on a bomb. It owns the protocol between a module,
/// the level controller (IModuleHost) and the bomb (IBombCloseUp):
///
/// - Activity. A module takes input only while active. Each frame an inactive, unfinished
///   module starts once the level is in Play and no instruction overlay is open; an active
///   one deactivates as soon as the level leaves Play. A completed module never restarts.
/// - Taps. A press released within `tapMaxTime` seconds is a tap (on touch the finger must
///   also stay within `tapMaxDistance` pixels; the mouse has no distance limit). A tap casts
///   a ray from the main camera and calls Interact for the hit object when it is one of
///   `interactableObjects`. While the host's holdingModule is set no module sees any input.
/// - Reports. CompletedModule and FailedModule raise OnCompleted / OnFailed, which the
///   controller hears (ReportTo); judging a completion is the controller's business.
/// - Close-ups. ApplyPosition, ResetPosition and ApplyRotation ask the bomb to move;
///   ChangeBombCameraView and ResetBombCameraView ask the controller to zoom.
///
/// Subclasses override the virtual operations they need and list the base fields in their
/// own DescribeFields with DescribeModuleFields(t).
class ModuleClass : public engine::Component {
 public:
  /// Ray casts of taps never see drawn-wire segments, nor what content hides from rays.
  static constexpr engine::LayerMask kTapRaycastMask =
      engine::kDefaultRaycastLayers & ~(1u << engine::layers::kDrawnWire);

  // ---- scene data ------------------------------------------------------------------------
  /// Completing this module opens a crate instead of reporting to the controller.
  bool specialEventModule = false;
  /// Holder of the crate's IModuleSpecialEvent.
  engine::Ref<engine::Object> specialEventObject;
  /// The module sits inside a crate that must be opened first.
  bool isBlockedByPanel = false;
  ModuleType moduleType = ModuleType::None;
  /// Consecutive crate modules of this kind share one instruction card.
  bool groupInfo = false;
  float tapMaxDistance = 25.0F;
  float tapMaxTime = 0.2F;
  /// Picture of the instruction card (a sprite resource path).
  std::string instructionImage;
  std::string label;
  /// The objects whose taps reach Interact (modules usually build it when created).
  std::vector<engine::Ref<engine::Object>> interactableObjects;
  /// Objects whose IModuleCompletedListener components hear the completion state.
  std::vector<engine::Ref<engine::Object>> m_eventCompleted;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
  }

  // ---- state -------------------------------------------------------------------------------
  bool moduleActive = false;
  bool completed = false;
  // Press and release of the current gesture. Clock readings are kept in double so that a
  // press late in a long session measures as exactly as one at the start.
  double startTouchTime = 0.0;
  double endTouchTime = 0.0;
  float touchTime = 0.0F;
  engine::Vec3 touchStartPosition{0.0F};
  engine::Vec3 touchEndPosition{0.0F};
  engine::Vec3 clickStartPosition{0.0F};
  engine::Vec3 clickEndPosition{0.0F};
  double clickStartTime = 0.0;
  double clickEndTime = 0.0;
  float clickTime = 0.0F;
  bool clickStarted = false;
  bool touchstarted = false;
  /// Camera distance when the module started; ResetBombCameraView returns to it.
  float m_startCameraView = 0.0F;

  // ---- events --------------------------------------------------------------------------------
  engine::Event<engine::Vec3, float> OnApplyPosition;
  engine::Event<float> OnResetPosition;
  engine::Event<engine::Quat, float> OnApplyRotation;
  engine::Event<ModuleClass&> OnCompleted;
  engine::Event<ModuleClass&> OnFailed;
  /// Code-side listeners of the completion state (content uses m_eventCompleted).
  engine::Event<bool> onCompletedState;

  // ---- host ------------------------------------------------------------------------------------
  /// Injects the controller; without one the module uses IModuleHost::instance().
  void SetHost(IModuleHost* host);
  [[nodiscard]] IModuleHost* host() const;
  /// Subscribes the host's report handlers to OnCompleted and OnFailed, at most once per host.
  void ReportTo(IModuleHost& host);
  /// Subscribes the bomb to the close-up requests, at most once per bomb; and undoes it.
  void ConnectCloseUp(IBombCloseUp& bomb);
  void DisconnectCloseUp(IBombCloseUp& bomb);

  // ---- properties ------------------------------------------------------------------------------
  /// While true and the module is unfinished, the player may not turn the bomb.
  [[nodiscard]] virtual bool IsLockRotation() const { return m_lockRotation; }
  [[nodiscard]] std::string Label() const { return GetLabel(); }
  [[nodiscard]] bool IsCompleted() const { return completed; }

  // ---- engine hooks ------------------------------------------------------------------------------
  /// Creation: announces the initial completion state to the decorations.
  void Awake() override;
  void Start() override;
  /// The per-frame hook: starts, deactivates, and turns input into taps.
  void Update() override;

  // ---- virtual operations --------------------------------------------------------------------------
  /// Performs the module's action for the player (the tutorial's demine button).
  virtual void Demine() {}
  [[nodiscard]] virtual std::string GetLabel() const { return label; }
  /// What a player sees of the module (its colour, label, text), read by the instruction
  /// cards and by automation. The base reports the label and the card picture; kinds with
  /// a colour, a label or a text of their own add them.
  [[nodiscard]] virtual ModuleLooks GetLooks() const {
    ModuleLooks looks;
    looks.label = GetLabel();
    looks.picture = instructionImage;
    return looks;
  }
  /// How a player works the module from what it shows now (automation reports it, the
  /// scenario player follows it). The base: a tap on the module, repeated while it is not
  /// done; kinds worked otherwise describe their own gestures.
  [[nodiscard]] virtual SolveHint GetSolveHint() const;
  /// What else a player can see of the module now, for automation's `state` (as "view"):
  /// key faces and display, drum numbers, a gauge's fill, the hour shown … Never what the
  /// player cannot see (an unprinted code, a hidden target). The base has nothing to add.
  [[nodiscard]] virtual engine::Json GetVisibleState() const;
  /// A cover in front of this module (a screw plate), named by the cover itself: while the
  /// cover has something left to do, a player works it first and cannot reach this module.
  void SetCover(ModuleClass* cover) { m_cover = cover; }
  [[nodiscard]] ModuleClass* cover() const { return m_cover.get(); }
  /// The cover's hint while it has steps, else the module's own (what automation reports).
  [[nodiscard]] SolveHint GetPlayerSolveHint() const;
  /// Called once when the bomb is set up; a module that needs its own render layers puts
  /// itself on them here.
  virtual void SetupModuleLayers() {}
  virtual void StartTap(engine::Vec3 /*screenPosition*/) {}
  virtual void EndTap(engine::Vec3 /*screenPosition*/) {}
  /// Routes a tap at a screen point to Interact (see the class comment).
  virtual void Tap(engine::Vec3 screenPosition);
  /// A tap reached one of the interactable objects. Overrides call the base first.
  virtual void Interact(engine::Object& hit);
  virtual void SetInteractionArray(const std::vector<engine::Object*>& objects);
  virtual void CompletedModule();
  virtual void FailedModule();
  /// The player worked the module with the wrong tool; `required` is the right one.
  virtual void ShowTip(Tool /*required*/) {}
  virtual void HideTip();
  /// Takes (or releases) all input for this module.
  virtual void HoldModule(bool holding);
  virtual void StartModule();
  virtual void DeactivateModule();
  /// Makes the module workable again; subclasses restore their own looks too.
  virtual void ResetModule();
  /// The countdown ran out, or the bomb exploded: both call DropCloseUp, so a module that
  /// zooms in (the drawn wire, the moving key, the parking board) is never left zoomed in and
  /// locked for a revive.
  virtual void TimeOver() { DropCloseUp(); }
  virtual void GameOver() { DropCloseUp(); }
  /// Releases the module's close-up, one still coming in included; the base has none.
  virtual void DropCloseUp() {}

  // ---- non-virtual operations ------------------------------------------------------------------------
  /// Reads this frame's pointer input and calls StartTap, Tap and EndTap.
  void TapVerification();
  void ApplyPosition(engine::Vec3 position, float time);
  void ResetPosition(float time);
  /// `rotation` in Euler degrees.
  void ApplyRotation(engine::Vec3 rotation, float time);
  /// Union of the colliders of every interactable object, starting from the first one.
  [[nodiscard]] ModuleBounds GetColliderBounds() const;
  [[nodiscard]] int GetInnerPartsCount() const { return static_cast<int>(interactableObjects.size()); }
  /// The collider bounds of interactable object `index` (an empty box at the object when it
  /// has no collider).
  [[nodiscard]] ModuleBounds GetInnerPartBounds(int index) const;
  void ChangeBombCameraView(float distance, float time);
  void ResetBombCameraView(float time);
  [[nodiscard]] bool IsInteractable(const engine::Object& object) const;
  /// The tool rule: true when the module may act with the player's current tool. On a
  /// mismatch it shows the tip for `required` and the caller must do nothing else.
  bool CheckTool(Tool required);

 protected:
  template <typename T>
  static void DescribeModuleFields(T& t) {
    t("specialEventModule", &ModuleClass::specialEventModule)("specialEventObject", &ModuleClass::specialEventObject)(
        "isBlockedByPanel", &ModuleClass::isBlockedByPanel)("moduleType", &ModuleClass::moduleType)(
        "groupInfo", &ModuleClass::groupInfo)("tapMaxDistance", &ModuleClass::tapMaxDistance)(
        "tapMaxTime", &ModuleClass::tapMaxTime)("instructionImage", &ModuleClass::instructionImage)(
        "label", &ModuleClass::label)("interactableObjects", &ModuleClass::interactableObjects)(
        "m_eventCompleted", &ModuleClass::m_eventCompleted);
  }

  void SetLockRotation(bool locked) { m_lockRotation = locked; }
  /// Tells the decorations (and code listeners) whether the module is done.
  void RaiseCompletedState(bool isCompleted);
  /// True when a host is present and its level is in Play.
  [[nodiscard]] bool IsPlaying() const;
  /// What a ray from the main camera through a screen point meets first; nothing when the
  /// world has no main camera or no physics. Taps and the modules' own pointer handling
  /// share it so that they all see the same thing under the pointer.
  [[nodiscard]] std::optional<engine::RaycastHit> RaycastFromScreen(
      engine::Vec3 screenPosition, float maxDistance = std::numeric_limits<float>::infinity(),
      engine::LayerMask mask = kTapRaycastMask) const;

 private:
  IModuleHost* m_host = nullptr;
  /// The injected host's life, when it tells one (IModuleHost::HostLife).
  std::weak_ptr<char> m_hostLife;
  bool m_hostTracked = false;
  bool m_lockRotation = false;
  engine::Ref<ModuleClass> m_cover;
};

}  // namespace game
