// Level lists that name bombs the game does not have, played through the automation driver:
// a remote list naming one is refused and the built-in list plays on; a built-in list naming
// one still gives the level bombs to play. While a level runs the game scene is the active
// scene.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class LevelConfigScenario : public scenarios::BombPlayer {
 protected:
  /// Plays a copy of the shipped content.
  void CopyContent() {
    contentDirectory = temp / "content";
    std::filesystem::copy(DEFUSE_CONTENT_DIR, contentDirectory, std::filesystem::copy_options::recursive);
  }
  [[nodiscard]] std::string Read(const std::filesystem::path& file) const {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::filesystem::path& file, const std::string& text) const { std::ofstream(file) << text; }

  /// Starts the game and lets the loading run in short steps: the remote file is read in the
  /// background, and the waiter's seconds must not pass before it can have been read.
  void LaunchReadingTheRemoteFile() {
    app = GameSession::Launch(7);
    for (int step = 0; step < 80; ++step) {
      Send({{"cmd", "tick"}, {"seconds", 0.1}});
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(State().contains("level")) << "the game scene runs a level";
  }

  /// Level 1, of `bombs` bombs, is played to its end: the game moves on to level 2.
  void ExpectTheFirstLevelPlays(int bombs) {
    const Json level = Level();
    EXPECT_EQ(level["levelIndex"], 0);
    EXPECT_EQ(level["bombs"], bombs);
    EXPECT_FALSE(level["cards"].empty()) << "the bomb has modules to solve";
    EXPECT_EQ(State()["activeScene"], "Bomb3D_Casual");
    EXPECT_EQ(PlayLevel(), 1) << "the level ends";
    EXPECT_EQ(Progress(), 1);
  }
};

TEST_F(LevelConfigScenario, ARemoteLevelListNamingAMissingBombIsRefused) {
  CopyContent();
  const std::filesystem::path remote = temp / "remote.json";
  Write(remote, R"({"config_levels": "[{\"level_number\":1,\"sub_levels\":[99]}]"})");
  const std::filesystem::path settings = contentDirectory / "config" / "remote_config.json";
  Write(settings, std::regex_replace(Read(settings), std::regex(R"("file": "")"),
                                     "\"file\": \"" + remote.generic_string() + "\""));
  LaunchReadingTheRemoteFile();
  ExpectTheFirstLevelPlays(1);  // the shipped level 1 and its one bomb
}

TEST_F(LevelConfigScenario, ABuiltInLevelOfMissingBombsIsPlayedWithBombsDrawnForIt) {
  CopyContent();
  const std::filesystem::path levels = contentDirectory / "config" / "levels_config.json";
  const std::string text = Read(levels);
  const std::string changed = std::regex_replace(text, std::regex(R"(\{"level_number": 1, "sub_levels": \[1\]\})"),
                                                 R"({"level_number": 1, "sub_levels": [99]})");
  ASSERT_NE(changed, text) << "level 1 of the shipped list";
  Write(levels, changed);
  Launch();
  ExpectTheFirstLevelPlays(3);  // as many bombs as a level drawn past the list
}

}  // namespace
