#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/serialize.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
class PhysicsWorld;
}  // namespace engine

namespace game {

/// One spring pin of the moving key's lock: it rests on the key's surface, so its height
/// follows the tooth under it, and the mark on it is what the player lines up.
struct Rod {
  /// The surfaces a pin rides on carry this tag (the key's teeth).
  static constexpr const char* KEY_TAG = "MovingKey";
  /// How far below itself a pin looks for the key.
  static constexpr float kReach = 10.0F;

  /// The pin that moves up and down.
  engine::Ref<engine::Object> root;
  /// The mark whose height is compared.
  engine::Ref<engine::Object> indicator;
  // ---- set by Init ----
  /// Half the pin's height in its own units.
  float m_offset = 0.0F;
  /// The pin's rest position (local).
  engine::Vec3 m_initPosition{0.0F};
  engine::Ref<engine::MeshRenderer> m_indicatorRenderer;

  template <typename T>
  static void DescribeFields(T& t) {
    t("root", &Rod::root)("indicator", &Rod::indicator);
  }

  /// Takes the rest position and the pin's half height (from what it draws).
  void Init();
  void SetIndicatorColor(engine::Color color);
  /// Sets the pin on the key's surface under it, or back to rest when the key is not there.
  void RefreshPosition(engine::PhysicsWorld& physics);
  /// Sets the pin on the surface at world point `surface` (none: back to rest).
  void RestOn(std::optional<engine::Vec3> surface);
};

}  // namespace game
