#include "game/workshop/workshop_character_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/workshop/workshop_view.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopCharacterWalker)

float WorkshopCharacterWalker::currentSpeed() const {
  const WorkshopView* room = m_room.get();
  return m_speed * (room ? room->characterSpeed() : 1.0F);
}

void WorkshopCharacterWalker::OnEnable() {
  m_baseY = object().transform().localPosition().y;
  m_state = State::Idle;
  m_wait = m_idleSeconds;
  m_order.clear();
  m_next = 0;
}

void WorkshopCharacterWalker::NextPass() {
  m_order.resize(m_points.size());
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
  engine::Random& random = world().random();
  for (size_t i = m_order.size(); i > 1; --i) {
    std::swap(m_order[i - 1], m_order[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
  }
  m_next = 0;
}

void WorkshopCharacterWalker::Arrive() {
  ++m_next;
  m_wait = m_idleSeconds;
  m_danceT = 0;
  m_state = world().random().Value() < m_danceChance ? State::Dance : State::Idle;
}

void WorkshopCharacterWalker::Update() {
  if (m_points.empty()) return;
  const float dt = world().time().deltaTime;
  engine::Transform& t = object().transform();
  if (m_state != State::Walk) {
    m_wait -= dt;
    if (m_state == State::Dance) {
      m_danceT += dt;
      engine::Vec3 p = t.localPosition();
      p.y = m_baseY + 0.08F * std::fabs(std::sin(m_danceT * 9.0F));
      t.SetLocalPosition(p);
    }
    if (m_wait > 0) return;
    if (m_next >= m_order.size()) NextPass();
    m_state = State::Walk;
  }
  const engine::Object* target = m_points[m_order[m_next]].get();
  if (!target) {
    Arrive();
    return;
  }
  engine::Vec3 to = target->transform().position();
  engine::Vec3 at = t.position();
  to.y = at.y;
  const engine::Vec3 delta = to - at;
  const float distance = std::sqrt(delta.x * delta.x + delta.z * delta.z);
  const float step = currentSpeed() * dt;
  if (distance <= step || distance < 1e-4F) {
    t.SetPosition(to);
    Arrive();
    return;
  }
  // Turn to face the way it walks (yaw only), then move.
  const float yaw = std::atan2(delta.x, delta.z) * 57.29578F;
  t.SetLocalEulerAngles({0.0F, yaw, 0.0F});
  t.SetPosition(at + delta * (step / distance));
}

}  // namespace game
