#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/modules/parking/parking_jam_item_config.h"

namespace engine {
class Animator;
class KinematicMover;
class Rigidbody;
}  // namespace engine

namespace game {

/// One block on a parking board (its object is scaled to its cells, its local z along the
/// block). `m_mesh` is the visible, collidable part that slides; `m_rigidbody` its body,
/// kinematic while it lies on the board; `m_animator` (optional) plays "fail" when a move
/// is refused.
class ParkingJamItem : public engine::Component {
  DEFUSE_COMPONENT(ParkingJamItem)

 public:
  /// How long a refused move shakes the block, in seconds.
  static constexpr float kShakeTime = 0.35F;

  engine::Ref<engine::Object> m_mesh;
  engine::Ref<engine::Animator> m_animator;
  engine::Ref<engine::Rigidbody> m_rigidbody;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_mesh", &ParkingJamItem::m_mesh)("m_animator", &ParkingJamItem::m_animator)("m_rigidbody",
                                                                                    &ParkingJamItem::m_rigidbody);
  }

  [[nodiscard]] bool IsRemoved() const { return m_isRemoved; }
  [[nodiscard]] engine::Object* Mesh() const { return m_mesh.get(); }
  [[nodiscard]] const ParkingJamItemConfig& Config() const { return m_config; }
  /// True while a refused move shakes the block.
  [[nodiscard]] bool IsShaking() const { return m_shaking; }
  [[nodiscard]] engine::KinematicMover* Mover() const;

  /// Takes the type's look: the mesh's renderer gets its own material with the type's
  /// texture and colour.
  void Create(const ParkingJamItemConfig& config);
  /// The same look again (a block built before the module woke).
  void Initialize();
  /// A refused move: "fail" on the animation, and a short shake across the block.
  void FailMoving();
  /// The block reached a border: it is off the board and is pushed on along its way
  /// (SetWay; its forward axis until a slide sets one).
  void ApplyRemove();
  /// The world direction the block is sliding in.
  void SetWay(engine::Vec3 worldDirection) { m_way = worldDirection; }
  /// The board is cleared: the block drops (gravity on) and is pushed out of the board.
  void ForceRemove();
  /// Blocks move through the board's slide; this does nothing.
  void Move() {}

 private:
  engine::Routine Shake();
  void Release(bool gravity, engine::Vec3 push);

  ParkingJamItemConfig m_config;
  bool m_isRemoved = false;
  bool m_shaking = false;
  std::optional<engine::Vec3> m_way;
};

}  // namespace game
