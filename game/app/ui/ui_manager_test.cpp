/*
 * Drives the UI manager in a headless world that loads a scene from files, then checks the object
 * tree, the fade and the list of open views. A show call only creates a view, which is adopted
 * when it starts, so most tests tick a frame between showing and checking. The fade follows the
 * show and close calls themselves, so it is read without a tick.
 */
#include "game/app/ui/ui_manager.h"

#include <gtest/gtest.h>

#include "engine/reactive/signal_bus.h"
#include "game/app/ui/notification_panel_properties.h"
#include "game/app/ui/notification_panel_view.h"
#include "game/app/ui/shop_view.h"
#include "game/app/ui/ui_test_world.h"
#include "game/app/ui/view_created_signal.h"
#include "game/app/ui/window_view.h"

namespace game {
namespace {

class UIManagerTest : public ::testing::Test {
 protected:
  // Needs `w` declared before `manager`: members are initialised in declaration order, so the
  // world exists when the scene is loaded into it.
  UIManagerTest() : manager(w.LoadUiScene()) {}

  // Stops a test before its body would dereference a null manager; a fatal assertion cannot be
  // used in the constructor.
  void SetUp() override { ASSERT_NE(manager, nullptr); }

  // Dereferences the lookup's result, so the search has to find the fade while it is inactive too.
  [[nodiscard]] bool FadeOn() const { return w.world->Find("Canvas/Fade")->activeSelf(); }
  // Counts views in the world, not in the manager's list, so a view the manager forgot but did not
  // destroy still shows up.
  [[nodiscard]] size_t ViewCount() const { return w.world->FindObjectsOfType<AbstractView>(true).size(); }

  testing::UiWorld w;
  UIManager* manager;
};

TEST_F(UIManagerTest, TheSceneManagerIsSharedThroughTheContainer) {
  EXPECT_EQ(w.container.TryResolve<UIManager>(), manager);
  // No frame is ticked before the next check, so the unbinding has to happen within this call.
  w.world->Destroy(&manager->object());
  EXPECT_EQ(w.container.TryResolve<UIManager>(), nullptr) << "a destroyed manager unbinds itself";
}

TEST_F(UIManagerTest, WindowsAndPanelsAreAdoptedUnderTheirLayersWhenTheyStart) {
  int announced = 0;
  engine::Subscription sub = w.container.Resolve<engine::SignalBus>().Subscribe<ViewCreatedSignal>(
      [&](const ViewCreatedSignal&) { ++announced; });
  manager->ShowWindow("WindowA");
  manager->ShowPanel("PanelC");
  EXPECT_TRUE(manager->OpeningViews().empty()) << "open once started";
  w.world->TickFrames(1);

  ASSERT_EQ(manager->OpeningViews().size(), 2U);
  AbstractView* window = manager->FindView("WindowA");
  AbstractView* panel = manager->FindView("PanelC");
  // Both pointers are dereferenced below, so a null one ends the test here.
  ASSERT_TRUE(window && panel);
  EXPECT_EQ(window->object().parent(), w.world->Find("Canvas/Windows"));
  EXPECT_EQ(panel->object().parent(), w.world->Find("Canvas/Panels"));
  EXPECT_EQ(announced, 2);
  EXPECT_NE(window->Presenter(), nullptr);
  EXPECT_NE(window->Presenter(), panel->Presenter()) << "each view has its own presenter";
}

TEST_F(UIManagerTest, ShowingAPanelTwiceKeepsOneViewWithTheSecondMessage) {
  // Shown again in the same frame (the view not yet started) and on a later frame.
  for (int framesBetween : {0, 1}) {
    // Each pass gets its own world, so the panel left open by the first pass cannot be counted in
    // the second.
    testing::UiWorld fresh;
    UIManager* m = fresh.LoadUiScene();
    m->ShowPanel("NotificationPanel", std::make_shared<NotificationPanelProperties>("first"));
    // With 0 no frame runs and the second call meets a pending view, whose properties are
    // replaced; with 1 the view is already open and is initialised again.
    fresh.world->TickFrames(framesBetween);
    m->ShowPanel("NotificationPanel", std::make_shared<NotificationPanelProperties>("second"));
    fresh.world->TickFrames(1);
    auto panels = fresh.world->FindObjectsOfType<NotificationPanelView>(true);
    ASSERT_EQ(panels.size(), 1U) << framesBetween;
    EXPECT_EQ(panels[0]->messageText->text, "second") << framesBetween;
    EXPECT_EQ(m->OpeningViews().size(), 1U);
  }
}

TEST_F(UIManagerTest, FadeStaysOnUntilTheLastWindowCloses) {
  manager->ShowWindow("WindowA");
  manager->ShowWindow("WindowB");
  EXPECT_TRUE(FadeOn());
  w.world->TickFrames(1);
  manager->CloseWindow("WindowA");
  // WindowB is still open, so one window remains and the fade must stay.
  EXPECT_TRUE(FadeOn());
  manager->CloseWindow("WindowB");
  EXPECT_FALSE(FadeOn());
  w.world->TickFrames(1);
  EXPECT_EQ(ViewCount(), 0U);
  EXPECT_TRUE(manager->OpeningViews().empty());
}

TEST_F(UIManagerTest, APanelNeverKeepsTheFadeOn) {
  manager->ShowPanel("PanelC");
  EXPECT_FALSE(FadeOn());
  manager->ShowWindow("WindowA");
  w.world->TickFrames(1);
  EXPECT_TRUE(FadeOn());
  manager->CloseWindow("WindowA");
  EXPECT_FALSE(FadeOn());
  EXPECT_NE(manager->FindView("PanelC"), nullptr);
  // Closing a window that is not open changes nothing.
  manager->CloseWindow("WindowA");
  manager->CloseWindow("Nothing");
  EXPECT_EQ(manager->OpeningViews().size(), 1U);
}

TEST_F(UIManagerTest, AMissingTemplateCreatesNothingAndLeavesTheFadeOff) {
  testing::UiLog errors;
  manager->ShowWindow("NoSuchWindow");
  manager->ShowPanel("NoSuchPanel");
  w.world->TickFrames(1);
  EXPECT_FALSE(FadeOn());
  EXPECT_EQ(ViewCount(), 0U);
  // Exactly one message per failed call: neither silence nor a repeat passes.
  EXPECT_EQ(errors.Count("NoSuchWindow"), 1);
  EXPECT_EQ(errors.Count("NoSuchPanel"), 1);
  // A window closed before it even started still turns the fade off.
  manager->ShowWindow("WindowA");
  // No tick since the show call, so this close has to find the view among the pending ones.
  manager->CloseWindow("WindowA");
  EXPECT_FALSE(FadeOn());
}

TEST_F(UIManagerTest, TheCloseButtonClosesItsWindow) {
  manager->ShowPanel("ButtonsPanel");
  w.world->TickFrames(1);
  auto* buttons = manager->FindView("ButtonsPanel");
  ASSERT_NE(buttons, nullptr);
  w.world->Find("Canvas/Panels/ButtonsPanel/ShopButton")->GetComponent<engine::Button>()->Press();
  w.world->TickFrames(1);

  auto* shop = dynamic_cast<ShopView*>(manager->FindView("ShopWindowId"));
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(FadeOn());
  EXPECT_EQ(shop->itemsContainer->childCount(), 1U) << "ShowItems adds one item view";

  // Goes through the wiring made when the window was adopted, so it also proves that adoption
  // connected the button.
  shop->closeButton->Press();
  EXPECT_FALSE(FadeOn());
  w.world->TickFrames(1);
  EXPECT_EQ(manager->FindView("ShopWindowId"), nullptr);
  EXPECT_TRUE(w.world->FindObjectsOfType<ShopView>(true).empty());
  EXPECT_NE(manager->FindView("ButtonsPanel"), nullptr);
}

TEST_F(UIManagerTest, AViewAuthoredInTheSceneIsAdoptedWhereItStands) {
  engine::Object* canvas = w.world->Find("Canvas");
  // Created dormant so that the view's id is set before it comes to life; the manager adopts it
  // when it starts and finds it by that id.
  engine::Object* holder = w.world->CreateDormant("Authored", canvas, nullptr);
  auto* view = holder->AddComponent<WindowView>();
  view->viewId = "Authored";
  w.world->BringToLife(*holder);
  w.world->TickFrames(1);
  EXPECT_EQ(manager->FindView("Authored"), view);
  EXPECT_EQ(holder->parent(), canvas) << "a view with a parent keeps it";
}

}  // namespace
}  // namespace game
