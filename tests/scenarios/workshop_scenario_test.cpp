// The workshop played through the automation driver: a level won from the stored progress
// of three levels opens the map; the tutorial's hints lead into the room (its workshop
// button), to the first upgrade (the level's coins buy the room's next level) and to the
// cash machine's free tutorial collection; the workers' upgrade brings a walking character;
// a tap on the bare room starts a boost. After a restart the
// upgrade and the coins are stored; two hours later the cash machine offers what the
// income formula gives, the plain choice credits it (stored), the next round pays
// IncomeMultiplier times it for a watched video (a refused one pays nothing), and turning
// the clock back a day and ahead a year neither takes nor pays twice.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/scenarios/bomb_player.h"

namespace {

using engine::Json;

class WorkshopScenario : public scenarios::BombPlayer {
 protected:
  Json Workshop() { return State()["workshop"]; }
  Json Room() { return Workshop()["room"]; }

  /// Opens the room from the map by its workshop button and waits for the camera's glide.
  void EnterFromTheMap() {
    ASSERT_TRUE(TickUntil([](const Json& s) { return s["workshop"]["entryButton"].is_string(); }, 6.0))
        << "the map offers the workshop: " << State()["workshop"].dump();
    EXPECT_EQ(Workshop()["entryText"], "WORKSHOP");
    Send({{"cmd", "tap"}, {"object", Workshop()["entryButton"]}});
    Send({{"cmd", "tick"}, {"seconds", 1.0}});
    ASSERT_TRUE(Workshop()["shown"].get<bool>());
    ASSERT_TRUE(Room().is_object());
    EXPECT_FALSE(Room()["gliding"].get<bool>()) << "the camera has reached its shot";
  }

  static void LimitFileSize(rlim_t bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }

  /// A profile of 1000 coins, stored before the game is launched again.
  void LaunchRich() {
    Launch();
    Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 3}});
    Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 1}});
    Send({{"cmd", "prefs"},
          {"key", "User"},
          {"value", R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins",)"
                    R"( "Value": 1000}]})"}});
    app.reset();
    Launch();
  }

  // The part of the play under the limit, in a child process so that the limit stays there.
  void UpgradeOnAFullDisk() {
    LaunchRich();
    ASSERT_EQ(Coins(), 1000.0);
    ASSERT_NO_FATAL_FAILURE(EnterFromTheMap());
    const Json button = Room()["panels"]["room"]["button"];
    LimitFileSize(1);  // from here every write to a file fails as on a full disk
    Send({{"cmd", "tap"}, {"object", button}});
    Send({{"cmd", "tick"}});
    EXPECT_EQ(Coins(), 1000.0) << "nothing is taken that could not be stored";
    EXPECT_EQ(Workshop()["level"], 1);
    EXPECT_NE(Room()["notification"].get<std::string>().find("disk full"), std::string::npos) << Room()["notification"];
    LimitFileSize(RLIM_INFINITY);  // room again: the next upgrade is stored
    Send({{"cmd", "tap"}, {"object", button}});
    Send({{"cmd", "tick"}});
    EXPECT_EQ(Coins(), 920.0);
    EXPECT_EQ(Workshop()["level"], 2);
    EXPECT_EQ(StoredCoins(), 920.0);
    app.reset();
  }

  void TapMachine() {
    Send({{"cmd", "tap"}, {"object", Room()["machineButton"]}});
    Send({{"cmd", "tick"}});
  }

  int TutorialProgress() { return Send({{"cmd", "prefs"}, {"key", "tutorial"}})["value"].get<int>(); }

  /// The active hint of `step`, or null.
  Json Hint(int step) {
    const Json hints = Workshop()["hints"];
    for (const Json& hint : hints) {
      if (hint["step"] == step) return hint;
    }
    return nullptr;
  }

  double StoredCoins() {
    const Json user = Json::parse(Send({{"cmd", "prefs"}, {"key", "User"}})["value"].get<std::string>());
    for (const Json& item : user["Items"]) {
      if (item.value("Id", "") == "Coins") return item["Value"].get<double>();
    }
    return -1;
  }
};

TEST_F(WorkshopScenario, FollowTheHintsBuyAnUpgradeRestartAndCollectTheIncome) {
  Launch();
  Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 3}});
  Send({{"cmd", "prefs"}, {"key", "tutorial"}, {"value", 2}});  // the levels' tutorial is done
  app.reset();
  Launch();
  ASSERT_TRUE(Workshop()["available"].get<bool>());
  ASSERT_TRUE(Workshop()["loaded"].get<bool>()) << "the workshop's scene is loaded";

  // The map opens first (the stored progress is past the early levels); level 4 is won, its
  // 90 coins reach the balance and the map opens again.
  PassMap();
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(Player().CloseGiftWindow()) << "level 3 offers a gift first: left";
  ASSERT_TRUE(TapResultButton("noThanks"));
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_null() && s["map"].is_object(); }, 8.0));
  const double won = Coins();
  ASSERT_EQ(won, 90.0);

  // The first hint points at the workshop button; entering completes its step (5).
  Send({{"cmd", "tick"}});
  ASSERT_EQ(Hint(5)["pointer"], true) << Workshop()["hints"].dump();
  EXPECT_EQ(Hint(5)["target"], Workshop()["entryButton"]);
  ASSERT_NO_FATAL_FAILURE(EnterFromTheMap());
  EXPECT_EQ(TutorialProgress(), 5);
  EXPECT_TRUE(Workshop()["lobbyShopShowed"].get<bool>()) << "the lobby knows the workshop is shown";
  Json panels = Room()["panels"];
  EXPECT_EQ(panels["room"]["price"], "80");
  ASSERT_TRUE(panels["room"]["canUpgrade"].get<bool>());
  EXPECT_FALSE(panels["room"]["video"].get<bool>()) << "no offers during the tutorial";
  EXPECT_EQ(Room()["counter"]["text"], "900 / h") << "60 × (10 + 5) an hour";
  ASSERT_EQ(Hint(3)["pointer"], true) << "the next hint points at the room's upgrade";
  EXPECT_EQ(Hint(3)["target"], panels["room"]["button"]);

  Send({{"cmd", "tap"}, {"object", panels["room"]["button"]}});
  Send({{"cmd", "tick"}});
  EXPECT_EQ(Coins(), won - 80) << "the coins drop by the shown price";
  EXPECT_EQ(Workshop()["level"], 2);
  EXPECT_EQ(TutorialProgress(), 3);
  // From now on one track carries a video offer (the test network always has one): its
  // panel says "FREE" with the video badge, the others their price.
  panels = Room()["panels"];
  int offers = 0;
  for (const char* track : {"room", "cashMachine", "workers"}) offers += panels[track]["video"].get<bool>();
  EXPECT_EQ(offers, 1) << panels.dump();
  EXPECT_EQ(panels["room"]["price"], panels["room"]["video"].get<bool>() ? "FREE" : "250");
  EXPECT_EQ(panels["workers"]["price"], panels["workers"]["video"].get<bool>() ? "FREE" : "120");
  Send({{"cmd", "tick"}, {"seconds", 1.5}});
  EXPECT_EQ(Room()["counter"]["text"], "1140 / h") << "the counter follows the new rate";

  // A tap on the bare room starts a boost: the bar fills and the counter shows it doubled.
  Send({{"cmd", "tap"}, {"object", Room()["tapArea"]}});
  Send({{"cmd", "tick"}, {"seconds", 3.0}});
  EXPECT_TRUE(Room()["boost"]["active"].get<bool>());
  EXPECT_EQ(Room()["boost"]["text"], "x2");
  EXPECT_EQ(Workshop()["boostTouchIndex"], 1);
  EXPECT_GE(Workshop()["boostProduceTime"].get<double>(), 2.0);

  // The cash machine's first tap opens the tutorial's popup: the configured minimum, tripled
  // for free. Taking it completes the tutorial (4) and starts a new period.
  TapMachine();
  Json popup = Room()["popup"];
  ASSERT_TRUE(popup.is_object()) << Room().dump();
  EXPECT_EQ(popup["amount"], 100);
  EXPECT_EQ(popup["multiplied"], 300);
  EXPECT_TRUE(popup["free"].get<bool>());
  EXPECT_FALSE(popup["buttons"].contains("plain"));
  Send({{"cmd", "tap"}, {"object", popup["buttons"]["multiplied"]}});
  Send({{"cmd", "tick"}});
  EXPECT_TRUE(Room()["popup"].is_null());
  const double afterTutorial = won - 80 + 300;
  EXPECT_EQ(Coins(), afterTutorial);
  EXPECT_EQ(TutorialProgress(), 4);
  TapMachine();
  EXPECT_TRUE(Room()["popup"].is_null());
  EXPECT_EQ(Room()["notification"], "NO MONEY TO COLLECT YET");

  // The workers' next level grants the mechanic (5 coins a minute), equipped; it pops in
  // and walks. Taken for coins, or for the video when the track carries the offer.
  panels = Room()["panels"];
  const bool workersByVideo = panels["workers"]["video"].get<bool>();
  Send({{"cmd", "tap"}, {"object", panels["workers"]["button"]}});
  Send({{"cmd", "tick"}});
  if (workersByVideo) {
    ASSERT_TRUE(State()["adShowing"].get<bool>());
    Send({{"cmd", "ad"}, {"action", "watch"}});
    Send({{"cmd", "tick"}});
  }
  EXPECT_EQ(Workshop()["workersLevel"], 2);
  const double afterWorkers = afterTutorial - (workersByVideo ? 0 : 120);
  EXPECT_EQ(Coins(), afterWorkers);
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  const Json mechanic = Room()["characters"][0];
  ASSERT_EQ(mechanic["id"], "mechanic");
  EXPECT_TRUE(mechanic["visible"].get<bool>()) << "the granted character is in the room";
  ASSERT_TRUE(mechanic["screen"].is_array()) << "and on screen: " << mechanic.dump();
  EXPECT_GT(mechanic["screen"][0].get<double>(), 0.0);
  EXPECT_LT(mechanic["screen"][0].get<double>(), 1080.0);
  EXPECT_FALSE(Room()["characters"][1]["visible"].get<bool>());
  Send({{"cmd", "tick"}, {"seconds", 2.0}});
  EXPECT_NE(Room()["characters"][0]["position"], mechanic["position"]) << "and it walks";

  // Three seconds without a press (the last was the workers' upgrade, 2.5 s ago) and the way
  // out bounces, for two seconds; then it rests again.
  EXPECT_FALSE(Room()["returnBouncing"].get<bool>());
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  EXPECT_TRUE(Room()["returnBouncing"].get<bool>());
  Send({{"cmd", "tick"}, {"seconds", 2.0}});
  EXPECT_FALSE(Room()["returnBouncing"].get<bool>());

  // It walks on the floor's navigation mesh: on the floor (the room stands at y 50, the
  // character's centre 0.55 above it, a dance lifts it at most 0.08) and never nearer to the
  // floor's edge (10 x 8) than the agent's radius of 0.25.
  for (int i = 0; i < 8; ++i) {
    Send({{"cmd", "tick"}, {"seconds", 0.25}});
    const Json at = Room()["characters"][0]["position"];
    EXPECT_GE(at[1].get<double>(), 50.54);
    EXPECT_LE(at[1].get<double>(), 50.64);
    EXPECT_LE(std::fabs(at[0].get<double>()), 4.76) << at.dump();
    EXPECT_LE(std::fabs(at[2].get<double>()), 3.76) << at.dump();
  }

  // The return button glides back and hides the room; the map is there again.
  Send({{"cmd", "tap"}, {"object", Room()["returnButton"]}});
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  EXPECT_FALSE(Workshop()["shown"].get<bool>());
  EXPECT_FALSE(Workshop()["lobbyShopShowed"].get<bool>());
  EXPECT_TRUE(State()["map"].is_object());

  // Restarted: the upgrade and the coins were stored; the boost goes on where it stopped.
  const int boostLeft = Workshop()["boostTime"].get<int>();
  ASSERT_GT(boostLeft, 0);
  app.reset();
  Launch();
  EXPECT_EQ(Workshop()["level"], 2);
  EXPECT_EQ(Workshop()["workersLevel"], 2);
  EXPECT_EQ(Coins(), afterWorkers);
  EXPECT_EQ(StoredCoins(), afterWorkers);
  EXPECT_EQ(Workshop()["boostTime"], boostLeft);

  // Two hours later: the room's 14/min, the cash machine's 5/min and the mechanic's 5/min
  // have filled their caps (840, 300 and the workers' 500). Entering the room opens the
  // popup: 1640, or 4920 for a video.
  Send({{"cmd", "clock"}, {"advance", 7200}});
  ASSERT_NO_FATAL_FAILURE(EnterFromTheMap());
  popup = Room()["popup"];
  ASSERT_TRUE(popup.is_object()) << Room().dump();
  EXPECT_EQ(popup["amount"], 1640);
  EXPECT_EQ(popup["multiplied"], 4920);
  EXPECT_FALSE(popup["buttons"].contains("plain")) << "the plain choice fades in later";
  Send({{"cmd", "tick"}, {"seconds", 2.5}});
  popup = Room()["popup"];
  ASSERT_TRUE(popup["buttons"]["plain"].is_string());
  Send({{"cmd", "tap"}, {"object", popup["buttons"]["plain"]}});
  Send({{"cmd", "tick"}});
  EXPECT_TRUE(Room()["popup"].is_null());
  double collected = afterWorkers + 1640;
  EXPECT_EQ(Coins(), collected);
  EXPECT_EQ(StoredCoins(), collected) << "the collection is stored with the coins";

  // The next round is taken for a video: refused first (nothing credited, the popup stays),
  // then watched to the end: IncomeMultiplier times the amount.
  Send({{"cmd", "clock"}, {"advance", 7200}});
  Send({{"cmd", "tick"}});
  TapMachine();
  ASSERT_TRUE(Room()["popup"].is_object());
  Send({{"cmd", "tap"}, {"object", Room()["popup"]["buttons"]["multiplied"]}});
  Send({{"cmd", "tick"}});
  ASSERT_TRUE(State()["adShowing"].get<bool>()) << "the multiplier video plays";
  Send({{"cmd", "ad"}, {"action", "close"}});
  Send({{"cmd", "tick"}, {"seconds", 1.0}});
  EXPECT_EQ(Coins(), collected) << "a refused video pays nothing";
  ASSERT_TRUE(Room()["popup"].is_object()) << "and the popup stays open";
  Send({{"cmd", "tap"}, {"object", Room()["popup"]["buttons"]["multiplied"]}});
  Send({{"cmd", "tick"}});
  ASSERT_TRUE(State()["adShowing"].get<bool>());
  Send({{"cmd", "ad"}, {"action", "watch"}});
  Send({{"cmd", "tick"}});
  EXPECT_TRUE(Room()["popup"].is_null());
  collected += 4920;
  EXPECT_EQ(Coins(), collected);
  EXPECT_EQ(StoredCoins(), collected);

  // The clock turned back a day pays nothing and takes nothing; a year ahead pays the caps
  // once, and turning back again finds nothing more to pay.
  Send({{"cmd", "clock"}, {"advance", -86400}});
  Send({{"cmd", "tick"}});
  TapMachine();
  EXPECT_TRUE(Room()["popup"].is_null());
  EXPECT_EQ(Coins(), collected);
  Send({{"cmd", "clock"}, {"advance", 86400.0 * 366}});
  Send({{"cmd", "tick"}});
  TapMachine();
  ASSERT_TRUE(Room()["popup"].is_object());
  EXPECT_EQ(Room()["popup"]["amount"], 1640);
  Send({{"cmd", "tick"}, {"seconds", 2.5}});
  Send({{"cmd", "tap"}, {"object", Room()["popup"]["buttons"]["plain"]}});
  Send({{"cmd", "tick"}});
  EXPECT_EQ(Coins(), collected + 1640);
  Send({{"cmd", "clock"}, {"advance", -86400.0 * 366}});
  Send({{"cmd", "tick"}});
  TapMachine();
  EXPECT_TRUE(Room()["popup"].is_null()) << "no second payment for the same year";
  EXPECT_EQ(Coins(), collected + 1640);
}

TEST_F(WorkshopScenario, AnUpgradeOnAFullDiskTakesNothingAndTellsThePlayer) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    UpgradeOnAFullDisk();
    std::fflush(stdout);
    _exit(HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the game was ended by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the play under the limit failed (see above)";
  Launch();
  EXPECT_EQ(Workshop()["level"], 2);
  EXPECT_EQ(Coins(), 920.0) << "the next launch has the upgrade and the coins the player saw";
}

TEST_F(WorkshopScenario, AnUnreadableWorkshopKeepsTheLevelsPlayingAndTheMapSaysSo) {
  Launch();
  Send({{"cmd", "prefs"}, {"key", "PlayerOverallProgress"}, {"value", 3}});
  Send({{"cmd", "prefs"}, {"key", "Workshop"}, {"value", "{\"Level\": 7"}});
  app.reset();
  Launch();
  EXPECT_FALSE(Workshop()["available"].get<bool>());
  EXPECT_EQ(Send({{"cmd", "prefs"}, {"key", "Workshop.unreadable"}})["value"], "{\"Level\": 7");
  PassMap();
  ASSERT_TRUE(DefuseLevel());
  ASSERT_TRUE(Player().CloseGiftWindow()) << "level 3 offers a gift first: left";
  ASSERT_TRUE(TapResultButton("noThanks"));
  ASSERT_TRUE(TickUntil([](const Json& s) { return s["result"].is_null() && s["map"].is_object(); }, 8.0));
  Send({{"cmd", "tick"}, {"seconds", 0.5}});
  EXPECT_TRUE(Workshop()["entryButton"].is_null());
  EXPECT_EQ(Workshop()["entryText"], "Workshop unavailable");
  EXPECT_EQ(Send({{"cmd", "prefs"}, {"key", "Workshop"}})["value"], "{\"Level\": 7") << "never written over";
}

}  // namespace
