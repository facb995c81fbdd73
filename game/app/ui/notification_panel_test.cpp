/*
 * Drives the notification banner through a real UIManager in a test scene, from opening it to its
 * timeout, replacement and hiding. The fixture opens the panel with a first message, so each test
 * begins with a countdown already running. Time passes only when a test ticks the world, which
 * lets the checks sit just before and just after the end of the display time.
 */
#include "game/app/ui/notification_panel_view.h"

#include <gtest/gtest.h>

#include "game/app/ui/notification_panel_properties.h"
#include "game/app/ui/ui_test_world.h"

namespace game {
namespace {

class NotificationPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = w.LoadUiScene();
    ASSERT_NE(manager, nullptr);
    Show("first");
    // The view exists only once Show has asked the manager for the panel, so the lookup has to
    // follow it.
    view = dynamic_cast<NotificationPanelView*>(manager->FindView(NotificationPanelView::kViewId));
    ASSERT_NE(view, nullptr);
  }

  void Show(const std::string& message) {
    manager->ShowPanel(NotificationPanelView::kViewId, std::make_shared<NotificationPanelProperties>(message));
    // A newly created view is initialised in the frame loop, so its message is set only after a
    // frame has run.
    w.world->TickFrames(1);
  }
  [[nodiscard]] const std::string& Text() const { return view->messageText->text; }

  testing::UiWorld w;
  UIManager* manager = nullptr;
  NotificationPanelView* view = nullptr;
};

TEST_F(NotificationPanelTest, ShowsTheMessageForItsTimeThenHides) {
  EXPECT_EQ(Text(), "first");
  EXPECT_TRUE(view->IsShowing());
  // With the default m_time of 3 seconds this stops at about 2.9, and the next tick passes the end
  // at about 3.1.
  w.world->Tick(view->m_time - 0.1);
  EXPECT_TRUE(view->IsShowing());
  w.world->Tick(0.2);
  EXPECT_FALSE(view->IsShowing());
  EXPECT_TRUE(view->object().activeSelf()) << "the animator hides it; the panel stays open";
  EXPECT_TRUE(view->animator->GetCurrentStateInfo().IsName("Hide"));
}

TEST_F(NotificationPanelTest, ASecondNotificationReplacesTheTextAndRestartsTheTime) {
  w.world->Tick(2.0);
  Show("second");
  EXPECT_EQ(Text(), "second");
  // The tolerance leaves room for the frame that Show ticks after the restart.
  EXPECT_NEAR(view->RemainingTime(), view->m_time, 0.02);
  w.world->Tick(view->m_time - 0.1);
  EXPECT_TRUE(view->IsShowing()) << "the first notification's time would have run out";
  w.world->Tick(0.2);
  EXPECT_FALSE(view->IsShowing());
}

TEST_F(NotificationPanelTest, AnEmptyMessageShowsTheDefaultText) {
  EXPECT_EQ(view->DefaultText(), "Notification");
  view->ShowNotification("");
  EXPECT_EQ(Text(), "Notification");
}

TEST_F(NotificationPanelTest, AnExplicitShowTimeAppliesToANewNotificationOnly) {
  // A running banner ignores showTime, so the first notification has to be ended before the
  // one-second time can take effect.
  view->HideNotification();
  EXPECT_FALSE(view->object().activeSelf());
  view->ShowNotification("short", 1.0F);
  EXPECT_TRUE(view->object().activeSelf());
  w.world->Tick(1.05);
  EXPECT_FALSE(view->IsShowing());
}

TEST_F(NotificationPanelTest, HiddenPanelIsShownAgainByShowPanel) {
  view->HideNotification();
  Show("again");
  EXPECT_TRUE(view->object().activeSelf());
  EXPECT_TRUE(view->IsShowing());
  EXPECT_EQ(Text(), "again");
  // Inactive objects are included in the search, so a hidden duplicate of the panel would be
  // counted too.
  EXPECT_EQ(w.world->FindObjectsOfType<NotificationPanelView>(true).size(), 1U);
}

}  // namespace
}  // namespace game
