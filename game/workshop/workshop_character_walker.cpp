/*
 * Runs a character as a small state machine driven by Update: a rest or dance counts down m_wait,
 * Depart starts the next walk, and Arrive ends it and begins another rest. m_order holds indices
 * into m_points and m_next the position within it; NextPass refills the order when a pass is used
 * up. Arrive also serves a failed departure, so an unreachable point still uses up its turn.
 */
#include "game/workshop/workshop_character_walker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "game/workshop/workshop_view.h"

namespace game {

DEFUSE_COMPONENT_TYPE(WorkshopCharacterWalker)

float WorkshopCharacterWalker::currentSpeed() const {
  const WorkshopView* room = m_room.get();
  return m_speed * (room ? room->characterSpeed() : 1.0F);
}

void WorkshopCharacterWalker::Awake() {
  m_agent = GetComponent<engine::NavMeshAgent>();
  if (!m_agent) engine::log::Error("Character \"{0}\" has no NavMeshAgent: it stays where it is", object().name);
}

void WorkshopCharacterWalker::OnEnable() {
  m_baseY = object().transform().localPosition().y;
  m_state = State::Idle;
  m_wait = m_idleSeconds;
  // An empty order with m_next at 0 makes the first departure deal a new pass.
  m_order.clear();
  m_next = 0;
  if (m_agent) {
    // Stand on the floor's mesh where it was placed, without a path.
    m_agent->Warp(object().transform().position());
    m_agent->SetStopped(true);
    // Read again because Warp may have changed the height, and dances and departures are measured
    // from it.
    m_baseY = object().transform().localPosition().y;
  }
}

void WorkshopCharacterWalker::NextPass() {
  m_order.resize(m_points.size());
  for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = i;
  engine::Random& random = world().random();
  // Fisher-Yates shuffle from the end. Range has to exclude its upper bound, as i lies one past
  // the slots still open.
  for (size_t i = m_order.size(); i > 1; --i) {
    std::swap(m_order[i - 1], m_order[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
  }
  m_next = 0;
}

void WorkshopCharacterWalker::Arrive() {
  if (m_agent) {
    m_agent->SetStopped(true);
    m_agent->updateRotation = false;
  }
  ++m_next;
  m_wait = m_idleSeconds;
  m_danceT = 0;
  m_state = world().random().Value() < m_danceChance ? State::Dance : State::Idle;
}

bool WorkshopCharacterWalker::Depart() {
  const engine::Object* target = m_points[m_order[m_next]].get();
  const engine::NavMeshSurface* floor = engine::NavMeshSurface::Active(world());
  if (!target || !floor || !m_agent) return false;
  const std::optional<engine::Vec3> spot =
      floor->navMesh().SamplePosition(target->transform().position(), kPointSearchDistance);
  if (!spot) return false;
  // A dance leaves the character a little above its standing height: back down first.
  engine::Transform& t = object().transform();
  engine::Vec3 p = t.localPosition();
  p.y = m_baseY;
  t.SetLocalPosition(p);
  m_agent->speed = currentSpeed();
  m_agent->updateRotation = true;
  if (!m_agent->SetDestination(*spot)) return false;
  m_agent->SetStopped(false);
  return true;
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
      // The absolute sine keeps the hop at or above m_baseY: up to 0.08 units high, one hop every
      // pi/9, about 0.35 seconds.
      p.y = m_baseY + 0.08F * std::fabs(std::sin(m_danceT * 9.0F));
      t.SetLocalPosition(p);
    }
    if (m_wait > 0) return;
    if (m_next >= m_order.size()) NextPass();
    if (!Depart()) {
      Arrive();  // no navigable spot near this point: wait, then try the next one
      return;
    }
    // Depart succeeds only with an agent, so the walking code below uses m_agent without a check.
    m_state = State::Walk;
  }
  // The boost changes the speed while the character walks.
  m_agent->speed = currentSpeed();
  // A lost path counts as arrival too, otherwise the character would stay in Walk with nowhere to
  // go.
  if (!m_agent->hasPath() || m_agent->remainingDistance() <= m_stopRemainingDistance) Arrive();
}

}  // namespace game
