/*
 * Gives a parking block its look, shakes it when a move is refused and hands it to physics when it
 * leaves the board. Create stores the config and Initialize applies it to the mesh. ApplyRemove
 * and ForceRemove both end in Release, which sets m_isRemoved, and a running Shake stops on that
 * flag.
 */
#include "game/modules/parking/parking_jam_item.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/kinematic_mover.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"

namespace game {

engine::KinematicMover* ParkingJamItem::Mover() const {
  engine::Object* mesh = m_mesh.get();
  return mesh ? mesh->GetComponent<engine::KinematicMover>() : nullptr;
}

void ParkingJamItem::Create(const ParkingJamItemConfig& config) {
  m_config = config;
  Initialize();
}

void ParkingJamItem::Initialize() {
  engine::Object* mesh = m_mesh.get();
  if (!mesh) return;
  // Each renderer holds its own material, so tinting this block leaves its template and
  // every other block as they are.
  if (engine::MeshRenderer* renderer = mesh->GetComponent<engine::MeshRenderer>()) {
    renderer->material.texture = m_config.SpriteInGame;
    renderer->material.color = m_config.Color;
  }
}

void ParkingJamItem::FailMoving() {
  if (engine::Animator* animator = m_animator.get()) animator->SetTrigger("fail");
  // A second Shake started during the first would take a shifted position for its rest position.
  if (!m_shaking) StartRoutine(Shake());
}

engine::Routine ParkingJamItem::Shake() {
  engine::Object* mesh = m_mesh.get();
  if (!mesh) co_return;
  m_shaking = true;
  const engine::Vec3 rest = mesh->transform().localPosition();
  float elapsed = 0.0F;
  while (elapsed < kShakeTime) {
    co_await engine::NextFrame{};
    elapsed += world().time().deltaTime;
    // The block may have been released or its mesh destroyed while the routine waited for the
    // frame.
    if (m_isRemoved || !m_mesh) break;
    // Across the block (local x), fading out.
    const float amount = 0.08F * std::sin(elapsed * 60.0F) * (1.0F - elapsed / kShakeTime);
    // The swing is at most 0.08, and at most 0.04 halfway through, at 0.175 s.
    mesh->transform().SetLocalPosition(rest + engine::Vec3(amount, 0.0F, 0.0F));
  }
  // Puts back the exact start position, except on a removed block, which physics now moves.
  if (m_mesh && !m_isRemoved) m_mesh->transform().SetLocalPosition(rest);
  m_shaking = false;
}

void ParkingJamItem::Release(bool gravity, engine::Vec3 push) {
  // Set before the null check, so a block without a body or mesh still counts as removed.
  m_isRemoved = true;
  engine::Rigidbody* body = m_rigidbody.get();
  engine::Object* mesh = m_mesh.get();
  if (!body || !mesh) return;
  body->isKinematic = false;
  body->useGravity = gravity;
  body->AddForce(push, engine::ForceMode::Force);
}

void ParkingJamItem::ApplyRemove() {
  const engine::Object* mesh = m_mesh.get();
  const engine::Vec3 way = m_way ? *m_way : (mesh ? mesh->transform().forward() : engine::Vec3(0.0F));
  Release(false, way * 75.0F);
}

void ParkingJamItem::ForceRemove() {
  // Out of the board, towards the player (the block's local -y), as it drops.
  const engine::Object* mesh = m_mesh.get();
  Release(true, mesh ? -mesh->transform().up() * 100.0F : engine::Vec3(0.0F));
}

DEFUSE_COMPONENT_TYPE(ParkingJamItem)

}  // namespace game
