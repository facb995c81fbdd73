#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/text_mesh.h"

namespace game {

/// One number label on a lock drum: the text it is printed with and the number it shows.
class LockNumber : public engine::Component {
  DEFUSE_COMPONENT(LockNumber)

 public:
  engine::Ref<engine::TextMesh> _numberText;
  int _number = 0;

  template <typename T>
  static void DescribeFields(T& t) {
    t("_numberText", &LockNumber::_numberText)("_number", &LockNumber::_number);
  }

  [[nodiscard]] int Number() const { return _number; }
  /// Stores `number` and prints it in decimal.
  void SetNumber(int number);
  void SetColor(engine::Color color);
};

}  // namespace game
