// The application's own start and stop: where it finds its content, and how it ends when
// the system asks it to.
#include "engine/runtime/application.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/runtime/content_location.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The executable folder handed to Find is root/bin, so "../share/defuse/content" has to come out
// as root/share/defuse/content. Only the folders created here exist, which lets the other
// candidates count as misses.
TEST(ContentLocation, TakesTheFirstFolderThatExistsAndListsEveryFolderTried) {
  const testing::TempDir root{"defuse-content-location"};
  fs::create_directories(root / "bin");
  fs::create_directories(root / "share/defuse/content");
  fs::create_directories(root / "src/content");
  const std::string bin = (root / "bin").string();
  struct Case {
    const char* name;
    std::string given;
    std::vector<std::string> candidates;
    std::string found;  // relative to root; "" for none
    size_t tried;
  };
  // The last column shows where the search stops: a hit on the first candidate counts 1, a hit on
  // the second counts 2. A given folder is the sole try whether or not it exists, so the
  // candidates beside it must not be used as a fallback.
  const Case cases[] = {
      {"installed first", "", {"../share/defuse/content", "../src/content"}, "share/defuse/content", 1},
      {"then the source tree", "", {"../missing", "../src/content"}, "src/content", 2},
      {"none", "", {"../missing", "../gone"}, "", 2},
      {"given and there", (root / "src/content").string(), {"../share/defuse/content"}, "src/content", 1},
      {"given and missing: no other is tried", "/nonexistent", {"../share/defuse/content"}, "", 1},
  };
  for (const Case& c : cases) {
    const ContentLocation::Result r = ContentLocation::Find(c.given, c.candidates, bin);
    // Paths are compared as text, so the expected one is normalised; a result that still held
    // "bin/.." would not match.
    EXPECT_EQ(r.directory, c.found.empty() ? "" : (root / c.found).lexically_normal().string()) << c.name;
    EXPECT_EQ(r.tried.size(), c.tried) << c.name;
  }
  const ContentLocation::Result none = ContentLocation::Find("", {"../missing", "../gone"}, bin);
  EXPECT_EQ(ContentLocation::Describe(none),
            "Content folder not found; tried: " + (root / "missing").string() + ", " + (root / "gone").string());
}

// The log capture has to exist before Init, which writes the reason. The count of exactly 1 also
// rules out the same reason being logged twice.
TEST(Application, AMissingContentFolderStopsTheStartWithTheFolderTried) {
  const testing::TempDir data{"defuse-app-data"};
  ApplicationOptions o;
  o.headless = true;
  o.dataDirectory = data.string();
  o.contentDirectory = "/nonexistent";
  testing::LogCapture log;
  Application app(o);
  EXPECT_FALSE(app.Init());
  EXPECT_EQ(log.Count("Content folder not found; tried: /nonexistent"), 1);
}

class ApplicationStop : public ::testing::TestWithParam<int> {};

// Runs once for each signal in the suite below. An exit code of 0 shows that the signal ended the
// loop in an orderly way instead of killing the process.
TEST_P(ApplicationStop, ASignalEndsTheHeadlessRunAfterAPause) {
  const testing::TempDir data{"defuse-app-data"};
  const testing::TempDir content{"defuse-app-content"};
  ApplicationOptions o;
  o.headless = true;
  o.dataDirectory = data.string();
  o.contentDirectory = content.string();
  Application app(o);
  ASSERT_TRUE(app.Init());
  int pauses = 0;
  // Only a change to paused adds to the count, so a resume would go unnoticed while a second pause
  // would fail the test.
  app.world().onApplicationPause.Add([&pauses](bool paused) { pauses += paused ? 1 : 0; });
  const int signal = GetParam();
  // The raise is posted so that it happens while Run is at work. Raised directly here, the signal
  // could meet its default action, which ends the whole test process.
  app.world().Post([signal] { std::raise(signal); });
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(pauses, 1) << "the game keeps what it keeps at a pause before it ends";
}

INSTANTIATE_TEST_SUITE_P(Signals, ApplicationStop, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The names replace the bare parameter index in the test's name; gtest
                           // accepts only letters, digits and underscores there.
                           return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

}  // namespace
}  // namespace engine
