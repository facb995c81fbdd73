/*
 * Pins the balance formats at their thresholds, for fractions and for values outside the 64-bit
 * range.
 */
#include "game/app/ui/string_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace game {
namespace {

TEST(StringUtilsTest, FormatsBalancesShort) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The cases sit on both sides of each unit change. 1235 becomes 1.24K because the nearest float
  // to 1.235 lies slightly above it, and 999999 shows that the unit is chosen before rounding.
  const Case cases[] = {
      {0, "0"},         {999, "999"},         {1000, "1.00K"},    {1500, "1.50K"},    {1234, "1.23K"},
      {1235, "1.24K"},  {999999, "1000.00K"}, {1000000, "1.00M"}, {1234567, "1.23M"}, {2500000000LL, "2500.00M"},
      {-1500, "-1500"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringUtils::ToFormatedValue(c.value), c.text) << c.value;
}

TEST(StringUtilsTest, FractionsAreTruncatedBeforeFormatting) {
  EXPECT_EQ(StringUtils::ToFormatedValue(999.99), "999");
  EXPECT_EQ(StringUtils::ToFormatedValue(1500.7), "1.50K");
  EXPECT_EQ(StringUtils::ToFormatedValue(1500), "1.50K");
  // The conversion truncates toward zero, so the result is 0 with no minus sign.
  EXPECT_EQ(StringUtils::ToFormatedValue(-0.5), "0");
}

TEST(StringUtilsTest, BalancesBeyondTheIntegerRangeShowTheNearestEnd) {
  const std::string highest = StringUtils::ToFormatedValue(std::numeric_limits<int64_t>::max());
  // The clamp stops 1024 short of 2^63, but in single precision that value and the largest int64_t
  // are the same number, so the texts match.
  for (const double value : {1.0e19, 1.0e300, std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(StringUtils::ToFormatedValue(value), highest) << value;
  }
  EXPECT_EQ(highest.back(), 'M');
  // The lowest end is exact, and being negative it prints as the whole integer.
  EXPECT_EQ(StringUtils::ToFormatedValue(-1.0e300), std::to_string(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ(StringUtils::ToFormatedValue(std::nan("")), "0");
}

}  // namespace
}  // namespace game
