#include "game/modules/crates/module_special_event_helper.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ModuleSpecialEventHelper)

void ModuleSpecialEventHelper::Awake() {
  m_Animator = GetComponent<engine::Animator>();
  // The lid keeps its place while the crate is out of sight.
  if (m_Animator) m_Animator->keepStateOnDisable = true;
}

void ModuleSpecialEventHelper::ActivateSpecialEvent() {
  if (eventType == EventType::OpenCrate) OpenCrate();
}

void ModuleSpecialEventHelper::OpenCrate() {
  if (m_opened) return;
  m_opened = true;
  engine::log::Info("[ModuleSpecialEventHelper] crate '{}' opens", m_specialEventName);
  if (m_Animator) {
    m_Animator->SetTrigger(kOpenTrigger);
  } else {
    engine::log::Warning("[ModuleSpecialEventHelper] crate '{}' has no Animator to open it", m_specialEventName);
  }
}

}  // namespace game
