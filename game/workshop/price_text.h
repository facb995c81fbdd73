#pragma once

#include <string>

namespace game {

/// How a price panel writes a price: "MAX" at the end of a track (a negative price),
/// "FREE" for 0, whole numbers below 1000, then thousands and millions with at most one
/// decimal, cut rather than rounded so that a panel never shows less than the price
/// ("1.5K" for 1500 and for 1599, "12K", "2.3M").
[[nodiscard]] std::string PriceText(int price);

}  // namespace game
