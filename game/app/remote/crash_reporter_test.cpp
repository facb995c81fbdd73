/*
 * Checks against a real temporary directory that reports land as separate, parseable lines in the
 * expected file and that its missing parent directory is created.
 */
#include "game/app/remote/crash_reporter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>

#include "engine/testing/temp_dir.h"

namespace game {
namespace {

TEST(CrashReporterTest, EachReportIsOneJsonLineAppendedToTheDataDirectoryFile) {
  const engine::testing::TempDir temp{"defuse-crash"};
  const auto dir = temp / "nested";
  CrashReporter reporter(dir.string());
  ASSERT_TRUE(reporter.ReportNonFatal("first \"quoted\"\nline", "remote_config"));
  // A second reporter on the same directory must append to the first one's file, not truncate it.
  ASSERT_TRUE(CrashReporter(dir.string()).ReportNonFatal("second", "other"));

  EXPECT_EQ(reporter.path(), (dir / "crash_reports.jsonl").string());
  std::ifstream in(reporter.path());
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2U) << "a message with a newline still takes one line";
  EXPECT_EQ(lines[0]["message"], "first \"quoted\"\nline");
  EXPECT_EQ(lines[0]["context"], "remote_config");
  EXPECT_EQ(lines[1]["message"], "second");
  // The fraction is optional in the pattern, so the test holds whether or not the formatter prints
  // milliseconds.
  EXPECT_TRUE(
      std::regex_match(lines[0]["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z)")));
}

}  // namespace
}  // namespace game
