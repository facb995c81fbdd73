/*
 * Drives the play-time counter with fixed 0.25-second frames and compares the profile in memory,
 * the stored document and the number of saves. The fixture wires the services by hand over an
 * in-memory store, while the last test gets them from a container. Frame counts decide the
 * expected values, since a save falls due after one second of game time.
 */
#include "game/app/profile/game_timer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/load_user_command.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"

namespace game {
namespace {

// Declaration order matters: the storage refers to the prefs and the factory to the storage and
// the user, and the world with its timers is destroyed before all of them.
class GameTimerTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  PlayerPrefsStorage storage{*prefs};
  User user;
  SaveUserCommand::Factory saveFactory{storage, user};
  engine::World world;
  int saves = 0;

  GameTimer* MakeTimer() {
    auto save = saveFactory.Create();
    save->SubscribeCompleted([this](ICommand&, bool ok) { saves += ok ? 1 : 0; });
    engine::Object* object = world.CreateObject("timer");
    auto* timer = object->AddComponent<GameTimer>();
    timer->Initialize(user, save);
    return timer;
  }
  float StoredPlayTime() const { return StoredJson::parse(prefs->GetString(kUserKey))["PlayTime"].get<float>(); }
};

TEST_F(GameTimerTest, EverySecondOfGameTimeIsAddedAndSaved) {
  MakeTimer();
  // Three frames make 0.75 s, short of the period; the fourth reaches 1.0 s.
  world.TickFrames(3, 0.25F);
  EXPECT_EQ(saves, 0);
  world.TickFrames(1, 0.25F);
  EXPECT_EQ(saves, 1);
  EXPECT_FLOAT_EQ(user.GetUserModel().PlayTime, 1.0F);
  EXPECT_FLOAT_EQ(StoredPlayTime(), 1.0F);
  world.TickFrames(8, 0.25F);
  EXPECT_EQ(saves, 3);
  EXPECT_FLOAT_EQ(StoredPlayTime(), 3.0F);
}

TEST_F(GameTimerTest, ScaledTimeIsCountedAndInactiveTimeIsNot) {
  GameTimer* timer = MakeTimer();
  world.SetTimeScale(0.5F);
  world.TickFrames(8, 0.25F);  // 2 s of real time, 1 s of game time
  EXPECT_EQ(saves, 1);
  EXPECT_FLOAT_EQ(user.GetUserModel().PlayTime, 1.0F);
  world.SetTimeScale(1.0F);
  timer->object().SetActive(false);
  // These 5 s pass while the timer is inactive; counting them would make the final play time 7
  // instead of 2.
  world.TickFrames(20, 0.25F);
  timer->object().SetActive(true);
  world.TickFrames(4, 0.25F);
  EXPECT_EQ(saves, 2);
  EXPECT_FLOAT_EQ(user.GetUserModel().PlayTime, 2.0F);
}

TEST(ProfileInstallerTest, ServicesAndTheTimerComeFromTheContainer) {
  auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  engine::Container container;
  container.BindSingle<engine::PlayerPrefs>(*prefs);
  ProfileInstaller installer;
  container.Install(installer);

  bool loaded = false;
  auto load = container.Resolve<LoadUserCommand::Factory>().Create();
  load->SubscribeCompleted([&](ICommand&, bool ok) { loaded = ok; });
  load->Execute();
  ASSERT_TRUE(loaded);
  User& user = container.Resolve<User>();
  EXPECT_NE(user.GetItem("Coins"), nullptr);

  engine::World world;
  world.SetContainer(&container);
  // Initialize is not called here: the world's container supplies the user and the save command.
  world.CreateObject("timer")->AddComponent<GameTimer>();
  world.TickFrames(4, 0.25F);
  EXPECT_FLOAT_EQ(user.GetUserModel().PlayTime, 1.0F);
  EXPECT_FLOAT_EQ(StoredJson::parse(prefs->GetString(kUserKey))["PlayTime"].get<float>(), 1.0F);
}

}  // namespace
}  // namespace game
