#pragma once

#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/modules/slots/slot_machine_config.h"
#include "game/modules/slots/slot_machine_item.h"

namespace game {

/// One reel of a slot machine: faces around a wheel turning about its local x axis.
///
/// A spin turns the reel `m_spinCount` whole turns along `m_curve` (progress 0 to 1) over
/// as many seconds as the curve has keys. Past half-time, while the motion hides it, the
/// faces are rebuilt so that the spun-to value sits in slot 0, the slot facing the player
/// at rest. A spin always ends with its value facing, even when one long frame (a resume
/// after a pause) carries it from before half-time to past the end.
class SlotMachineRoll : public engine::Component {
  DEFUSE_COMPONENT(SlotMachineRoll)

 public:
  /// Whole turns per spin.
  int m_spinCount = 10;
  /// Spin progress (0 to 1) over time; its number of keys is the spin's length in seconds.
  engine::AnimationCurve m_curve;
  /// The face template, cloned once per slot (kept inactive in content).
  engine::Ref<engine::Object> m_itemProtatype;
  /// Face positions around the reel; slot 0 faces the player at rest.
  std::vector<engine::Ref<engine::Object>> m_slots;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_spinCount", &SlotMachineRoll::m_spinCount)("m_curve", &SlotMachineRoll::m_curve)(
        "m_itemProtatype", &SlotMachineRoll::m_itemProtatype)("m_slots", &SlotMachineRoll::m_slots);
  }

  /// Degrees of one spin: `m_spinCount` whole turns.
  [[nodiscard]] float Lenght() const { return static_cast<float>(m_spinCount) * 360.0F; }
  /// Seconds of one spin: the number of keys of the curve.
  [[nodiscard]] float SpinDuration() const { return static_cast<float>(m_curve.length()); }
  [[nodiscard]] bool IsSpinning() const { return m_spin.running(); }
  /// Whether the reel has a catalogue (between Initialize and DeInitialize).
  [[nodiscard]] bool IsInitialized() const { return m_initialized; }

  /// Keeps the catalogue and shows the blank face in slot 0, the reel at rest.
  void Initialize(const SlotMachineConfig& config);
  /// Stops a spin, forgets the catalogue and destroys the faces.
  void DeInitialize();
  /// Spins to `value` (restarting a spin in progress).
  void Spin(int value);
  /// One face per slot, dressed as the catalogue entries of `items` (one id per slot): the
  /// faces there are dressed again, missing ones made from the template.
  void SetItems(const std::vector<int>& items);
  void ClearItems();
  /// The reel's rotation about its local x axis, in degrees.
  void SetAngle(float angle);

  /// The faces built now, one per slot (null where a slot has none).
  [[nodiscard]] const std::vector<engine::Ref<SlotMachineItem>>& items() const { return m_items; }
  /// The id on the face in slot 0, or -1.
  [[nodiscard]] int FacingId() const;
  /// The faces shown now, one id per slot.
  [[nodiscard]] std::vector<int> FaceIds() const;

 private:
  engine::Routine SpinRoutine(int value);
  /// The faces of a reel showing `firstId` in slot 0.
  void BuildFaces(int firstId);

  SlotMachineConfig m_config;
  bool m_initialized = false;
  std::vector<engine::Ref<SlotMachineItem>> m_items;
  engine::RoutineHandle m_spin;
};

}  // namespace game
