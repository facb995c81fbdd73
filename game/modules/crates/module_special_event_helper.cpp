#include "game/modules/crates/module_special_event_helper.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/modules/base/module_class.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ModuleSpecialEventHelper)

void ModuleSpecialEventHelper::Awake() {
  m_Animator = GetComponent<engine::Animator>();
  // The lid keeps its place while the crate is out of sight.
  if (m_Animator) m_Animator->keepStateOnDisable = true;
  // A module that opens this crate never reports: among the bomb's modules it could be asked
  // for and never solved. The bomb still plays; the content is named.
  if (const BombInfo* bomb = GetComponentInParent<BombInfo>(true)) {
    for (const auto& ref : bomb->modules) {
      const engine::Object* holder = ref.get();
      const ModuleClass* module = holder ? holder->GetComponent<ModuleClass>() : nullptr;
      if (module && module->specialEventModule && module->specialEventObject.get() == &object()) {
        engine::log::Error("bomb '{}': module '{}' opens crate '{}' instead of reporting, yet it is one of the "
                           "bomb's modules: asked for, it can never be solved",
                           bomb->object().name, holder->name, m_specialEventName);
      }
    }
  }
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
