#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/modules/base/module_class.h"
#include "game/modules/parking/parking_board.h"
#include "game/modules/parking/parking_jam_item_config.h"
#include "game/modules/parking/parking_jam_item_settings.h"

namespace engine {
class Animator;
class BoxCollider;
}  // namespace engine

namespace game {

class ParkingJamBorder;
class ParkingJamItem;

/// A sliding-block board set into the bomb. Cars (coloured blocks) lie along rows or
/// columns, grey obstacles stand still. A tap on the start cover brings the board into a
/// close-up; there a swipe of more than `m_touchDistance` pixels along a car sends it the
/// way the finger went: off the board through a border when its whole lane to the edge is
/// free, else it shakes. Once every car has left, the obstacles drop and the push button
/// shows; pressing it leaves the close-up and completes the module `m_rotationTime` later.
/// A press beside the board, time over, the explosion and the module's deactivation leave
/// the close-up; the board stays as it is, so coming back continues the puzzle.
///
/// The board is laid out from `m_items` when the module is created (Generate): each block
/// is a copy of its type's template of its length, placed on the grid under `m_root`,
/// whose BoxCollider size gives the board's extent (local x across, local z down the
/// columns; index 0 at local −x and −z).
class ParkingJam : public ModuleClass {
  DEFUSE_COMPONENT(ParkingJam)

 public:
  ParkingJam() { moduleType = ModuleType::ParkingJam; }

  // ---- content ------------------------------------------------------------------------------
  int m_rows = 8;
  int m_cells = 8;
  std::vector<ParkingJamItemSettings> m_items;
  float m_itemSpeed = 5.0F;
  float m_touchDistance = 50.0F;
  engine::Ref<engine::Object> m_pushButton;
  engine::Ref<engine::Animator> m_pushButtonAnim;
  engine::Ref<engine::Object> m_startModuleObject;
  engine::Ref<engine::Object> m_backgroundModuleObject;
  std::vector<engine::Ref<ParkingJamBorder>> m_borders;
  float m_viewDistance = 5.0F;
  float m_rotationTime = 0.5F;
  engine::Vec3 m_startPosition{0.0F};
  engine::Vec3 m_startRotation{0.0F};
  engine::Ref<engine::Object> m_bomb;
  engine::Ref<engine::Object> m_root;
  float m_space = 0.25F;
  std::vector<ParkingJamItemConfig> m_itemConfigs;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("m_rows", &ParkingJam::m_rows)("m_cells", &ParkingJam::m_cells)("m_items", &ParkingJam::m_items)(
        "m_itemSpeed", &ParkingJam::m_itemSpeed)("m_touchDistance", &ParkingJam::m_touchDistance)(
        "m_pushButton", &ParkingJam::m_pushButton)("m_pushButtonAnim", &ParkingJam::m_pushButtonAnim)(
        "m_startModuleObject", &ParkingJam::m_startModuleObject)(
        "m_backgroundModuleObject", &ParkingJam::m_backgroundModuleObject)("m_borders", &ParkingJam::m_borders)(
        "m_viewDistance", &ParkingJam::m_viewDistance)("m_rotationTime", &ParkingJam::m_rotationTime)(
        "m_startPosition", &ParkingJam::m_startPosition)("m_startRotation", &ParkingJam::m_startRotation)(
        "m_bomb", &ParkingJam::m_bomb)("m_root", &ParkingJam::m_root)("m_space", &ParkingJam::m_space)(
        "m_itemConfigs", &ParkingJam::m_itemConfigs);
  }

  // ---- engine hooks ----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  /// The base hook, then the swipe of a grabbed car.
  void Update() override;

  // ---- module operations -------------------------------------------------------------------------
  void StartModule() override;
  void DeactivateModule() override;
  /// Time over or the explosion: the board's close-up is dropped at once.
  void DropCloseUp() override;
  void Interact(engine::Object& hit) override;
  void StartTap(engine::Vec3 touchPosition) override;
  void EndTap(engine::Vec3 touchPosition) override;
  /// The cover is tapped; while the bomb moves there is nothing to do; in the close-up a
  /// car whose lane the player sees clear is swiped towards the border it heads for (every
  /// such car, one swipe each); the
  /// push button is tapped once it shows.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// "closeUp", the board ("rows", "cells", "blocks" with each block's cells, colour, axis
  /// or obstacle, what it shows) and the push button.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  // ---- the board ---------------------------------------------------------------------------------
  void Initialize();
  void DeInitialize();
  void ForceReset();
  void CalcMoving(bool isUp, engine::Vec3 direction);
  void OnBorderTrigger(engine::Object& obj);
  void CheckComplete();
  void OnPushButtonClick();
  bool CanHorizontalApply(const ParkingJamItemSettings& movingItem, bool isLeft) const;
  bool CanVerticalApply(const ParkingJamItemSettings& movingItem, bool isUp) const;
  [[nodiscard]] const ParkingJamItemConfig* GetConfig(ParkingJamItemType type) const;
  [[nodiscard]] ParkingJamItem* GetItemByObject(const engine::Object& obj) const;
  [[nodiscard]] engine::Vec3 GetStartTouchPosition() const;
  [[nodiscard]] engine::Vec3 GetTouchPosition() const;
  /// Lays the board out from `m_items` (see the class comment).
  void Generate();
  [[nodiscard]] const Protatype* GetProtatype(const ParkingJamItemSettings& itemSettings) const;
  [[nodiscard]] std::vector<int> GetHorizontalCoordinates(const ParkingJamItemSettings& itemSettings) const;
  [[nodiscard]] std::vector<int> GetVerticalCoordinates(const ParkingJamItemSettings& itemSettings) const;
  [[nodiscard]] float GetHorizontalPosition(const std::vector<int>& indices) const;
  [[nodiscard]] float GetVerticalPosition(const std::vector<int>& indices) const;
  [[nodiscard]] float GetHorizontalPosition(int index) const;
  [[nodiscard]] float GetVerticalPosition(int index) const;

  /// The blocks still on the board as plain grid data.
  [[nodiscard]] std::vector<BoardBlock> Board() const;

  // ---- state ---------------------------------------------------------------------------------------
  [[nodiscard]] bool isInit() const { return m_isInit; }
  [[nodiscard]] bool isSliding() const { return m_sliding; }
  [[nodiscard]] ParkingJamItem* currentItem() const { return m_currentItem.get(); }
  [[nodiscard]] engine::Vec2 size() const { return m_size; }
  /// True between the press of the push button and the completion.
  [[nodiscard]] bool isPushed() const { return m_pushed; }

 private:
  engine::Routine Slide(int id, engine::Vec3 direction);
  engine::Routine Clear();
  [[nodiscard]] ParkingJamItemSettings* Entry(const ParkingJamItem* item);
  [[nodiscard]] bool Moving() const;
  void MarkTransition(float seconds);
  void LeaveCloseUp(float seconds);
  /// The border a block leaving along `worldDirection` heads for.
  [[nodiscard]] const ParkingJamBorder* BorderToward(engine::Vec3 from, engine::Vec3 worldDirection) const;

  bool m_isInit = false;
  engine::Vec2 m_size{0.0F};
  engine::Ref<ParkingJamItem> m_currentItem;
  bool m_sliding = false;
  bool m_clearing = false;
  bool m_pushed = false;
  bool m_bordersSubscribed = false;
  /// Clock time until which the bomb moves into or out of the close-up.
  double m_transitionEnd = -1.0;
};

}  // namespace game
