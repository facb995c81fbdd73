#pragma once

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A key that turns through a row of positions, one per tap (kind KeyButton). Only the
/// look of the current position is shown. It starts at position 0 and completes on reaching
/// the last one, so a key with n positions completes on tap n - 1; the taps before that
/// click like a switch, the last one like a button.
class KeyButtonScript : public ModuleClass {
  DEFUSE_COMPONENT(KeyButtonScript)

 public:
  /// One look per position. Three positions unless content lists its own.
  std::vector<engine::Ref<engine::Object>> states = std::vector<engine::Ref<engine::Object>>(3);
  /// Kept for content; the key plays no particles.
  engine::Ref<engine::ParticleSystem> pressParticles;
  int currentState = 0;
  /// Kept for content; the key's card shows only its picture.
  engine::Color imageColor = engine::Color::White();
  std::string colorName;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("states", &KeyButtonScript::states)("pressParticles", &KeyButtonScript::pressParticles)(
        "currentState", &KeyButtonScript::currentState)("imageColor", &KeyButtonScript::imageColor)(
        "colorName", &KeyButtonScript::colorName);
  }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  [[nodiscard]] ModuleLooks GetLooks() const override;

  /// A tap: turns the key one position on.
  void Use();
  /// Shows the look of `currentState` and hides the others.
  void ChangeState();
};

}  // namespace game
