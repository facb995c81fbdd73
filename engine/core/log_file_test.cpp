/*
 * Checks the log's file copy against real files in a temporary folder. The tests open the copy,
 * log through the ordinary calls and read the file back while it is still open, so a message held
 * in a buffer would fail them. The open copy outlives a test body, so the fixture closes it before
 * removing the folder.
 */
#include "engine/core/log_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a check that some text is absent
// proves little without a check beside it that finds other text.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("defuse-log-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    log::CloseFile();
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Each run's messages are in the file at once (a killed process keeps its last line); the
// next run's file starts empty and the previous one is kept once beside it.
TEST_F(LogFileTest, KeepsThisRunAndThePreviousOne) {
  const fs::path file = dir / "defuse.log";
  ASSERT_EQ(log::OpenFile(file.string()), "");
  log::Info("first run {0}", 1);
  EXPECT_NE(Read(file).find("first run 1"), std::string::npos);

  log::CloseFile();
  log::Info("between runs");
  ASSERT_EQ(log::OpenFile(file.string()), "");
  log::Warning("second run");
  EXPECT_EQ(Read(file).find("first run"), std::string::npos);
  EXPECT_NE(Read(file).find("second run"), std::string::npos);
  EXPECT_NE(Read(dir / "defuse.1.log").find("first run 1"), std::string::npos);
  EXPECT_EQ(Read(dir / "defuse.1.log").find("between runs"), std::string::npos) << "closed: stderr only";

  ASSERT_EQ(log::OpenFile(file.string()), "");
  EXPECT_FALSE(fs::exists(dir / "defuse.2.log")) << "one previous run is kept, not every one";
}

TEST_F(LogFileTest, AFileThatCannotBeOpenedIsReported) {
  // An ordinary file stands where the path needs a folder, so opening fails whatever rights the
  // user has.
  std::ofstream(dir / "a-file") << "not a folder";
  EXPECT_NE(log::OpenFile((dir / "a-file" / "defuse.log").string()), "");
  log::Info("still logged to stderr");
}

}  // namespace
}  // namespace engine
