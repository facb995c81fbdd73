/*
 * Tests the revive window from its content template together with the BombGameManager itself; the
 * ads network is scripted. Offer puts the controller in its time-out state and opens the window,
 * then the test raises ad events on the sdk and lets time pass with Tick. The outcome is read from
 * the controller's side: the Ready state means a revive, and an entry in the recorded results
 * means a defeat.
 */
#include "game/screens/result/extra_life_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/di/container.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/controller/bomb_game_manager.h"
#include "game/levels/controller/i_level_result.h"
#include "game/services/ads/ads_test_support.h"
#include "game/services/ads/ombrix_ads_config.h"

namespace game {
namespace {

/// Records the results the controller reports, so a refused revive is seen as a defeat.
class RecordingResult : public engine::Component, public ILevelResult {
  DEFUSE_COMPONENT(RecordingResult)
 public:
  struct Shown {
    bool victory = false;
    int level = 0;
  };
  void Setup(int completedLevel, bool isVictory, double /*profit*/, int /*multiplier*/, bool /*super*/, bool /*wheel*/,
             const std::vector<int>& /*gifts*/) override {
    results.push_back({isVictory, completedLevel});
  }
  // Runs both callbacks at once, so the controller never waits for an animation.
  void AnimateApplyProfit(Action first, Action last) override {
    if (first) first();
    if (last) last();
  }
  void HideButtons() override {}
  void Hide() override {}
  void SwitchButtonsToDefaultState() override {}
  engine::Event<>& ToMenuButtonClicked() override { return menu; }
  engine::Event<>& MultiplierAdClicked() override { return multiplier; }
  engine::Event<>& MultiplierAdNoThanksClicked() override { return noThanks; }
  engine::Event<>& ToReplayButtonClicked() override { return replay; }
  std::vector<Shown> results;
  engine::Event<> menu, multiplier, noThanks, replay;
};
DEFUSE_COMPONENT_TYPE(RecordingResult)

/// A window over the scripted ads network and a bare level controller that waits in the
/// revive offer.
class ExtraLifeWindowTest : public ::testing::Test {
 protected:
  // Must come first: sdk, world and content below are initialised from it, in order of
  // declaration.
  testing::AdsWorld<testing::ScriptedAdsSdk> ads;
  testing::ScriptedAdsSdk& sdk = ads.network;
  engine::World& world = ads.world;
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Container container;
  BombGameManager* manager = nullptr;
  RecordingResult* result = nullptr;
  ExtraLifeWindow* window = nullptr;
  engine::Image* timer = nullptr;
  engine::Text* text = nullptr;
  engine::Button* noThanks = nullptr;
  engine::Button* revive = nullptr;
  std::vector<std::string> notifications;

  ExtraLifeWindowTest() {
    // The proxy is used through static calls, so it is reset before and after each test to keep
    // one test's ads from reaching the next.
    OmbrixAdsManagerProxy::Reset();
    // Interstitials may show from the start, so the refusal's "revive_skip" can be seen.
    ads.config.startInterstitialTimeout = 0.0F;
    ads.config.interstitialTimeout = 0.0F;
    ads.config.showInterBeforeRateUs = true;
    // Returning the key unchanged while recording it lets a test see which notification was asked
    // for.
    ads.facade->Localize = [this](const std::string& key) {
      notifications.push_back(key);
      return key;
    };
    // The level controller reads the interstitial gate from the ads configuration.
    container.BindSingle<OmbrixAdsConfig>(ads.config);
    ads.ServeFrom(container);
    world.SetContainer(&container);
    engine::Object* level = world.CreateObject("Level");
    manager = level->AddComponent<BombGameManager>();
    engine::Object* flow = world.CreateObject("Result");
    result = flow->AddComponent<RecordingResult>();
    manager->SetResultFlow(flow);

    engine::Object* root = content.Instantiate("ui/result/revive_window");
    EXPECT_NE(root, nullptr);
    EXPECT_TRUE(content.errors().empty()) << content.errors().front().ToString();
    window = root->GetComponent<ExtraLifeWindow>();
    timer = window->timerImage.get();
    text = window->timeText.get();
    noThanks = window->m_ReviveNoThanksButton.get();
    revive = window->m_ReviveAdButton.get();
    // The tests start from a closed window; ShowRevive is what activates it.
    root->SetActive(false);
    world.TickFrames(1);
  }
  ~ExtraLifeWindowTest() override { OmbrixAdsManagerProxy::Reset(); }

  void Offer(float duration = 5.0F, float bonus = 15.0F, float noThanksDelay = 2.0F) {
    manager->ChangeState(GameState::ExtraEventTimeOut);
    window->ShowRevive(duration, bonus, noThanksDelay, "revive");
  }
  // Leaves the video open, so a test chooses whether CloseVideo comes after the reward, before it
  // or without it.
  void Reward() {
    sdk.onRewardedVideoAdOpened.Invoke();
    sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  }
  void CloseVideo() { sdk.onRewardedVideoAdClosed.Invoke(); }
  [[nodiscard]] bool revived() const { return manager->currentGameState() == GameState::Ready; }
  [[nodiscard]] int defeats() const { return static_cast<int>(result->results.size()); }
};

TEST_F(ExtraLifeWindowTest, ShowPreparesTheOfferAndTheNoThanksButtonAppearsAfterItsDelay) {
  Offer(5.0F, 15.0F, 2.0F);
  EXPECT_TRUE(window->IsReviveShown());
  EXPECT_EQ(text->text, "+15s");
  EXPECT_EQ(sdk.bannerHides, 1);
  EXPECT_FALSE(noThanks->object().activeSelf());
  world.Tick(1.9);
  EXPECT_FALSE(noThanks->object().activeSelf());
  // 1.9 of 5 seconds leave 0.62 of the ring; the tolerance of 0.05 equals 0.25 s of the offer.
  EXPECT_NEAR(timer->fillAmount, 1.0F - 1.9F / 5.0F, 0.05F);
  // 1.9 + 0.2 = 2.1 s, just past the delay of 2 s.
  world.Tick(0.2);
  EXPECT_TRUE(noThanks->object().activeSelf());
}

TEST_F(ExtraLifeWindowTest, AnActiveWindowWithoutAnOfferNeverAnswers) {
  manager->ChangeState(GameState::ExtraEventTimeOut);
  window->object().SetActive(true);
  // Twice the class default of 5 s, so a running countdown would have refused.
  world.Tick(10.0);
  window->Refuse();
  window->Use();
  EXPECT_EQ(defeats(), 0);
  EXPECT_TRUE(sdk.rewardedShows.empty());
}

TEST_F(ExtraLifeWindowTest, TheCountdownRefusesOnTheFirstFrameAfterTheOfferEnds) {
  Offer(5.0F);
  world.Tick(4.9);
  EXPECT_EQ(defeats(), 0);
  EXPECT_TRUE(window->IsReviveShown());
  // 5.2 s in all: a little over the limit, since the refusal comes only on a frame that starts
  // with the time already past it.
  world.Tick(0.3);
  EXPECT_EQ(defeats(), 1);
  EXPECT_FALSE(result->results[0].victory);
  EXPECT_FALSE(window->IsReviveShown());
  EXPECT_EQ(sdk.interstitialShows, std::vector<std::string>{"revive_skip"});
}

TEST_F(ExtraLifeWindowTest, AWatchedVideoRevivesWithTheGrantedSeconds) {
  Offer(5.0F, 15.0F);
  revive->onClick.Invoke();
  EXPECT_EQ(sdk.rewardedShows, std::vector<std::string>{"revive"});
  Reward();
  // The close after the reward finds no pending video, so it starts no wait for a late one.
  CloseVideo();
  EXPECT_TRUE(window->used);
  EXPECT_TRUE(revived());
  EXPECT_FLOAT_EQ(manager->timeLeft(), 15.0F);
  window->Refuse();  // a late no-thanks tap or the countdown: the bomb is already playing
  EXPECT_EQ(defeats(), 0);
  EXPECT_TRUE(sdk.interstitialShows.empty());
}

TEST_F(ExtraLifeWindowTest, TheCountdownStandsStillWhileTheVideoIsOnScreen) {
  Offer(5.0F);
  world.Tick(3.0);
  window->Use();
  world.Tick(30.0);  // a long video: the offer would long have run out
  EXPECT_EQ(defeats(), 0);
  EXPECT_TRUE(window->isVideoPending());
  Reward();
  CloseVideo();
  EXPECT_TRUE(revived());
  EXPECT_EQ(defeats(), 0);
}

TEST_F(ExtraLifeWindowTest, AVideoClosedWithoutARewardLetsTheCountdownGoOnFromWhereItStood) {
  Offer(5.0F);
  world.Tick(3.0);
  window->Use();
  world.Tick(10.0);
  CloseVideo();
  EXPECT_FALSE(window->isVideoPending());
  // The 0.5 s wait does not count, so the offer stands at 3.0 + 1.8 = 4.8 of 5 s; the next 0.4 s
  // take it to 5.2 and it is refused.
  world.Tick(ExtraLifeWindow::kLateRewardSeconds + 1.8);
  EXPECT_EQ(defeats(), 0);
  world.Tick(0.4);
  EXPECT_EQ(defeats(), 1);
  EXPECT_FALSE(revived());
}

TEST_F(ExtraLifeWindowTest, ARewardReportedJustAfterTheCloseStillRevivesAnExpiredOffer) {
  Offer(5.0F);
  world.Tick(4.9);
  window->Use();
  sdk.onRewardedVideoAdOpened.Invoke();
  CloseVideo();
  // Half of the wait, 0.25 s. Without the wait the clock would stand at 4.9 + 0.25 = 5.15 s and
  // the offer would be lost.
  world.Tick(ExtraLifeWindow::kLateRewardSeconds * 0.5);
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});
  EXPECT_TRUE(revived());
  EXPECT_EQ(defeats(), 0);
}

TEST_F(ExtraLifeWindowTest, ASuccessAfterTheRefusalIsIgnored) {
  Offer(5.0F);
  window->Use();
  sdk.onRewardedVideoAdOpened.Invoke();
  CloseVideo();                // closed early: no reward yet
  noThanks->onClick.Invoke();  // the player refuses
  ASSERT_EQ(defeats(), 1);
  // The offer number still matches, as no new Show came; it is m_refused and the closed window
  // that drop the reward.
  sdk.onRewardedVideoAdRewarded.Invoke(AdPlacement{});  // the network's late reward
  EXPECT_FALSE(window->used);
  EXPECT_NE(manager->currentGameState(), GameState::Ready);
  EXPECT_EQ(defeats(), 1);
}

TEST_F(ExtraLifeWindowTest, WithoutAVideoUseShowsTryAgainAndTheCountdownGoesOn) {
  // Use returns before it marks a video as pending, so the countdown is never held.
  sdk.rewardedAvailable = false;
  Offer(5.0F);
  window->Use();
  EXPECT_EQ(notifications, std::vector<std::string>{OmbrixAdsManager::kTryAgainKey});
  EXPECT_TRUE(sdk.rewardedShows.empty());
  EXPECT_FALSE(window->isVideoPending());
  world.Tick(5.2);
  EXPECT_EQ(defeats(), 1);
}

TEST_F(ExtraLifeWindowTest, AFailedVideoRestoresTheTimeScaleAndANewOfferIgnoresAnOldVideo) {
  Offer(5.0F);
  window->Use();
  // Stops the clock as a pause during the ad would; the failure must set it back to 1.
  world.SetTimeScale(0.0F);
  // A failure passes a wait of 0, so the countdown resumes at once.
  sdk.onRewardedVideoAdShowFailed.Invoke(AdsError{1022, "failed"});
  EXPECT_FLOAT_EQ(world.time().timeScale, 1.0F);
  EXPECT_FALSE(window->isVideoPending());

  // A video started for an earlier offer that ends during a later one grants nothing.
  world.Tick(1.0);
  window->Use();
  window->Hide();
  // Show raises the offer number, so the reward below still carries the old one and is dropped,
  // though the new offer is open.
  Offer(5.0F);
  Reward();
  CloseVideo();
  EXPECT_FALSE(window->used);
  EXPECT_FALSE(revived());
}

}  // namespace
}  // namespace game
