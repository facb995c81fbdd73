/*
 * Turns a price into short panel text, scaling by integer division so that digits past the first
 * decimal are dropped.
 */
#include "game/workshop/price_text.h"

#include <fmt/format.h>

namespace game {

namespace {

std::string Scaled(int price, int unit, const char* suffix) {
  // Widened to 64 bits, since price * 10 overflows int above 214,748,364; 1599 gives 15 tenths,
  // hence "1.5K".
  const int tenths = static_cast<int>(static_cast<long long>(price) * 10 / unit);
  if (tenths % 10 == 0) return fmt::format("{0}{1}", tenths / 10, suffix);
  return fmt::format("{0}.{1}{2}", tenths / 10, tenths % 10, suffix);
}

}  // namespace

std::string PriceText(int price) {
  if (price < 0) return "MAX";
  if (price == 0) return "FREE";
  if (price < 1000) return std::to_string(price);
  if (price < 1000000) return Scaled(price, 1000, "K");
  return Scaled(price, 1000000, "M");
}

}  // namespace game
