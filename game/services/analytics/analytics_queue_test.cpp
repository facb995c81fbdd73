/*
 * Checks the queue's promises against real files in a temporary directory: what a new Open makes
 * of a damaged export, the order and marking of pending rows, and the refusal of a foreign
 * database file. A test that damages the export first lets the queue go out of scope, so the next
 * Open starts from what is on disk.
 */
#include "game/services/analytics/analytics_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/analytics/analytics_test_world.h"

namespace game {
namespace {

// Parses each line by itself, so a line left half written throws from parse and fails the test
// instead of being skipped.
std::vector<std::string> ExportedNames(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  return names;
}

TEST(AnalyticsQueueTest, ReopeningRebuildsExportLinesAKillCutShortOrNeverWrote) {
  engine::testing::TempDir directory{"defuse_analytics"};
  std::string path;
  {
    auto queue = AnalyticsQueue::Open(directory.string()).queue;
    ASSERT_TRUE(queue);
    for (const char* name : {"a", "b", "c"}) queue->Append("appmetrica", name, {{"x", 1}}, 10);
    path = queue->ExportPath("appmetrica");
  }
  // A kill in the middle of the third line leaves half of it; one before the second line
  // was written leaves only the first.
  const auto full = std::filesystem::file_size(path);
  // Cutting 7 bytes takes the end of the last line, newline included, and leaves the lines for "a"
  // and "b" whole.
  std::filesystem::resize_file(path, full - 7);
  // The returned queue is a temporary that closes at the end of the check, so the repair has to
  // happen during Open.
  ASSERT_TRUE(AnalyticsQueue::Open(directory.string()));
  EXPECT_EQ(ExportedNames(path), (std::vector<std::string>{"a", "b", "c"}));

  std::ifstream in(path);
  std::string first;
  std::getline(in, first);
  // The line is kept in memory and the reader closed before the same file is truncated and
  // rewritten.
  in.close();
  { std::ofstream(path, std::ios::trunc) << first << "\n"; }
  auto reopened = AnalyticsQueue::Open(directory.string()).queue;
  EXPECT_EQ(ExportedNames(path), (std::vector<std::string>{"a", "b", "c"}));
  // Appending after a repair shows that new lines land behind the rebuilt ones.
  reopened->Append("appmetrica", "d", {}, 11);
  EXPECT_EQ(ExportedNames(path), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(AnalyticsQueueTest, PendingRowsAreOldestFirstUntilMarkedUploaded) {
  engine::testing::TempDir directory{"defuse_analytics"};
  auto queue = AnalyticsQueue::Open(directory.string()).queue;
  std::vector<int64_t> ids;
  // Even i goes to appsflyer and odd i to firebase, so the oldest two rows belong to different
  // back-ends and the order has to hold across both.
  for (int i = 0; i < 5; ++i) ids.push_back(queue->Append(i % 2 ? "firebase" : "appsflyer", "e", {{"i", i}}, i));
  const auto firstTwo = queue->Pending(2);
  ASSERT_EQ(firstTwo.size(), 2u);
  EXPECT_EQ(firstTwo[0].id, ids[0]);
  EXPECT_EQ(firstTwo[1].id, ids[1]);
  ASSERT_TRUE(queue->MarkUploaded({ids[0], ids[1]}));
  EXPECT_EQ(queue->PendingCount(), 3);
  EXPECT_EQ(queue->Pending(10).front().id, ids[2]);
  EXPECT_EQ(queue->Pending(10).front().parameters["i"], 2);
}

TEST(AnalyticsQueueTest, AFileThatIsNotADatabaseIsRefused) {
  engine::testing::TempDir directory{"defuse_analytics"};
  { std::ofstream(directory.path() / AnalyticsQueue::kFileName) << "not a database at all"; }
  const auto opened = AnalyticsQueue::Open(directory.string());
  EXPECT_FALSE(opened);
  EXPECT_NE(opened.error.find(AnalyticsQueue::kFileName), std::string::npos) << opened.error;
}

}  // namespace
}  // namespace game
