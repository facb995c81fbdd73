/*
 * Runs both check macros through two small functions, one returning nothing and one a value, and
 * reads the captured log to see that a failed check writes one error and leaves the function.
 */
#include "engine/core/check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/log_capture.h"

namespace engine {
namespace {

int g_reached = 0;

void Grant(const int* coins) {
  DEFUSE_CHECK(coins, "no wallet to grant {0} coins to", 5);
  ++g_reached;
}

int Doubled(const int* value) {
  DEFUSE_CHECK_OR_RETURN(value != nullptr, -1, "nothing to double");
  return *value * 2;
}

TEST(Check, AFailedCheckLogsOneErrorWithItsPlaceAndReturns) {
  testing::LogCapture errors;
  // The counter is shared by the whole file, so it starts from zero here.
  g_reached = 0;
  const int coins = 3;
  Grant(&coins);
  EXPECT_EQ(g_reached, 1);
  EXPECT_TRUE(errors.lines.empty());

  Grant(nullptr);
  EXPECT_EQ(g_reached, 1) << "the rest of the function does not run";
  ASSERT_EQ(errors.lines.size(), 1U);
  const std::string& line = errors.lines[0];
  EXPECT_EQ(line.rfind("no wallet to grant 5 coins to", 0), 0U) << line;
  EXPECT_NE(line.find("`coins`"), std::string::npos) << line;
  // The expected text includes the position of the check inside Grant, so it must change whenever
  // that check moves within the file.
  EXPECT_NE(line.find(" engine/core/check_test.cpp:15]"), std::string::npos) << "the project path and line: " << line;
}

TEST(Check, TheValueFormReturnsTheGivenValue) {
  testing::LogCapture errors;
  const int two = 2;
  EXPECT_EQ(Doubled(&two), 4);
  EXPECT_EQ(Doubled(nullptr), -1);
  ASSERT_EQ(errors.lines.size(), 1U);
  EXPECT_NE(errors.lines[0].find("`value != nullptr`"), std::string::npos) << errors.lines[0];
}

}  // namespace
}  // namespace engine
