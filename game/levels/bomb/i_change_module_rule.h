#pragma once

namespace game {

/// One condition of a module's rule variant. Rules are components on the same object as
/// the module's ChangeModuleObject; the variant applies only when every rule there agrees.
class IChangeModuleRule {
 public:
  virtual ~IChangeModuleRule() = default;
  [[nodiscard]] virtual bool CanChange() const = 0;
};

}  // namespace game
