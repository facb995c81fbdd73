#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "game/modules/base/module_class.h"
#include "game/modules/wires/focus_settings.h"

namespace engine {
class BoxCollider;
class Light;
class MeshRenderer;
struct RaycastHit;
}  // namespace engine

namespace game {

class BombInfo;
class MeshDrawing;

/// A close-up puzzle: the player draws a new wire from one contact point to another over a
/// flat board.
///
/// A tap on a contact point or on the board (hand in use) brings the bomb into the close-up
/// pose nearest to how it is turned now; the bomb cannot be turned by the player meanwhile.
/// In the close-up a press on a contact point starts a drag, which holds all input (the
/// countdown stands still); the wire follows the pointer over the board. Reaching any other
/// contact point solves the module: the wire snaps to it, the lamp lights and the bomb
/// goes back before the completion is reported. Releasing, or leaving the board, throws
/// the drawn wire away; a press beside the bomb leaves the close-up.
///
/// The contact points are the children of `_pointsParent`; they and the board need
/// colliders, and the board (with everything else of the bomb that should keep the close-up
/// open when pressed) must be on the "Bomb" layer. A MeshDrawing on the same object lays
/// the wire.
class WireDrawing : public ModuleClass {
  DEFUSE_COMPONENT(WireDrawing)

 public:
  static constexpr const char* POINT_TAG = "Point";
  static constexpr const char* FLAT_TRIGGER_TAG = "FlatTrigger";
  /// How far a press in the close-up looks for the bomb before it counts as beside it.
  static constexpr float kBombPressDistance = 100.0F;

  // ---- content ------------------------------------------------------------------------------
  /// Its children are the contact points.
  engine::Ref<engine::Object> _pointsParent;
  /// Candidate close-up poses; at least one is needed.
  std::vector<FocusSettings> _focusSettings;
  /// Seconds to enter and to leave the close-up.
  float _applyFocusTime = 0.5F;
  engine::Ref<engine::MeshRenderer> _lampMeshRenderer;
  /// The lamp's material once the module is solved.
  engine::Material _lampEnableMaterial;
  /// Switched on when the module is solved.
  engine::Ref<engine::Light> _pointLight;
  /// The board surface: the wire may be drawn over it, and a tap on it starts the close-up.
  engine::Ref<engine::BoxCollider> _flatCollider;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("_pointsParent", &WireDrawing::_pointsParent)("_focusSettings", &WireDrawing::_focusSettings)(
        "_applyFocusTime", &WireDrawing::_applyFocusTime)("_lampMeshRenderer", &WireDrawing::_lampMeshRenderer)(
        "_lampEnableMaterial", &WireDrawing::_lampEnableMaterial)("_pointLight", &WireDrawing::_pointLight)(
        "_flatCollider", &WireDrawing::_flatCollider);
  }

  // ---- engine hooks ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  /// The base hook (taps still reach Interact), then the close-up's pointer handling.
  void Update() override;

  // ---- module operations -------------------------------------------------------------------------
  void Interact(engine::Object& hit) override;
  /// The level ended under the module: a held drag is let go and the close-up dropped.
  void DropCloseUp() override;
  /// A tap brings the close-up; while the bomb moves there (or back) there is nothing to
  /// do; in the close-up, a drag from the first contact point to the next one.
  [[nodiscard]] SolveHint GetSolveHint() const override;

  /// Holds (or releases) all input for a drag.
  void SetModuleSelected(bool isSelected);
  /// The first thing under the pointer, seen from the main camera of this frame.
  [[nodiscard]] std::optional<engine::RaycastHit> GetHit() const;
  /// Tags the contact points and makes them, then the board, the interactable parts.
  void InitInteractionPoints();
  /// A drag that reached a contact point other than its start solves the module.
  void CheckConnectable(const engine::RaycastHit& hit);
  void EnableLamp();
  /// Throws the drawn wire away and forgets the start point.
  void CleanMeshDrawing();
  /// Drops the close-up at once.
  void ResetFocus();

  // ---- state ---------------------------------------------------------------------------------------
  [[nodiscard]] bool isSelected() const { return _isSelected; }
  [[nodiscard]] bool isDrawing() const { return _isDrawing; }
  [[nodiscard]] bool focusIsChangingNow() const { return _focusIsChangingNow; }
  [[nodiscard]] engine::Object* selectedPoint() const { return _selectedPoint.get(); }
  [[nodiscard]] MeshDrawing* meshDrawing() const { return _meshDrawing; }
  /// Index into `_focusSettings` of the pose closest in angle to the bomb's rotation (the
  /// earlier one on equal angles), or -1 when there is none.
  [[nodiscard]] int ClosestFocusIndex(engine::Quat bombRotation) const;

 private:
  engine::Routine FocusTransition(FocusSettings settings, bool entering, bool completing);
  void StartFocusTransition(const FocusSettings& settings, bool entering, bool completing);
  /// A press beside the bomb: nothing of the "Bomb" layer under the pointer.
  [[nodiscard]] bool PressIsBesideBomb(engine::Vec2 pointer) const;

  bool _isSelected = false;
  bool _isDrawing = false;
  MeshDrawing* _meshDrawing = nullptr;
  engine::Ref<engine::Object> _selectedPoint;
  engine::Ref<BombInfo> _parent;
  bool _focusIsChangingNow = false;
  /// The running transition enters the close-up (only such a one is cut short at time over).
  bool m_transitionEntering = false;
};

}  // namespace game
