#include "game/modules/base/object_visual_removal.h"

#include "engine/core/world.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ObjectVisualRemoval)

void ObjectVisualRemoval::Awake() {
  Remember();
}

void ObjectVisualRemoval::Remember() {
  m_remembered = true;
  engine::Transform& t = transform();
  originalPosition = t.position();
  m_localPosition = t.localPosition();
  m_localRotation = t.localRotation();
  m_OriginParentTransform = object().parent();
  m_hadParent = object().parent() != nullptr;
}

void ObjectVisualRemoval::RemoveFromPlay() {
  if (!m_remembered) Remember();
  m_removed = true;
  if (!object().activeInHierarchy()) {
    // Nothing is seen to fly (and nothing would move it): the part just stays off, where it
    // belongs.
    removing = false;
    object().SetActive(false);
    return;
  }
  // Kept where it is in the world: the flight starts from the part's place on the bomb.
  object().SetParent(nullptr, /*worldPositionStays=*/true);
  removing = true;
}

void ObjectVisualRemoval::Update() {
  if (!removing) return;
  if (m_hadParent && !m_OriginParentTransform) {
    // The bomb went while the part was in flight: the part goes too.
    removing = false;
    world().Destroy(&object());
    return;
  }
  engine::Transform& t = transform();
  const engine::Vec3 at = t.position();
  if (glm::length(at - originalPosition) > distanceFromOrigin || at.z < hudZ) {
    Land();
    return;
  }
  t.Translate(direction * speed * world().time().deltaTime, engine::Space::Self);
}

void ObjectVisualRemoval::Land() {
  removing = false;
  object().SetActive(false);
  if (engine::Object* parent = m_OriginParentTransform.get()) object().SetParent(parent, /*worldPositionStays=*/true);
}

void ObjectVisualRemoval::ResetRemoval() {
  removing = false;
  m_removed = false;
  engine::Transform& t = transform();
  if (engine::Object* parent = m_OriginParentTransform.get()) {
    object().SetParent(parent, /*worldPositionStays=*/false);
    // Where it sat on its parent, wherever the bomb has turned since.
    t.SetLocalPosition(m_localPosition);
    t.SetLocalRotation(m_localRotation);
  } else {
    t.SetPosition(originalPosition);
    t.SetLocalRotation(m_localRotation);
  }
  object().SetActive(true);
}

}  // namespace game
