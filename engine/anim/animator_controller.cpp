/*
 * Linear lookup of a state by name: first match wins, null otherwise.
 */
#include "engine/anim/animator_controller.h"

namespace engine {

const AnimatorStateDesc* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace engine
