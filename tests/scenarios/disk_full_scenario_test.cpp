// A disk that fills up in the middle of play, made with the process's file size limit
// (`ulimit -f`): the game goes on, tells the player once that progress cannot be saved,
// credits nothing it could not store, and saves again as soon as there is room.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class DiskFullScenario : public scenarios::BombPlayer {
 protected:
  static void LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  double StoredCoins() {
    const Json user = Json::parse(Send({{"cmd", "prefs"}, {"key", "User"}})["value"].get<std::string>());
    for (const Json& item : user["Items"]) {
      if (item.value("Id", "") == "Coins") return item["Value"].get<double>();
    }
    return -1;
  }

  std::string Notification() {
    const Json found = Send({{"cmd", "find"}, {"name", "NotificationPanel"}});
    if (found["objects"].empty() || !found["objects"][0]["active"].get<bool>()) return {};
    return Send({{"cmd", "text"}, {"object", found["objects"][0]["path"].get<std::string>() + "/Message"}})["text"];
  }

  // The part of the play under the limit, run in a child process so that the limit (and
  // the signal it raises) stays there. Returns the balance the player ends with.
  void PlayWithAFullDisk(const std::string& balanceFile) {
    Launch();
    ASSERT_TRUE(DefuseLevel());
    CollectReward(Reward::Decline);
    const double before = Coins();
    ASSERT_GT(before, 0.0);
    ASSERT_EQ(StoredCoins(), before);

    LimitFileSize(1);  // from here every write to a file fails as on a full disk
    ASSERT_TRUE(DefuseLevel());
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_object(); }, 6.0));
    EXPECT_NE(Notification().find("progress cannot be saved: disk full"), std::string::npos) << Notification();
    CollectReward(Reward::Decline);
    EXPECT_EQ(Coins(), StoredCoins()) << "no credit that was not stored";
    EXPECT_EQ(Progress(), 1) << "the level won on the full disk is not stored";

    LimitFileSize(RLIM_INFINITY);  // room again: the next saves store what is played
    ASSERT_TRUE(DefuseLevel());
    CollectReward(Reward::Decline);
    Send({{"cmd", "tick"}, {"seconds", 1.5}});
    EXPECT_GT(Coins(), before);
    EXPECT_EQ(StoredCoins(), Coins());
    EXPECT_GE(Progress(), 2);
    std::ofstream(balanceFile) << Coins();
    app.reset();
  }
};

TEST_F(DiskFullScenario, AFullDiskIsToldOnceAndPlayIsSavedAgainWhenThereIsRoom) {
  const std::string balanceFile = (temp / "balance").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlayWithAFullDisk(balanceFile);
    std::fflush(stdout);
    _exit(HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the game was ended by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the play under the limit failed (see above)";

  double balance = -1;
  std::ifstream(balanceFile) >> balance;
  Launch();
  EXPECT_EQ(Coins(), balance) << "the next launch has every coin the player saw";
}

}  // namespace
