#pragma once
// A place on the analytics object kept for developer tooling (debug views of the events in
// builds for the team). It does nothing yet; scenes may already name it.

#include "engine/core/component.h"

namespace game {

class DebToDevTool : public engine::Component {
  DEFUSE_COMPONENT(DebToDevTool)
 public:
  template <typename T>
  static void DescribeFields(T& /*t*/) {}
};

}  // namespace game
