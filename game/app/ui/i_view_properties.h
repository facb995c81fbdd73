#pragma once

namespace game {

/// The data a view is opened with. Each kind of view reads the kind it expects and
/// ignores any other.
class IViewProperties {
 public:
  virtual ~IViewProperties() = default;
};

}  // namespace game
