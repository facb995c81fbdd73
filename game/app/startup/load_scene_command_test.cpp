/*
 * Drives scene commands in a test world and checks when they complete, with what result, and what
 * is left behind when one is dropped. The tests write their scenes, take the factory from the
 * container, subscribe, execute and then tick frames by hand, so the moment of completion can be
 * pinned down.
 */
#include "game/app/startup/load_scene_command.h"

#include <gtest/gtest.h>

#include "game/app/startup/startup_test_world.h"

namespace game {
namespace {

using testing::StartupWorld;

TEST(LoadSceneCommandTest, CompletesOnlyWhenItsOwnSceneIsLoadedWhileOtherLoadsAreInFlight) {
  StartupWorld w;
  w.WritePlaceholderScene("First");
  w.WritePlaceholderScene("Second");
  auto& factory = w.container.Resolve<LoadSceneCommand::Factory>();
  // "First" is requested first and is therefore announced first; the command for "Second"
  // must not take that announcement for its own.
  auto first = factory.Create({"First", LoadingMode::Additive});
  auto second = factory.Create({"Second", LoadingMode::Additive});
  std::vector<std::string> seenAtCompletion;
  for (const auto& command : {first, second}) {
    // The handler runs after the loop, so it takes the name by copy; it also notes whether the
    // scene is really loaded at that moment.
    command->SubscribeCompleted([&w, &seenAtCompletion, name = command->settings().m_name](ICommand&, bool ok) {
      EXPECT_TRUE(ok);
      seenAtCompletion.push_back(name + (w.IsLoaded(name) ? ":loaded" : ":missing"));
    });
  }
  first->Execute();
  second->Execute();
  // Execute only requests the load; completion needs a frame to pass.
  EXPECT_TRUE(seenAtCompletion.empty());
  w.world->TickFrames(1);
  EXPECT_EQ(seenAtCompletion, (std::vector<std::string>{"First:loaded", "Second:loaded"}));
}

TEST(LoadSceneCommandTest, IgnoresAnEarlierAnnouncementOfAnotherScene) {
  StartupWorld w;
  w.WritePlaceholderScene("Game");
  w.WritePlaceholderScene("Workshop");
  auto& factory = w.container.Resolve<LoadSceneCommand::Factory>();
  auto workshop = factory.Create({"Workshop", LoadingMode::Additive});
  auto game = factory.Create({"Game", LoadingMode::Additive});
  int gameCompletions = 0;
  bool gameLoadedThen = false;
  game->SubscribeCompleted([&](ICommand&, bool ok) {
    ++gameCompletions;
    // Records the state at completion, since after three frames "Game" would be loaded even if the
    // command had ended too early on "Workshop".
    gameLoadedThen = ok && w.IsLoaded("Game");
  });
  workshop->Execute();  // announced before "Game"
  game->Execute();
  w.world->TickFrames(3);
  EXPECT_EQ(gameCompletions, 1);
  EXPECT_TRUE(gameLoadedThen);
}

TEST(LoadSceneCommandTest, ASceneThatCannotBeBuiltCompletesWithFalse) {
  StartupWorld w;
  testing::LogCapture log;
  // The component type does not exist, so the scene cannot be built and the failure check has to
  // end the command.
  w.WriteScene("Broken", R"({"objects": [{"components": [{"type": "NoSuchComponent"}]}]})");
  auto command = w.container.Resolve<LoadSceneCommand::Factory>().Create({"Broken", LoadingMode::Additive});
  std::vector<bool> results;
  command->SubscribeCompleted([&](ICommand&, bool ok) { results.push_back(ok); });
  command->Execute();
  w.world->TickFrames(4);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(log.Count("Scene \"Broken\" could not be loaded."), 1);
}

TEST(LoadSceneCommandTest, ADroppedCommandIsNeverCalledBack) {
  StartupWorld w;
  w.WritePlaceholderScene("Game");
  int completions = 0;
  {
    auto command = w.container.Resolve<LoadSceneCommand::Factory>().Create({"Game", LoadingMode::Additive});
    command->SubscribeCompleted([&](ICommand&, bool) { ++completions; });
    command->Execute();
  }
  w.world->TickFrames(2);
  // The load goes on without the command; the zero count below shows that the destructor removed
  // its listener.
  EXPECT_TRUE(w.IsLoaded("Game"));
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(w.world->sceneLoaded.Count(), 0U);
}

}  // namespace
}  // namespace game
