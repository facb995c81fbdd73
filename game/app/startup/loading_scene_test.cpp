// The game's own loading scene, from the real content directory, with a stand-in for the
// game scene: its timing and the unreadable-profile flow end to end.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/app/profile/i_item.h"
#include "game/app/profile/recover_unreadable_profile_command.h"
#include "game/app/profile/stored_json.h"
#include "game/app/startup/loading_controller.h"
#include "game/app/startup/startup_test_world.h"

namespace game {
namespace {

using testing::StartupWorld;

// The placeholder has to carry the scene name that the real loading scene asks for.
constexpr const char* kGameScene = "Bomb3D_Casual";

// Runs the real loading scene against a placeholder game scene. Both have to be written before
// Start, which loads the scene and subscribes to completion.
class LoadingSceneTest : public ::testing::Test {
 protected:
  LoadingSceneTest() {
    w.CopyRealLoadingScene();
    w.WritePlaceholderScene(kGameScene);
  }

  LoadingController* Start() {
    engine::Scene* scene = w.world->LoadScene("Loading");
    EXPECT_NE(scene, nullptr);
    // Reports each content error as its own failure, so one run lists them all.
    for (const auto& e : w.content->errors()) ADD_FAILURE() << e.ToString();
    LoadingController* controller = LoadingController::Instance;
    if (controller) controller->OnLoadCompleteEvent.Add([this] { completedAt.push_back(w.world->time().time); });
    return controller;
  }
  // The limit is compared with the world time itself, not with the time since the call.
  void TickUntilComplete(double limit = 10.0) {
    while (completedAt.empty() && w.world->time().time < limit) w.world->TickFrames(1);
  }

  StartupWorld w;
  std::vector<double> completedAt;
};

TEST_F(LoadingSceneTest, SplashThenLoadingScreenThenTheGameScene) {
  LoadingController* controller = Start();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(engine::Camera::main(*w.world), nullptr);
  // Three frames are far less than the 2.5 s splash, so the loading screen must still be hidden.
  w.world->TickFrames(3);
  engine::Object* splash = w.world->Find("Canvas/Splash");
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_EQ(splash->GetComponent<engine::Animator>()->GetCurrentStateInfo().name, "splash");
  EXPECT_FALSE(w.world->Find("Canvas/LoadingScreen")->activeSelf());

  TickUntilComplete();
  ASSERT_EQ(completedAt.size(), 1U);
  // Splash (2.5 s) + one frame + the remote-configuration waiter, which has no source and
  // waits out its 3 s + the final fill (0.5 s) + the hold (0.5 s), plus a few frames.
  EXPECT_GE(completedAt[0], 6.5);
  // The slack of 0.15 s is nine frames at 60 frames per second, shared by all the hand-overs
  // between the steps.
  EXPECT_LE(completedAt[0], 6.5 + 0.15);
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_FALSE(w.world->Find("Canvas/LoadingScreen")->activeSelf());
  EXPECT_TRUE(w.IsLoaded(kGameScene));
  EXPECT_EQ(engine::Camera::main(*w.world), nullptr) << "the loading camera is off";
  EXPECT_FALSE(controller->HasStartupError());
  EXPECT_FALSE(w.world->Find("Canvas/ErrorPanel")->activeSelf());
  // With nothing stored beforehand, start-up has created a profile that already holds the Coins
  // item.
  ASSERT_NE(w.user().GetItem("Coins"), nullptr);
}

TEST_F(LoadingSceneTest, AnUnreadableProfileShowsTheMessageAndANewProfileCarriesOnStartUp) {
  testing::LogCapture log(engine::log::Level::Error);
  // Cut off inside a string, so it cannot be parsed as JSON, yet it still holds data worth
  // keeping.
  const std::string corrupt = "{\"Id\": \"Player7\", \"Items\": [{\"$type\": \"Model.Item.Currency.Coins";
  // Stored before Start, because the profile is read during start-up.
  ASSERT_TRUE(w.prefs->SetString("User", corrupt));
  LoadingController* controller = Start();
  ASSERT_NE(controller, nullptr);
  TickUntilComplete();
  // A failed profile load does not hold up the loading screen; the failure is shown separately,
  // once the screen is gone.
  ASSERT_EQ(completedAt.size(), 1U) << "the loading screen completes and hides";
  EXPECT_FALSE(w.world->Find("Canvas/LoadingScreen")->activeSelf());
  EXPECT_EQ(log.Count("Error on execute command LoadUserCommand. Sequence command failed."), 1);

  // The message replaces the blank screen; nothing has touched the stored text.
  w.world->Tick(3.0);
  ASSERT_TRUE(controller->HasStartupError());
  EXPECT_NE(controller->StartupErrorMessage().find("could not be read"), std::string::npos);
  EXPECT_TRUE(w.world->Find("Canvas/ErrorPanel")->activeInHierarchy());
  EXPECT_EQ(w.world->Find("Canvas/ErrorPanel/Card/Message")->GetComponent<engine::Text>()->text,
            controller->StartupErrorMessage());
  EXPECT_FALSE(w.IsLoaded(kGameScene));
  // The stored text stays untouched and no side copy exists until the player chooses.
  EXPECT_EQ(w.prefs->GetString("User"), corrupt);
  EXPECT_FALSE(w.prefs->HasKey(RecoverUnreadableProfileCommand::kSideKey));

  // The player's choice: the button on the panel.
  auto* button = w.world->Find("Canvas/ErrorPanel/Card/Button")->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  // The handler runs within Press: the side copy, the new profile and the hidden panel are all
  // checked without a tick in between.
  button->Press();
  EXPECT_EQ(w.prefs->GetString(RecoverUnreadableProfileCommand::kSideKey), corrupt);
  auto coins = w.user().GetItem("Coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->Value(), 0.0);
  EXPECT_FALSE(controller->HasStartupError());
  EXPECT_FALSE(w.world->Find("Canvas/ErrorPanel")->activeSelf());
  // The first choice cleared the error, so a second call is refused.
  EXPECT_FALSE(controller->StartNewProfile()) << "nothing left to choose";
  // Unlike the profile, the game scene needs some frames to load.
  w.world->TickFrames(3);
  EXPECT_TRUE(w.IsLoaded(kGameScene));
  const StoredJson stored = StoredJson::parse(w.prefs->GetString("User"));
  // The new profile's own id, not the Player7 of the unreadable text, which now lives only under
  // the side key.
  EXPECT_EQ(stored["Id"], "TestUserId");
}

TEST_F(LoadingSceneTest, StartNewProfileIsRefusedWhileNoMessageIsShown) {
  LoadingController* controller = Start();
  // Ten frames in, the splash is still running and no error has been raised, so the call must be
  // refused and leave no side copy.
  w.world->TickFrames(10);
  EXPECT_FALSE(controller->StartNewProfile());
  EXPECT_FALSE(w.prefs->HasKey(RecoverUnreadableProfileCommand::kSideKey));
}

}  // namespace
}  // namespace game
