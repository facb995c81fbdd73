// The profile saved by the play-time counter survives the process being killed at any
// moment: a child process plays (a world ticked as fast as it goes, saving once per game
// second) and is killed with SIGKILL at a random point; the parent then reads the stored
// profile, which must load and be at most one save behind what the child reported done.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/world.h"
#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/create_new_user_command.h"
#include "game/app/profile/game_timer.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"

namespace game {
namespace {

// Runs in the child: never returns.
[[noreturn]] void PlayAndReport(const std::string& directory, int reportFd) {
  auto opened = engine::PlayerPrefs::Open(directory);
  if (!opened) _exit(2);
  PlayerPrefsStorage storage(*opened.prefs);
  User user;
  CreateNewUserCommand::Factory create(storage, user);
  create.Create()->Execute();
  // A profile of some size, so that each save takes a while to write.
  for (int i = 0; i < 100; ++i) user.AddItem(std::make_shared<CharacterItem>("character_" + std::to_string(i), i));

  engine::World world;
  auto save = SaveUserCommand::Factory(storage, user).Create();
  save->SubscribeCompleted([&](ICommand&, bool ok) {
    if (!ok) _exit(3);
    const int saved = static_cast<int>(user.GetUserModel().PlayTime);
    if (write(reportFd, &saved, sizeof saved) != static_cast<ssize_t>(sizeof saved)) _exit(4);
  });
  world.CreateObject("timer")->AddComponent<GameTimer>()->Initialize(user, save);
  while (true) world.TickFrames(4, 0.25F);  // exactly one game second per round
}

// The last whole report in the pipe, or -1.
int DrainLastReport(int fd) {
  int last = -1;
  int value = 0;
  while (read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
  return last;
}

TEST(GameTimerCrashTest, AKilledSessionLeavesALoadableProfileAtMostOneSaveBehind) {
  const engine::testing::TempDir root{"defuse_profile_kill"};
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 15000);
  constexpr int kTrials = 24;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string directory = (root / std::to_string(trial)).string();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      PlayAndReport(directory, fds[1]);
    }
    close(fds[1]);
    int first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "the child saved once";
    // The kill lands at a random point of the save loop: the delay is the subject here.
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << WEXITSTATUS(status);
    const int lastReported = std::max(first, DrainLastReport(fds[0]));
    close(fds[0]);

    auto opened = engine::PlayerPrefs::Open(directory);
    ASSERT_TRUE(opened) << opened.error;
    PlayerPrefsStorage storage(*opened.prefs);
    User loaded;
    bool ok = false;
    auto sub = storage.Load(loaded, kUserKey).Subscribe([&](const bool& r) { ok = r; });
    ASSERT_TRUE(ok);
    const float playTime = loaded.GetUserModel().PlayTime;
    EXPECT_GE(playTime, static_cast<float>(lastReported)) << "a reported save was lost";
    EXPECT_LE(playTime, static_cast<float>(lastReported + 1));
    EXPECT_EQ(loaded.GetUserModel().Items.size(), 102U);
  }
}

}  // namespace
}  // namespace game
