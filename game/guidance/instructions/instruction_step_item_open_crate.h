#pragma once

#include "engine/core/component.h"
#include "game/guidance/instructions/instruction_step_item.h"

namespace game {

/// The container of a crate card: it holds one variant per crate module (or per group of
/// consecutive grouped modules), the first of which is `baseItem`; the others are copies of
/// it made while the card is filled.
class InstructionStepItemOpenCrate : public engine::Component {
  DEFUSE_COMPONENT(InstructionStepItemOpenCrate)

 public:
  engine::Ref<InstructionStepItem> baseItem;

  template <typename T>
  static void DescribeFields(T& t) {
    t("baseItem", &InstructionStepItemOpenCrate::baseItem);
  }
};

}  // namespace game
