/*
 * Turns pointer movement into a sideways slide of the key while the close-up is on. Update grabs
 * the key when a press hits its grip, moves it while the pointer is held and lets go after that.
 * The drag flag changes only in SetDrag, so the controller's input hold changes along with it.
 */
#include "game/modules/keys/moving_key_object.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/module_class.h"
#include "game/modules/keys/key_pointer.h"

namespace game {

DEFUSE_COMPONENT_TYPE(MovingKeyObject)

void MovingKeyObject::SetFocused(bool focused) {
  m_focused = focused;
  if (!focused && m_isDrag) SetDrag(false);
}

void MovingKeyObject::SetDrag(bool drag) {
  m_isDrag = drag;
  // The key's module knows its controller; without one, the current controller.
  const ModuleClass* module = GetComponentInParent<ModuleClass>(true);
  IModuleHost* h = module ? module->host() : IModuleHost::instance();
  if (h) h->SetHoldingModule(drag);
}

std::optional<engine::RaycastHit> MovingKeyObject::ReturnClickedObject(engine::Vec2 pointer) const {
  engine::World& w = world();
  engine::Camera* camera = engine::Camera::main(w);
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(w);
  if (!camera || !physics) return std::nullopt;
  return physics->Raycast(camera->ScreenPointToRay(pointer), engine::PhysicsWorld::kInfinity,
                          ModuleClass::kTapRaycastMask);
}

// Content may put m_from on either side of m_to, while std::clamp needs the lower bound first.
float MovingKeyObject::MinX() const {
  return std::min(m_from.x, m_to.x);
}
float MovingKeyObject::MaxX() const {
  return std::max(m_from.x, m_to.x);
}

void MovingKeyObject::SlideTo(float x) {
  if (engine::Object* slide = m_keyMovingRoot.get()) {
    slide->transform().SetLocalPosition({std::clamp(x, MinX(), MaxX()), 0.0F, 0.0F});
  }
}

void MovingKeyObject::Update() {
  if (!m_focused) return;
  engine::World& w = world();
  engine::Object* slide = m_keyMovingRoot.get();
  engine::Camera* camera = engine::Camera::main(w);
  if (!slide || !camera) return;
  const KeyPointer pointer = KeyPointer::Read(w.input());

  if (pointer.pressed && !m_isDrag) {
    const auto hit = ReturnClickedObject(pointer.position);
    if (hit && hit->object == m_keyView.get() && m_keyView) {
      m_screenPosition = camera->WorldToScreenPoint(slide->transform().position());
      const engine::Vec3 under = camera->ScreenToWorldPoint({pointer.position, m_screenPosition.z});
      // Keeps the key from jumping to the pointer: grabbed at x 1.1 with the slide root at 1.0,
      // the offset is -0.1, so a pointer at 1.4 asks for 1.3.
      m_offset = slide->transform().position() - under;
      SetDrag(true);
    }
  }
  // Testing held as well ends the drag even if the frame of the release was missed.
  if (m_isDrag && (pointer.released || !pointer.held)) {
    SetDrag(false);
    return;
  }
  if (!m_isDrag) return;
  const engine::Vec3 target = camera->ScreenToWorldPoint({pointer.position, m_screenPosition.z}) + m_offset;
  SlideTo(transform().InverseTransformPoint(target).x);
}

}  // namespace game
