/*
 * Tests the coins panel in a loaded UI scene: each test changes the stored coins or calls the
 * view, advances the world's clock where time matters, and checks the shown text, the presenter's
 * number or the recorded bar events. SetUp opens the panel and ticks one frame before it looks up
 * the view and its presenter. The count timings rest on a 0.5 s delay followed by a 0.5 s count.
 */
#include "game/app/ui/coins_panel_view.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/app/ui/coins_panel_presenter.h"
#include "game/app/ui/ui_test_world.h"

namespace game {
namespace {

class CoinsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = w.LoadUiScene();
    ASSERT_NE(manager, nullptr);
    manager->ShowPanel(CoinsPanelView::kViewId);
    w.world->TickFrames(1);
    view = dynamic_cast<CoinsPanelView*>(manager->FindView(CoinsPanelView::kViewId));
    ASSERT_NE(view, nullptr);
    presenter = dynamic_cast<CoinsPanelPresenter*>(view->Presenter());
    ASSERT_NE(presenter, nullptr);
    // Keeps the flags in order, so tests can check both how often the bar was announced and in
    // what sequence.
    view->OnShowCoinsBarEvent.Add([this](bool shown) { barEvents.push_back(shown); });
  }

  [[nodiscard]] std::string Shown() const { return view->object().Find("Balance")->GetComponent<engine::Text>()->text; }
  void SetCoins(double v) { w.coins()->SetValue(v); }

  testing::UiWorld w;
  UIManager* manager = nullptr;
  CoinsPanelView* view = nullptr;
  CoinsPanelPresenter* presenter = nullptr;
  std::vector<bool> barEvents;
};

TEST_F(CoinsPanelTest, ShowsTheBalanceFormattedOnOpening) {
  EXPECT_EQ(Shown(), "1.50K");
  EXPECT_DOUBLE_EQ(presenter->ShownValue(), 1500);
}

TEST_F(CoinsPanelTest, CountsUpLinearlyAfterHalfASecondAndEndsOnTheBalance) {
  auto* particles = view->coinParticles.get();
  ASSERT_NE(particles, nullptr);
  EXPECT_FALSE(particles->isPlaying());
  SetCoins(2500);
  w.world->Tick(0.45);
  EXPECT_DOUBLE_EQ(presenter->ShownValue(), 1500) << "the count waits half a second";
  EXPECT_FALSE(particles->isPlaying());
  w.world->Tick(0.30);  // 0.25 s into a 0.5 s count
  // Halfway from 1500 to 2500 is 2000. The number moves at 2000 per second, so the tolerance of 60
  // allows about 0.03 s of frame rounding.
  EXPECT_NEAR(presenter->ShownValue(), 2000, 60);
  EXPECT_TRUE(particles->isPlaying()) << "an increase restarts the coin particles";
  w.world->Tick(0.40);
  EXPECT_DOUBLE_EQ(presenter->ShownValue(), 2500);
  EXPECT_EQ(Shown(), "2.50K");
}

TEST_F(CoinsPanelTest, ADecreaseCountsDownWithoutParticles) {
  SetCoins(900);
  // Delay and count take 1.0 s together; the rest is margin.
  w.world->Tick(1.2);
  EXPECT_EQ(Shown(), "900");
  EXPECT_FALSE(view->coinParticles->isPlaying());
}

TEST_F(CoinsPanelTest, ANewBalanceMidCountStartsAgainFromWhatIsShown) {
  SetCoins(2500);
  w.world->Tick(0.75);
  const double mid = presenter->ShownValue();
  ASSERT_GT(mid, 1500);
  ASSERT_LT(mid, 2500);
  SetCoins(4000);
  w.world->Tick(0.4);
  // The old count had about 0.25 s left, so had it gone on it would have reached 2500 by now.
  EXPECT_DOUBLE_EQ(presenter->ShownValue(), mid) << "the running count stopped; the new one waits";
  // This is 1.1 s after the second change, just past the delay and the count.
  w.world->Tick(0.7);
  EXPECT_DOUBLE_EQ(presenter->ShownValue(), 4000);
}

TEST_F(CoinsPanelTest, APanelDeactivatedMidCountShowsTheBalanceWhenActiveAgain) {
  SetCoins(2500);
  w.world->Tick(0.75);
  view->object().SetActive(false);
  w.world->TickFrames(1);
  view->object().SetActive(true);
  // No tick follows the reactivation, so the enable handler alone must have written the balance.
  EXPECT_DOUBLE_EQ(presenter->ShownValue(), 2500);
  EXPECT_EQ(Shown(), "2.50K");
}

TEST_F(CoinsPanelTest, AnInactivePanelShowsANewBalanceAtOnce) {
  view->object().SetActive(false);
  SetCoins(1234567);
  // Without a tick after the change, the text can only come from a direct write, not from a count.
  EXPECT_EQ(Shown(), "1.23M");
}

TEST_F(CoinsPanelTest, ClosedPanelStopsFollowingTheBalance) {
  manager->CloseWindow(CoinsPanelView::kViewId);
  w.world->TickFrames(1);
  // The presenter's Destroy disposes its subscription, so no observer may be left on the balance.
  EXPECT_EQ(w.coins()->ReactiveValue().ObserverCount(), 0U);
  SetCoins(5);  // must not reach the destroyed view
  w.world->Tick(1.2);
}

TEST_F(CoinsPanelTest, BarRequestsWithinFiveSecondsShowOnceAndHideFiveSecondsAfterTheLast) {
  for (int i = 0; i < 3; ++i) {
    view->ShowCoinsBar();
    w.world->Tick(2.0);
  }
  // Requests at 0, 2 and 4 s; the bar hides at 9 s.
  EXPECT_EQ(barEvents, std::vector<bool>{true});
  w.world->Tick(2.9);  // 8.9 s
  EXPECT_EQ(barEvents, std::vector<bool>{true});
  // The clock passes 9 s here, at 9.1 s, and the timer raises false.
  w.world->Tick(0.2);
  EXPECT_EQ(barEvents, (std::vector<bool>{true, false}));
  view->ShowCoinsBar();
  EXPECT_EQ(barEvents, (std::vector<bool>{true, false, true})) << "a later request shows it again";
}

TEST_F(CoinsPanelTest, AForcedBarIsNotShownAgainUntilThePanelIsDisabled) {
  view->ForceShowCoinsBar();
  EXPECT_TRUE(view->IsCoinsBarForced());
  view->ShowCoinsBar();
  // Forcing the bar raises no event itself, and the forced flag keeps ShowCoinsBar from raising
  // one.
  EXPECT_TRUE(barEvents.empty());
  // OnDisable clears the forced flag, which makes the next request announce the bar as usual.
  view->object().SetActive(false);
  EXPECT_FALSE(view->IsCoinsBarForced());
  view->object().SetActive(true);
  view->ShowCoinsBar();
  EXPECT_EQ(barEvents, std::vector<bool>{true});
}

}  // namespace
}  // namespace game
