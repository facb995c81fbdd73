#include "game/modules/mechanical/object_visual_removal.h"

#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ObjectVisualRemoval)

void ObjectVisualRemoval::Awake() {
  m_originParent = object().parent();
  m_originalPosition = transform().position();
  m_restLocalPosition = transform().localPosition();
  m_restLocalRotation = transform().localRotation();
}

void ObjectVisualRemoval::RemoveFromPlay() {
  // Where it is when pulled is where the flight starts (the bomb may have turned since).
  m_flightStart = transform().position();
  object().SetParent(nullptr, true);
  m_removing = true;
}

void ObjectVisualRemoval::ResetRemoval() {
  m_removing = false;
  object().SetParent(m_originParent.get(), false);
  transform().SetLocalPosition(m_restLocalPosition);
  transform().SetLocalRotation(m_restLocalRotation);
  object().SetActive(true);
}

void ObjectVisualRemoval::Update() {
  if (!m_removing) return;
  engine::Object* parent = m_originParent.get();
  if (!parent) {
    // The bomb went while the part was in flight: the part goes too.
    m_removing = false;
    world().Destroy(&object());
    return;
  }
  const engine::Vec3 at = transform().position();
  if (glm::distance(at, m_flightStart) > distanceFromOrigin || at.z < hudZ) {
    m_removing = false;
    object().SetActive(false);
    // Hidden under its old parent again, so that it goes with the bomb.
    object().SetParent(parent, true);
    return;
  }
  transform().Translate(direction * speed * world().time().deltaTime, engine::Space::Self);
}

}  // namespace game
