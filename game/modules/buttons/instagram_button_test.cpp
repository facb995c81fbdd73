/*
 * Drives the social button with queued mouse taps and reads the outcome from the recording host,
 * the stored view count and the view the UIManager finds. The suite's bool parameter decides
 * whether the scene lists the follow panel, and so which path of Interact runs: open the panel and
 * hold the input, or complete at once. SetUp loads the scene, finds the manager and creates the
 * camera before a test spawns its button, because Tap needs the camera to turn the button's
 * position into a screen point.
 */
#include "game/modules/buttons/instagram_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/physics/physics_world.h"
#include "game/app/ui/ui_manager.h"
#include "game/app/ui/ui_test_world.h"
#include "game/modules/buttons/buttons_test_fixture.h"
#include "game/modules/buttons/follow_instagram_panel_view.h"

namespace game {
namespace {

using engine::Object;

// The window framework's test world with a canvas whose UIManager knows the follow panel
// (or not), and the social button prefab in front of a main camera.
class SocialWorld : public testing::UiWorld {
 public:
  explicit SocialWorld(bool withPanel) {
    // The button prefab is instantiated from this world's own content directory, so the game's
    // modules are copied there first.
    std::filesystem::copy(std::filesystem::path(DEFUSE_CONTENT_DIR) / "modules", contentDir() / "modules",
                          std::filesystem::copy_options::recursive);
    std::string scene(testing::kUiTestScene);
    if (withPanel) {
      const std::string views = R"("views": [)";
      // The panel goes in at the head of the list with a trailing comma, so the scene's list must
      // already hold an entry. The marker text must match the scene exactly: if find fails,
      // replace throws.
      scene.replace(scene.find(views), views.size(), views + R"("@ui/follow_instagram_panel", )");
    }
    WriteFile("scenes/SocialTest.json", scene);
    world->AddSystem(std::make_unique<engine::PhysicsWorld>());
  }
};

class InstagramButtonTest : public ::testing::TestWithParam<bool> {
 protected:
  // Members are destroyed in reverse order, so the host declared here outlives the world whose
  // buttons report to it.
  testing::SoundRecordingHost host;
  testing::ScopedModuleHost hostScope{host};
  SocialWorld social{GetParam()};
  engine::World& world = *social.world;
  UIManager* manager = nullptr;
  engine::Camera* camera = nullptr;

  void SetUp() override {
    world.LoadScene("SocialTest");
    manager = world.Find("Canvas")->GetComponent<UIManager>();
    ASSERT_NE(manager, nullptr);
    Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
  }

  InstagramButton* Spawn(engine::Vec3 position) {
    Object* o = social.content->Instantiate("modules/buttons/instagram_button");
    if (!o) return nullptr;
    o->transform().SetPosition(position);
    auto* button = o->GetComponent<InstagramButton>();
    if (button) button->ReportTo(host);
    world.TickFrames(1);
    return button;
  }
  void Tap(const InstagramButton& b) {
    const engine::Vec2 at(camera->WorldToScreenPoint(b.object().transform().position()));
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }
  FollowInstagramPanelView* Panel() const {
    return dynamic_cast<FollowInstagramPanelView*>(manager->FindView(InstagramButton::kPanelId));
  }
  int ViewCount() const { return static_cast<int>(social.prefs->GetInt(InstagramButton::kViewCountKey, 0)); }
};

// Two names for one fixture, so that each group of tests can be instantiated with only its own
// parameter value.
class WithPanel : public InstagramButtonTest {};
class WithoutPanel : public InstagramButtonTest {};

TEST_P(WithPanel, EitherAnswerCompletesTheButtonAndGivesTheInputBack) {
  for (bool follow : {false, true}) {
    SCOPED_TRACE(follow ? "follow" : "close");
    // The first round's button stays in the world, so the second stands at x = 0.6 instead of
    // -0.6, clear of the first one's tap point.
    InstagramButton* button = Spawn({follow ? 0.6F : -0.6F, 0, 2});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->moduleType, ModuleType::InstagramButton);
    const int before = ViewCount();

    Tap(*button);
    EXPECT_TRUE(host.holding);  // the countdown stops while the panel is open
    EXPECT_EQ(ViewCount(), before + 1);
    EXPECT_TRUE(button->m_inactiveState->activeSelf());
    EXPECT_FALSE(button->m_activeState->activeSelf());
    EXPECT_FALSE(button->completed);
    world.TickFrames(1);
    FollowInstagramPanelView* panel = Panel();
    ASSERT_NE(panel, nullptr);

    if (follow) {
      panel->followButton->Press();
    } else {
      panel->closeButton->Press();
    }
    // The answer runs inside Press, so completion and release are checked before another frame;
    // the view's removal is checked one frame later.
    EXPECT_TRUE(button->completed);
    EXPECT_FALSE(host.holding);
    world.TickFrames(1);
    EXPECT_EQ(Panel(), nullptr);
  }
  EXPECT_EQ(host.completedModules.size(), 2U);
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"button", "button"}));
}

TEST_P(WithPanel, ItsHintIsATapOnItThenATapOnTheOpenPanelsCloseButton) {
  InstagramButton* button = Spawn({0, 0, 2});
  ASSERT_NE(button, nullptr);
  SolveHint hint = button->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 1U);
  EXPECT_EQ(hint.steps[0].verb, SolveVerb::Tap);
  EXPECT_EQ(hint.steps[0].target, button->object().Path());

  Tap(*button);
  world.TickFrames(1);
  ASSERT_NE(Panel(), nullptr);
  hint = button->GetSolveHint();
  ASSERT_EQ(hint.steps.size(), 1U);
  EXPECT_EQ(hint.steps[0].verb, SolveVerb::Tap);
  EXPECT_EQ(hint.steps[0].target, Panel()->closeButton->object().Path());
  Panel()->closeButton->Press();
  EXPECT_TRUE(button->GetSolveHint().steps.empty());
}

TEST_P(WithPanel, APanelThatGoesAwayWithoutAnAnswerStillReleasesTheBomb) {
  InstagramButton* button = Spawn({0, 0, 2});
  Tap(*button);
  world.TickFrames(1);
  ASSERT_TRUE(host.holding);
  // Neither panel button is pressed: the presenter answers this opening as closed, which still
  // reaches CloseInstagramPanel(false).
  manager->CloseWindow(InstagramButton::kPanelId);
  world.TickFrames(1);
  EXPECT_TRUE(button->completed);
  EXPECT_FALSE(host.holding);
  EXPECT_EQ(host.completedModules.size(), 1U);
}

TEST_P(WithPanel, ABombRemovedWhileThePanelIsOpenLeavesNoHold) {
  InstagramButton* button = Spawn({0, 0, 2});
  Tap(*button);
  world.TickFrames(1);
  ASSERT_TRUE(host.holding);
  // OnDestroy gives the input back through ReleaseInput, which does not complete the module.
  world.Destroy(&button->object());
  world.TickFrames(1);
  EXPECT_FALSE(host.holding);
  // The panel's later answer finds no button and changes nothing.
  ASSERT_NE(Panel(), nullptr);
  Panel()->closeButton->Press();
  EXPECT_TRUE(host.completedModules.empty());
}

TEST_P(WithoutPanel, WhenNoPanelCanBeShownTheButtonCompletesAtOnceWithoutHoldingTheInput) {
  InstagramButton* button = Spawn({0, 0, 2});
  Tap(*button);
  EXPECT_TRUE(button->completed);
  // Stricter than checking holding alone: a hold taken and dropped again would also end as false,
  // but would count two changes.
  EXPECT_EQ(host.holdChanges, 0);
  EXPECT_FALSE(host.holding);
  // Interact returns before it stores the count, so a panel that never opened is not counted as a
  // view.
  EXPECT_EQ(ViewCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Panel, WithPanel, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(NoPanel, WithoutPanel, ::testing::Values(false));

}  // namespace
}  // namespace game
