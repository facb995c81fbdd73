/*
 * Runs the start-up command in a test world holding three small scenes and checks the order of the
 * loads and the result. Scene announcements are noted together with whether the profile already
 * had "Coins", so one list of strings proves both orders. Run resolves the factory, executes a new
 * command, ticks the given number of frames and returns the results gathered so far.
 */
#include "game/app/startup/init_app_command.h"

#include <gtest/gtest.h>

#include "game/app/profile/i_item.h"
#include "game/app/startup/startup_test_world.h"

namespace game {
namespace {

using testing::StartupWorld;

class InitAppCommandTest : public ::testing::Test {
 protected:
  InitAppCommandTest() {
    for (const char* name : {"Game", "Workshop", "Album"}) w.WritePlaceholderScene(name);
    // Record, at each scene announcement, which scene it was and whether the profile was
    // already filled then.
    w.world->sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode) {
      events.push_back(scene.name() + (w.user().GetItem("Coins") ? "+profile" : "-profile"));
    });
  }

  const std::vector<bool>& Run(std::vector<SceneLoadingSettings> scenes, int frames = 10) {
    command = w.container.Resolve<InitAppCommand::Factory>().Create(std::move(scenes));
    command->SubscribeCompleted([this](ICommand&, bool ok) { results.push_back(ok); });
    command->Execute();
    w.world->TickFrames(frames);
    return results;
  }

  StartupWorld w;
  std::vector<std::string> events;
  std::vector<bool> results;
  std::shared_ptr<InitAppCommand> command;  // its creator keeps it until it completes
};

TEST_F(InitAppCommandTest, LoadsTheProfileFirstAndThenTheScenesOneAfterAnotherInListOrder) {
  Run({{"Workshop", LoadingMode::Additive}, {"Game", LoadingMode::Additive}, {"Album", LoadingMode::Additive}}, 2);
  // One scene per frame: each load is only requested once the previous one was announced.
  EXPECT_EQ(events, (std::vector<std::string>{"Workshop+profile", "Game+profile"}));
  // Two frames announced two of the three scenes, so the command is still open; the next ticks
  // bring "Album" and a single true.
  EXPECT_TRUE(results.empty());
  w.world->TickFrames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"Workshop+profile", "Game+profile", "Album+profile"}));
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(InitAppCommandTest, AnEmptySceneListCompletesOnceTheProfileIsLoaded) {
  // Zero frames are ticked, so both the profile load and the completion happen inside Execute.
  EXPECT_EQ(Run({}, 0), std::vector<bool>{true});
  EXPECT_NE(w.user().GetItem("Coins"), nullptr);
}

TEST_F(InitAppCommandTest, AnUnreadableProfileStopsBeforeAnySceneAndKeepsTheStoredText) {
  testing::LogCapture log;
  const std::string corrupt = "{\"Items\": [oops";
  // This JSON breaks off inside an array, so it cannot be parsed as a profile.
  ASSERT_TRUE(w.prefs->SetString("User", corrupt));
  EXPECT_EQ(Run({{"Game", LoadingMode::Additive}}), std::vector<bool>{false});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(w.prefs->GetString("User"), corrupt);
  EXPECT_EQ(log.Count("Error on execute command LoadUserCommand. Sequence command failed."), 1);
}

}  // namespace
}  // namespace game
