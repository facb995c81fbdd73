#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

/// Marks a module that has a rule variant: while the bomb is assembled (BombInfo), a module
/// whose ChangeModuleObject allows the change is swapped for a copy of `m_changeObject`.
/// The conditions are IChangeModuleRule components on the same object; with none the
/// change always applies.
class ChangeModuleObject : public engine::Component {
  DEFUSE_COMPONENT(ChangeModuleObject)

 public:
  /// Template of the replacement module.
  engine::Ref<engine::Object> m_changeObject;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_changeObject", &ChangeModuleObject::m_changeObject);
  }

  [[nodiscard]] engine::Object* ChangeObject() const { return m_changeObject.get(); }
  /// True when every rule on this object allows the change (no rules: true).
  [[nodiscard]] bool CanChange() const;
};

}  // namespace game
