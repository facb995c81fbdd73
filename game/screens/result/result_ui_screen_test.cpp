/*
 * Drives the result screen template through Setup, button clicks and world ticks, then checks
 * which groups are shown, what the counters read and which events come out. The fixture writes the
 * screen's four events, the lose panel's analytics and the notification texts to one log, so a
 * test compares content and order together. Time is moved by world.Tick, which lets a test stop
 * just before or just after a delay. Tests that loop over cases keep one screen for all of them,
 * so they also cover opening it again.
 */
#include "game/screens/result/result_ui_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/result/result_lose_ui_manager.h"
#include "game/screens/result/result_victory_ui_manager.h"
#include "game/services/ads/ads_test_support.h"

namespace game {
namespace {

/// The result screen template over the scripted ads network; every event the screen raises
/// and every analytics event the lose panel sends is logged in order.
class ResultUIScreenTest : public ::testing::Test {
 protected:
  // Declaration order matters: world refers into ads and content is built on world, so ads has to
  // be constructed first and destroyed last.
  testing::AdsWorld<testing::ScriptedAdsSdk> ads;
  engine::World& world = ads.world;
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  ResultUIScreen* screen = nullptr;
  ResultVictoryUIManager* victory = nullptr;
  ResultLoseUIManager* lose = nullptr;
  std::vector<std::string> log;

  ResultUIScreenTest() {
    // A notification asks for its text by key, so hooking the lookup makes each one visible in the
    // log without any notification UI.
    ads.facade->Localize = [this](const std::string& key) {
      log.push_back("notify:" + key);
      return key;
    };
    engine::Object* root = content.Instantiate("ui/result/result_screen");
    EXPECT_NE(root, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty error list.
    EXPECT_TRUE(content.errors().empty()) << content.errors().front().ToString();
    screen = root->GetComponent<ResultUIScreen>();
    victory = screen->m_ResultVictoryUIManager.get();
    lose = screen->m_ResultLoseUIManager.get();
    screen->OnToMenuButtonClickedEvent.Add([this] { log.emplace_back("menu"); });
    screen->OnMultiplierAdClickedEvent.Add([this] { log.emplace_back("multiplier"); });
    screen->OnMultiplierAdNoThanksClickedEvent.Add([this] { log.emplace_back("no_thanks"); });
    screen->OnToReplayButtonClickedEvent.Add([this] { log.emplace_back("replay"); });
    // ordered_json keeps the insertion order of its keys, which lets the tests compare the dumped
    // parameters as plain text.
    lose->sendEvent = [this](const std::string& name, const nlohmann::ordered_json& parameters) {
      log.push_back(name + parameters.dump());
    };
    root->SetActive(false);
  }

  // The plain victory: no super multiplier, no fortune wheel and no bomb gifts, so the victory
  // panel comes up directly.
  void Win(double profit, int multiplier, int level = 3) {
    screen->Setup(level, true, profit, multiplier, false, false, {});
  }
  // Looks at the object's own flag and not at its parents, and an unset reference counts as not
  // shown.
  static bool Shown(const engine::Ref<engine::Object>& o) { return o.get() && o->activeSelf(); }
  static bool Shown(const engine::Ref<engine::Button>& b) { return b.get() && b->object().activeSelf(); }
  // Invokes the handlers directly, whether or not the button is visible. A click that logs nothing
  // therefore proves that no handler answered, not that the button was hidden.
  static void Click(const engine::Ref<engine::Button>& b) { b->onClick.Invoke(); }
};

TEST_F(ResultUIScreenTest, TheVictoryPanelCountsTheProfitUpAndShowsTheOfferOnlyForAMultiplier) {
  struct Case {
    int multiplier;
    std::string finalAmount;
    bool offer;
  };
  // Without an offer 40 coins end at 40 with the menu button; with multiplier 3 they end at 40 * 3
  // = 120 with the two offer buttons.
  for (const Case& c : {Case{1, "40", false}, Case{3, "120", true}}) {
    SCOPED_TRACE(c.multiplier);
    Win(40.0, c.multiplier);
    EXPECT_TRUE(victory->object().activeSelf());
    EXPECT_FALSE(lose->object().activeSelf());
    EXPECT_EQ(victory->ProfitSoftMoneyText(), "0");
    world.Tick(0.5);
    // Half a second into a one-second count the text is near half the total, about 20 or 60. Only
    // the bounds are checked, which leaves room for another curve.
    const int midway = std::stoi(victory->ProfitSoftMoneyText());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, std::stoi(c.finalAmount));
    world.Tick(1.0);
    EXPECT_EQ(victory->ProfitSoftMoneyText(), c.finalAmount);
    // The count writes both labels, so they agree whichever of the two groups is visible.
    EXPECT_EQ(victory->MultiplierProfitSoftMoneyText(), c.finalAmount);

    EXPECT_EQ(Shown(victory->m_ProfitSoftMoneyGroupRectTransform), !c.offer);
    EXPECT_EQ(Shown(victory->m_MultiplierProfitSoftMoneyGroupRectTransform), c.offer);
    EXPECT_EQ(Shown(victory->m_ToMenuButton), !c.offer);
    EXPECT_EQ(Shown(victory->m_MultiplierAdButton), c.offer);
    EXPECT_EQ(Shown(victory->m_MultiplierAd_NoThanks_Button), c.offer);
    if (c.offer) {
      EXPECT_EQ(victory->m_MultiplierCoeffText->text, "x3");
      // Declining pays the base profit, so this label keeps 40 while the counter shows 120.
      EXPECT_EQ(victory->m_MultiplierAd_NoThanks_Btn_Text->text, "40");
      EXPECT_TRUE(Shown(victory->m_MultiplierCoeffGroupRectTransform));
      EXPECT_FALSE(Shown(victory->m_MultiplierSuperCoeffGroupRectTransform));
    }
  }
}

TEST_F(ResultUIScreenTest, TheSuperMultiplierShowsTheSuperCoefficientGroup) {
  screen->Setup(2, true, 25.0, 5, true, false, {});
  // The offer routine picks the coefficient group, so it gets a tick to run before the check.
  world.Tick(0.1);
  EXPECT_TRUE(Shown(victory->m_MultiplierSuperCoeffGroupRectTransform));
  EXPECT_FALSE(Shown(victory->m_MultiplierCoeffGroupRectTransform));
}

TEST_F(ResultUIScreenTest, NoThanksAnswersOnlyAfterItsDelayAndOnlyOnce) {
  Win(40.0, 3);
  // The no-thanks handler is bound after a two-second delay. At 1.0 s the click finds none; the
  // next tick brings the total to 2.2 s, past the delay.
  world.Tick(1.0);
  Click(victory->m_MultiplierAd_NoThanks_Button);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(victory->m_MultiplierAd_NoThanks_ButtonAnim->GetBool("active"));
  world.Tick(1.2);
  EXPECT_TRUE(victory->m_MultiplierAd_NoThanks_ButtonAnim->GetBool("active"));
  EXPECT_FALSE(victory->m_MultiplierAd_NoThanks_ButtonAnim->GetBool("can_idle"));
  Click(victory->m_MultiplierAd_NoThanks_Button);
  // The panel's own handler stays bound after a click, so the single log entry shows that the
  // screen stopped listening to the panel.
  Click(victory->m_MultiplierAd_NoThanks_Button);
  EXPECT_EQ(log, std::vector<std::string>{"no_thanks"});
}

TEST_F(ResultUIScreenTest, TheMultiplierButtonNeedsAVideoAndStaysSubscribed) {
  Win(40.0, 2);
  world.Tick(0.1);
  // A click without a video gives a notification and keeps the handler, so the same button works
  // as soon as a video is available.
  ads.network.rewardedAvailable = false;
  Click(victory->m_MultiplierAdButton);
  ads.network.rewardedAvailable = true;
  Click(victory->m_MultiplierAdButton);
  Click(victory->m_MultiplierAdButton);
  EXPECT_EQ(log, (std::vector<std::string>{"notify:error_try_again_notification", "multiplier", "multiplier"}));

  // After the video the offer is gone and the menu button leads on.
  screen->SwitchButtonsToDefaultState();
  // This click adds nothing because the switch removed the handler. The four entries are one
  // notification, two multiplier clicks and the menu click.
  Click(victory->m_MultiplierAdButton);
  Click(victory->m_ToMenuButton);
  EXPECT_TRUE(Shown(victory->m_ToMenuButton));
  EXPECT_EQ(log.back(), "menu");
  EXPECT_EQ(log.size(), 4U);
}

TEST_F(ResultUIScreenTest, AScreenReusedForManyLevelsRaisesEachClickOnce) {
  Win(10.0, 1, 0);
  // Opening the screen a second time without a click in between must not add a second
  // subscription, or one click would log twice.
  Win(20.0, 1, 1);
  Click(victory->m_ToMenuButton);
  EXPECT_EQ(log, std::vector<std::string>{"menu"});
  Click(victory->m_ToMenuButton);  // the screen let go of the panel after the first click
  EXPECT_EQ(log.size(), 1U);
}

TEST_F(ResultUIScreenTest, TheWheelProgressShowsOnlyWhenTheWheelConfigurationAllowsIt) {
  struct Case {
    int interval;
    int completedLevel;
    int triggerLevel;
    bool progress;
  };
  // A negative interval hides the progress even at level 0; with zero, level 6 is past trigger 5
  // while level 5 still counts; a positive interval ignores the trigger level.
  for (const Case& c : {Case{-1, 0, 5, false}, Case{0, 6, 5, false}, Case{0, 5, 5, true}, Case{3, 9, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << c.interval << " " << c.completedLevel);
    // Set before Win, because Show reads both values while it lays out the panel.
    victory->showIntervalInRandomLevels = c.interval;
    victory->wheelTriggerLevel = c.triggerLevel;
    Win(30.0, 1, c.completedLevel);
    EXPECT_EQ(victory->IsShowRoulet(), c.progress);
    EXPECT_EQ(Shown(victory->m_WheelProgressBar), c.progress);
    EXPECT_EQ(Shown(victory->m_EmptyFortuneGroupRectTransform), !c.progress);
    // With the wheel's progress on the panel the count waits for it to fill.
    world.Tick(0.5);
    // After 0.5 s the count is still in its one-second pause if progress is shown; otherwise it
    // has reached about 15 of 30.
    EXPECT_EQ(victory->ProfitSoftMoneyText() == "0", c.progress);
  }
}

TEST_F(ResultUIScreenTest, BothLoseButtonsReportTheFailedLevelBeforeRaisingTheirEvent) {
  const std::string failed = R"(level_failed{"stage_number":5,"fail_type":"timeout"})";
  struct Case {
    // A pointer to member lets one loop body click either button of the same panel.
    engine::Ref<engine::Button> ResultLoseUIManager::*button;
    std::string event;
  };
  for (const Case& c :
       {Case{&ResultLoseUIManager::m_ToReplayButton, "replay"}, Case{&ResultLoseUIManager::m_ToMenuButton, "menu"}}) {
    SCOPED_TRACE(c.event);
    log.clear();
    // Levels are 0-based here and 1-based in analytics, so level 4 is reported as stage 5.
    screen->Setup(4, false, 0.0, 0, false, false, {});
    EXPECT_TRUE(lose->object().activeSelf());
    EXPECT_FALSE(victory->object().activeSelf());
    EXPECT_TRUE(Shown(lose->m_ToReplayButton));
    EXPECT_TRUE(lose->m_ToReplayButtonAnimator->GetBool("can_idle"));
    Click(lose->*c.button);
    EXPECT_EQ(log, (std::vector<std::string>{failed, c.event}));
  }
}

TEST_F(ResultUIScreenTest, WithoutAFlightBothProfitCallbacksRunAtOnceInOrder) {
  struct Case {
    bool victory;
    double profit;
    bool flight;
  };
  for (const Case& c : {Case{false, 0.0, true}, Case{true, 0.0, true}, Case{true, 50.0, false}}) {
    SCOPED_TRACE(::testing::Message() << c.victory << " " << c.profit);
    log.clear();
    bool flown = false;
    // In the two cases without profit a player is set and must stay unused; the third has 50 coins
    // but an empty player.
    screen->playFlight = c.flight ? ResultUIScreen::FlightPlayer([&](engine::Text*, auto, auto) { flown = true; })
                                  : ResultUIScreen::FlightPlayer();
    screen->Setup(1, c.victory, c.profit, 1, false, false, {});
    screen->AnimateApplyProfit([this] { log.emplace_back("first"); }, [this] { log.emplace_back("last"); });
    EXPECT_FALSE(flown);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
  }
}

TEST_F(ResultUIScreenTest, TheFlightStartsAtTheProfitCounterAndAResumeRepeatsItsCallbacksOnce) {
  engine::Text* anchor = nullptr;
  // Both callbacks are dropped on purpose, so whatever reaches the log later can only come from
  // the screen's own copies.
  screen->playFlight = [&](engine::Text* from, const ResultUIScreen::Action&, const ResultUIScreen::Action&) {
    anchor = from;  // cleared by a pause before any coin lands
  };
  Win(50.0, 1);
  screen->AnimateApplyProfit([this] { log.emplace_back("first"); }, [this] { log.emplace_back("last"); });
  EXPECT_EQ(anchor, victory->m_ProfitSoftMoneyText.get());
  EXPECT_TRUE(log.empty());
  screen->OnApplicationPause(true);
  EXPECT_TRUE(log.empty());
  screen->OnApplicationPause(false);
  // The second resume must add nothing: the first one has already used up the pending callbacks.
  screen->OnApplicationPause(false);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

}  // namespace
}  // namespace game
