#pragma once

#include <concepts>
#include <cstdint>
#include <string>

namespace game {

/// Number formats of the displays.
class StringUtils {
 public:
  /// Short balances: a million and more as "1.23M", a thousand and more as "1.50K" (two
  /// decimals, rounded), anything smaller as the plain integer. The quotients are computed in
  /// single precision, as the counters always have been, so values near a boundary round
  /// the way a float does.
  static std::string ToFormatedValue(int64_t value);
  template <std::integral I>
  static std::string ToFormatedValue(I value) {
    return ToFormatedValue(static_cast<int64_t>(value));
  }
  /// A fractional balance is truncated to an integer first (1999.9 shows as "2.00K" only
  /// through the rounding of the quotient, never through the fraction). A value beyond the
  /// 64-bit range shows as the nearest end of it, and an undefined one as "0".
  static std::string ToFormatedValue(double value);
  /// A countdown as "mm:ss" of its whole seconds; a negative or undefined time reads as
  /// nothing left, and the minutes wrap at an hour as the clock's two digits do.
  static std::string ToClockText(float leftSeconds);
};

}  // namespace game
