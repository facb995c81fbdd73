/*
 * Tests the lose panel inside the real result screen, with a scripted ads network in place of a
 * live one. The fixture binds the services, builds a canvas, a level controller and the screen,
 * and replaces the panel's event sink with one that records strings. Each test sets the profile to
 * a known state, calls Show, taps by invoking the button's click event and then compares the
 * events, profile, notification or stored text. Video outcomes are played by hand, by raising the
 * network's opened, rewarded and closed events in that order.
 */
#include "game/screens/result/result_lose_ui_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content_library.h"
#include "engine/di/container.h"
#include "engine/reactive/signal_bus.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/profile/i_storage.h"
#include "game/app/profile/profile_installer.h"
#include "game/app/profile/user.h"
#include "game/app/ui/notification_panel_view.h"
#include "game/app/ui/ui_installer.h"
#include "game/app/ui/ui_manager.h"
#include "game/levels/config/config.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/screens/result/result_ui_screen.h"
#include "game/services/ads/ads_test_support.h"

namespace game {
namespace {

/// The result screen's lose panel over the scripted ads network, with the profile, its
/// save command, a UI manager that knows the notification panel, and a bare level
/// controller on level 12 (past the first level of the bonus-time offer).
class ResultLoseUIManagerTest : public ::testing::Test {
 protected:
  // The services outlive the world, whose components hold on to them until the end.
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  engine::Container container;
  std::shared_ptr<Config> config = std::make_shared<Config>();
  testing::AdsWorld<testing::ScriptedAdsSdk> ads;
  // These references point into `ads`, so they must be declared after it.
  testing::ScriptedAdsSdk& sdk = ads.network;
  engine::World& world = ads.world;
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  BombGameManager* manager = nullptr;
  UIManager* ui = nullptr;
  ResultLoseUIManager* lose = nullptr;
  engine::Object* root = nullptr;
  // Each entry is the event name followed directly by its parameters as JSON, so one string
  // comparison covers name, values and parameter order.
  std::vector<std::string> events;
  // The text keys that the ads layer asked to have localized.
  std::vector<std::string> tryAgain;

  ResultLoseUIManagerTest() {
    // The proxy is used through static calls, so its state is reset here and in the destructor to
    // keep one test from reaching into the next.
    OmbrixAdsManagerProxy::Reset();
    ads.facade->Localize = [this](const std::string& key) {
      tryAgain.push_back(key);
      // Returning the key unchanged lets a test compare the notification text with the key itself.
      return key;
    };
    container.BindSingle<engine::World>(world);
    container.BindSingle<engine::PlayerPrefs>(*prefs);
    container.BindSingle<engine::SignalBus>(std::make_shared<engine::SignalBus>());
    CommandsInstaller commands;
    container.Install(commands);
    ProfileInstaller profile;
    container.Install(profile);
    UiInstaller uiBindings;
    container.Install(uiBindings);
    // Level 10, 45 seconds and a multiplier of 1.5 are the values the tests below expect back from
    // a grant and from the badge gate.
    config->m_minStartLevelForBonusTimeRv = 10;
    config->m_bonusConfig.duration = 45;
    config->m_bonusConfig.multiplier = 1.5F;
    container.BindSingle<Config>(config);
    ads.ServeFrom(container);
    // The container is handed to the world before the canvas, controller and screen are created,
    // so that their components can be given the services bound above.
    world.SetContainer(&container);

    engine::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    engine::Object* panels = world.CreateObject("Panels", canvas);
    panels->AddComponent<engine::RectTransform>();
    ui = canvas->AddComponent<UIManager>();
    ui->views.emplace_back(content.LoadTemplate("ui/notification_panel"));
    ui->panelsLayer = panels;

    manager = world.CreateObject("Level")->AddComponent<BombGameManager>();
    // The controller counts from 0, so 11 is level 12.
    manager->SetCurrentLevel(11);

    root = content.Instantiate("ui/result/result_screen");
    EXPECT_NE(root, nullptr);
    EXPECT_TRUE(content.errors().empty()) << content.errors().front().ToString();
    lose = root->GetComponent<ResultUIScreen>()->m_ResultLoseUIManager.get();
    // From here on nothing reaches the analytics object, because Send prefers this sink.
    lose->sendEvent = [this](const std::string& name, const nlohmann::ordered_json& parameters) {
      events.push_back(name + parameters.dump());
    };
    world.TickFrames(1);
  }
  ~ResultLoseUIManagerTest() override { OmbrixAdsManagerProxy::Reset(); }

  [[nodiscard]] User& user() { return container.Resolve<User>(); }
  [[nodiscard]] UserModel& model() { return user().GetUserModel(); }
  // Invokes the click event directly, so a tap counts even when the button is inactive. That lets
  // a test tap after Hide.
  void ClickBonus() { lose->m_bonusTimeButton->onClick.Invoke(); }
  [[nodiscard]] std::optional<std::string> Saved() { return container.Resolve<IStorage>().ReadText(kUserKey); }
  // Gives an empty string when the view was never created or is not showing, so "no notification"
  // can be compared like a text.
  [[nodiscard]] std::string Notification() const {
    auto* view = dynamic_cast<NotificationPanelView*>(ui->FindView(NotificationPanelView::kViewId));
    return view && view->IsShowing() ? view->messageText->text : "";
  }
  // Builds the string that `events` should hold. The parameters are an ordered JSON object, so
  // they appear in the order in which the panel lists them.
  static std::string TapEvent(bool free, const char* state) {
    return std::string(R"(additional_time_button_tap{"placement":"replay_screen","free":)") +
           (free ? "true" : "false") + R"(,"state":")" + state + R"("})";
  }
};

// Runs every row on the same fixture, so each one first restores the profile, storage, ads and
// notification. The expected outcome is a grant only when no period runs and the period is either
// the first or paid for by a watched video.
TEST_F(ResultLoseUIManagerTest, TheBonusButtonReportsItsTapAndGrantsOnlyWhenItMay) {
  enum class Video { None, Watched, Closed, Unavailable };
  struct Case {
    const char* name;
    bool active;         // a period is running when the panel opens
    bool firstReceived;  // the free period was taken before
    Video video;         // what the player does with the rewarded video
    // The last three fields are expectations: the "free" and "state" values of the event, and
    // whether a period starts.
    bool free;
    const char* state;
    bool granted;
  };
  const Case cases[] = {
      {"running period", true, true, Video::None, false, "inactive", false},
      {"running period before the free one", true, false, Video::None, true, "inactive", false},
      {"first period is free", false, false, Video::None, true, "active", true},
      {"later period, video watched", false, true, Video::Watched, false, "active", true},
      {"later period, video closed early", false, true, Video::Closed, false, "active", false},
      {"later period, no video loaded", false, true, Video::Unavailable, false, "active", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model().CurrentTimeBonus = TimeBonus{};
    if (c.active) model().SetBonusTime(120.0F, 600.0F);
    // Set after SetBonusTime so that the row's value stands whatever that call does to the flag.
    // The second row needs a running period with the flag still false.
    model().FirstBonusTimeReceived = c.firstReceived;
    model().RefreshBonusTime();
    const double leftBefore = model().GetBonusTimeLeft();
    // A marker text: a row without a grant must find exactly "{}" again, so even a needless save
    // would be noticed.
    container.Resolve<IStorage>().WriteText(kUserKey, "{}");
    sdk.rewardedShows.clear();
    sdk.rewardedAvailable = c.video != Video::Unavailable;
    tryAgain.clear();
    events.clear();
    OmbrixAdsManagerProxy::Reset();
    // Closes the notification of the previous row, whose text would otherwise be read as this
    // row's.
    ui->CloseWindow(NotificationPanelView::kViewId);
    world.TickFrames(1);

    lose->Show(11);
    ClickBonus();
    EXPECT_EQ(events, std::vector<std::string>{TapEvent(c.free, c.state)});
    // The same decision as in the panel: a running period or a first one never asks for a video.
    // Only the last three rows get here with true.
    const bool needsVideo = !c.active && c.firstReceived;
    EXPECT_EQ(sdk.rewardedShows, needsVideo && c.video != Video::Unavailable
                                     ? std::vector<std::string>{"additional_time"}
                                     : std::vector<std::string>{});
    if (needsVideo) {
      // Nothing is granted while the video plays.
      EXPECT_FALSE(model().GetIsBonusTimeActive());
      EXPECT_EQ(tryAgain, c.video == Video::Unavailable ? std::vector<std::string>{OmbrixAdsManager::kTryAgainKey}
                                                        : std::vector<std::string>{});
      if (c.video == Video::Watched || c.video == Video::Closed) sdk.onRewardedVideoAdOpened.Invoke();
      // Only a watched video raises the rewarded event. One closed early goes from opened straight
      // to closed, which must not grant.
      if (c.video == Video::Watched) sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
      if (c.video != Video::Unavailable) sdk.onRewardedVideoAdClosed.Invoke();
    }
    world.TickFrames(1);

    if (c.granted) {
      EXPECT_TRUE(model().GetIsBonusTimeActive());
      EXPECT_TRUE(model().FirstBonusTimeReceived);
      // The configured 1.5 passes through BonusTimePercent and SetBonusTime and must come back as
      // the same multiplier.
      EXPECT_FLOAT_EQ(model().GetBonusMultiplier(), 1.5F);
      // The remaining time runs on a clock, so one second of tolerance is allowed around 45.
      EXPECT_NEAR(model().GetBonusTimeLeft(), 45.0, 1.0);
      EXPECT_EQ(Notification(), "Bonus time received!");
      const std::optional<std::string> saved = Saved();
      ASSERT_TRUE(saved.has_value());
      const nlohmann::json document = nlohmann::json::parse(*saved);
      EXPECT_EQ(document.value("FirstBonusTimeReceived", false), true);
    } else {
      EXPECT_EQ(model().GetIsBonusTimeActive(), c.active);
      // A tap during a running period must not extend it: about 600 seconds before the tap are
      // still about 600 after it.
      EXPECT_NEAR(model().GetBonusTimeLeft(), leftBefore, 1.0);
      EXPECT_EQ(model().FirstBonusTimeReceived, c.firstReceived);
      // Without a loaded video the ads layer asks the player to try again.
      EXPECT_EQ(Notification(), c.video == Video::Unavailable ? OmbrixAdsManager::kTryAgainKey : "");
      EXPECT_EQ(Saved(), std::optional<std::string>("{}"));
    }
  }
}

TEST_F(ResultLoseUIManagerTest, TheOfferBadgeFollowsWhetherTheControllerMayOfferBonusTime) {
  struct Case {
    int currentLevel;
    bool active;
    bool logo;
  };
  // With the offer starting at level 10, index 9 is level 10 and just qualifies, while index 8 is
  // level 9 and does not. The last row would qualify by level, but its running period turns the
  // badge off.
  for (const Case& c : {Case{11, false, true}, Case{9, false, true}, Case{8, false, false}, Case{11, true, false}}) {
    SCOPED_TRACE(::testing::Message() << c.currentLevel << " " << c.active);
    model().CurrentTimeBonus = TimeBonus{};
    if (c.active) model().SetBonusTime(130.0F, 30.0F);
    model().RefreshBonusTime();
    manager->SetCurrentLevel(c.currentLevel);
    lose->Show(c.currentLevel);
    EXPECT_TRUE(lose->m_bonusTimeButton->object().activeSelf());
    EXPECT_EQ(lose->m_bonusTimeButtonAnimator->GetBool("show_logo"), c.logo);
  }
}

TEST_F(ResultLoseUIManagerTest, WithoutAControllerTheBadgeIsOff) {
  // An object without an ILevelSession hides the live controller from the panel, which gives it
  // neither a gate nor a configuration.
  lose->m_gameManager = world.CreateObject("NotAController");
  lose->Show(11);
  EXPECT_FALSE(lose->m_bonusTimeButtonAnimator->GetBool("show_logo"));
  ClickBonus();  // the free period still comes with the configuration's defaults
  EXPECT_TRUE(model().GetIsBonusTimeActive());
  EXPECT_NEAR(model().GetBonusTimeLeft(), Config{}.BonusTimeDurationSeconds(), 1.0);
}

// The second Show must replace the first one's handler. Otherwise the first tap would be recorded
// twice.
TEST_F(ResultLoseUIManagerTest, APanelShownManyTimesAnswersOneTapOnceAndNoneAfterHide) {
  lose->Show(3);
  lose->Show(4);
  ClickBonus();
  EXPECT_EQ(events, std::vector<std::string>{TapEvent(true, "active")});
  ClickBonus();  // a second tap finds the free period running
  // The first tap used up the gift, so "free" is now false, and the period it started makes the
  // state "inactive".
  EXPECT_EQ(events.back(), TapEvent(false, "inactive"));
  EXPECT_EQ(events.size(), 2U);

  lose->Hide();
  EXPECT_FALSE(lose->object().activeSelf());
  ClickBonus();
  EXPECT_EQ(events.size(), 2U);
}

TEST_F(ResultLoseUIManagerTest, AVideoThatEndsAfterThePanelIsGoneGrantsNothing) {
  // With the gift already taken, the tap has to go through a video, which is still open when the
  // panel is destroyed.
  model().FirstBonusTimeReceived = true;
  lose->Show(11);
  ClickBonus();
  ASSERT_EQ(sdk.rewardedShows, std::vector<std::string>{"additional_time"});
  world.Destroy(root);
  // One frame passes between the destruction and the network's events, so the reward arrives when
  // the panel no longer exists and its life token has expired.
  world.TickFrames(1);
  sdk.onRewardedVideoAdOpened.Invoke();
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  sdk.onRewardedVideoAdClosed.Invoke();
  world.TickFrames(1);
  EXPECT_FALSE(model().GetIsBonusTimeActive());
}

}  // namespace
}  // namespace game
