/*
 * Plans a path over the world's active mesh and walks the object along it a little each frame.
 * SetDestination stores the corners, m_next marks the corner being walked to, and Update spends
 * the frame's travel on them before turning the object. The mesh is looked up afresh for each plan
 * or warp, while walking needs only the stored corners. Distances are measured at foot level, and
 * baseOffset is added back when the position is written.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_surface.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(NavMeshAgent)

namespace {
// Keeps reached() attainable with a stoppingDistance of 0, where rounding could leave a tiny
// remainder.
constexpr float kArrived = 1e-3F;
constexpr float kDegrees = 57.29578F;
}  // namespace

const NavMesh* NavMeshAgent::Mesh() const {
  const NavMeshSurface* surface = NavMeshSurface::Active(world());
  return surface ? &surface->navMesh() : nullptr;
}

Vec3 NavMeshAgent::Feet() const { return transform().position() - Vec3(0.0F, baseOffset, 0.0F); }

bool NavMeshAgent::SetDestination(Vec3 destination) {
  ResetPath();
  const NavMesh* mesh = Mesh();
  if (!mesh) return false;
  NavMeshPath path = mesh->FindPath(Feet(), destination, searchDistance);
  if (path.empty()) return false;
  m_corners = std::move(path.corners);
  m_partial = path.partial;
  // Corner 0 is where the path begins, so walking aims at corner 1; a one-corner path aims at its
  // only corner.
  m_next = m_corners.size() > 1 ? 1 : 0;
  return true;
}

bool NavMeshAgent::Warp(Vec3 position) {
  const NavMesh* mesh = Mesh();
  if (!mesh) return false;
  const std::optional<Vec3> spot = mesh->SamplePosition(position, searchDistance);
  if (!spot) return false;
  // Dropped only once a spot is found, so a failed warp leaves the current path in place.
  ResetPath();
  transform().SetPosition(*spot + Vec3(0.0F, baseOffset, 0.0F));
  return true;
}

void NavMeshAgent::ResetPath() {
  m_corners.clear();
  m_next = 0;
  m_partial = false;
}

float NavMeshAgent::remainingDistance() const {
  // Past the last corner the distance is 0 while the corners stay stored, so reached() remains
  // true until the path is reset.
  if (m_corners.empty() || m_next >= m_corners.size()) return 0.0F;
  float distance = glm::length(m_corners[m_next] - Feet());
  for (size_t i = m_next + 1; i < m_corners.size(); ++i) distance += glm::length(m_corners[i] - m_corners[i - 1]);
  return distance;
}

bool NavMeshAgent::reached() const {
  return !m_corners.empty() && remainingDistance() <= std::max(stoppingDistance, kArrived);
}

void NavMeshAgent::TurnTowards(Vec3 direction, float dt) {
  if (direction.x * direction.x + direction.z * direction.z < 1e-10F) return;
  const Vec3 forward = transform().forward();
  const float current = std::atan2(forward.x, forward.z) * kDegrees;
  const float target = std::atan2(direction.x, direction.z) * kDegrees;
  // Takes the shorter way round: from 170 to -170 degrees the difference of -340 becomes a turn of
  // 20.
  float delta = std::remainder(target - current, 360.0F);
  const float most = std::max(angularSpeed, 0.0F) * dt;
  delta = std::clamp(delta, -most, most);
  transform().SetRotation(QuatFromEulerDegrees({0.0F, current + delta, 0.0F}));
}

void NavMeshAgent::Update() {
  if (m_stopped || m_corners.empty()) return;
  const float dt = world().time().deltaTime;
  if (dt <= 0.0F) return;
  float step = std::max(speed, 0.0F) * dt;
  const float left = remainingDistance();
  // Shortens the last step: with 0.3 left, a stoppingDistance of 0.25 and a step of 0.1, only 0.05
  // is walked.
  if (left - step < stoppingDistance) step = std::max(0.0F, left - stoppingDistance);
  Vec3 at = Feet();
  Vec3 heading(0.0F);
  // Travel left over at a corner goes into the next leg, so speed holds through bends and one long
  // frame can pass several corners.
  while (step > 0.0F && m_next < m_corners.size()) {
    const Vec3 to = m_corners[m_next] - at;
    const float length = glm::length(to);
    // A leg of almost no length keeps the previous heading, since it has no usable direction.
    if (length > 1e-6F) heading = to;
    if (length <= step) {
      at = m_corners[m_next];
      step -= length;
      ++m_next;
    } else {
      at += to * (step / length);
      step = 0.0F;
    }
  }
  transform().SetPosition(at + Vec3(0.0F, baseOffset, 0.0F));
  if (updateRotation) TurnTowards(heading, dt);
}

}  // namespace engine
