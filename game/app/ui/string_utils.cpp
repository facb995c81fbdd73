#include "game/app/ui/string_utils.h"

#include <fmt/core.h>

namespace game {

std::string StringUtils::ToFormatedValue(int64_t value) {
  const auto single = static_cast<float>(value);
  const float millions = single / 1000000.0F;
  if (millions >= 1.0F) return fmt::format("{:.2f}M", millions);
  const float thousands = single / 1000.0F;
  if (thousands >= 1.0F) return fmt::format("{:.2f}K", thousands);
  return std::to_string(value);
}

}  // namespace game
