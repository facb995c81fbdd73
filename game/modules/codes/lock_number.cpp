/*
 * Keeps a label's number and its text in step; without a text mesh the number is still stored and
 * a colour is ignored.
 */
#include "game/modules/codes/lock_number.h"

#include <string>

namespace game {

DEFUSE_COMPONENT_TYPE(LockNumber)

void LockNumber::SetNumber(int number) {
  _number = number;
  if (engine::TextMesh* text = _numberText.get()) text->text = std::to_string(number);
}

void LockNumber::SetColor(engine::Color color) {
  if (engine::TextMesh* text = _numberText.get()) text->color = color;
}

}  // namespace game
