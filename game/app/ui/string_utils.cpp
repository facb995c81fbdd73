/*
 * Turns balances and countdown times into short display texts. The floating-point overloads first
 * bring their input into a range that an integer can hold.
 */
#include "game/app/ui/string_utils.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace game {

std::string StringUtils::ToFormatedValue(int64_t value) {
  const auto single = static_cast<float>(value);
  const float millions = single / 1000000.0F;
  // Negative values fail both threshold tests and print in full, so -1500 stays "-1500". 999999
  // gives 0.999999 here and falls through to "1000.00K".
  if (millions >= 1.0F) return fmt::format("{:.2f}M", millions);
  const float thousands = single / 1000.0F;
  if (thousands >= 1.0F) return fmt::format("{:.2f}K", thousands);
  return std::to_string(value);
}

std::string StringUtils::ToFormatedValue(double value) {
  // The largest doubles on either side that convert to 64 bits without overflow.
  constexpr double kLowest = -9223372036854775808.0;
  constexpr double kHighest = 9223372036854774784.0;
  // NaN is handled before the clamp, which would let it through to an undefined integer
  // conversion.
  if (std::isnan(value)) return ToFormatedValue(int64_t{0});
  return ToFormatedValue(static_cast<int64_t>(std::clamp(value, kLowest, kHighest)));
}

std::string StringUtils::ToClockText(float leftSeconds) {
  double seconds = std::isnan(leftSeconds) ? 0.0 : std::floor(static_cast<double>(leftSeconds));
  // The upper limit lets even infinity convert to an integer. For example, 3725.9 becomes 3725,
  // which is 62 minutes and 5 seconds and reads "02:05".
  seconds = std::clamp(seconds, 0.0, 1.0e12);
  const auto whole = static_cast<long long>(seconds);
  return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

}  // namespace game
