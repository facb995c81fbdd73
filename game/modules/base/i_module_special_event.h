#pragma once

namespace game {

/// A crate's event that a module with `specialEventModule` set triggers instead of reporting
/// its completion. The crate's helper component implements it; the module finds it among the
/// components of its `specialEventObject`.
class IModuleSpecialEvent {
 public:
  virtual ~IModuleSpecialEvent() = default;
  virtual void ActivateSpecialEvent() = 0;
};

}  // namespace game
