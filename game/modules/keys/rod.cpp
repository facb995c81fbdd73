/*
 * Keeps a lock pin standing on the key beneath it. Init has to run first, with the pin at rest,
 * since it records the rest position and half height that RestOn places the pin by.
 */
#include "game/modules/keys/rod.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/render/render_bounds.h"

namespace game {

void Rod::Init() {
  engine::Object* pin = root.get();
  if (!pin) return;
  m_initPosition = pin->transform().localPosition();
  m_offset = 0.0F;
  if (const auto bounds = engine::RenderBoundsOf(*pin)) {
    const engine::Vec3 extents = bounds->size() * 0.5F;
    // Rotation can turn the y part negative; the absolute value keeps it a length.
    m_offset = std::abs(pin->transform().InverseTransformDirection(extents).y);
  }
  m_indicatorRenderer = indicator ? indicator->GetComponent<engine::MeshRenderer>() : nullptr;
}

void Rod::SetIndicatorColor(engine::Color color) {
  if (engine::MeshRenderer* mark = m_indicatorRenderer.get()) mark->material.color = color;
}

void Rod::RefreshPosition(engine::PhysicsWorld& physics) {
  engine::Object* pin = root.get();
  if (!pin) return;
  const engine::Vec3 down = -pin->transform().up();
  const auto hit = physics.Raycast({pin->transform().position(), down}, kReach);
  RestOn(hit && hit->object && hit->object->tag == KEY_TAG ? std::optional<engine::Vec3>(hit->point) : std::nullopt);
}

void Rod::RestOn(std::optional<engine::Vec3> surface) {
  engine::Object* pin = root.get();
  if (!pin) return;
  if (!surface) {
    pin->transform().SetLocalPosition(m_initPosition);
    return;
  }
  const engine::Object* parent = pin->parent();
  const engine::Vec3 local = parent ? parent->transform().InverseTransformPoint(*surface) : *surface;
  engine::Vec3 p = pin->transform().localPosition();
  // Only the height changes: a surface at local y 0.2 and an offset of 0.5 put the pin at 0.7.
  p.y = local.y + m_offset;
  pin->transform().SetLocalPosition(p);
}

}  // namespace game
