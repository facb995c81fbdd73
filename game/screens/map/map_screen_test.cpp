/*
 * Tests the map screen built from its content template, with a click travelling through the input
 * queue and the UI system, or raised directly on the button's event where the hidden map must be
 * reached. ShowMap stores the action, and `plays` counts how often it ran. The last two tests
 * leave out the stored preferences and the screen's parts, to check that both are optional.
 */
#include "game/screens/map/map_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "engine/runtime/screen_point.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/levels/controller/bomb_game_manager.h"

namespace game {
namespace {

/// The map template on a phone-sized canvas, with stored preferences in memory.
class MapScreenTest : public ::testing::Test {
 protected:
  // Declared before the container that is bound to it and the world that uses both, so it outlives
  // them.
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  engine::Container container;
  engine::World world;
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  MapScreen* map = nullptr;
  int plays = 0;

  MapScreenTest() {
    world.screen().width = 1080;
    world.screen().height = 1920;
    world.screen().safeArea = {0, 0, 1080, 1920};
    world.AddSystem(std::make_unique<engine::UiSystem>());
    engine::EventSystem::Of(world);
    container.BindSingle<engine::PlayerPrefs>(*prefs);
    world.SetContainer(&container);
    engine::Object* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};
    engine::Object* root = content.Instantiate("ui/map/map_screen", canvas);
    EXPECT_NE(root, nullptr);
    // front() on the empty list is never reached: gtest evaluates the streamed message only when
    // the check fails.
    EXPECT_TRUE(content.errors().empty()) << content.errors().front().ToString();
    map = root->GetComponent<MapScreen>();
    world.TickFrames(1);
  }

  void Show(bool isWin = false, bool isLose = false) {
    map->ShowMap(isWin, isLose, [this] { ++plays; });
  }
  /// A mouse click on the centre of the play button, as a player would.
  void TapPlay() {
    const std::optional<engine::Vec2> at = engine::ScreenPointOf(world, map->m_playButton->object());
    ASSERT_TRUE(at.has_value());
    // Press and release are queued at the same point, to be taken as one click during the frames
    // that follow.
    world.input().QueueMouseButton(0, true, *at);
    world.input().QueueMouseButton(0, false, *at);
    world.TickFrames(2);
  }
};

TEST_F(MapScreenTest, TheTemplateStartsHiddenWithEveryPartWired) {
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->IsMapShown());
  ASSERT_NE(map->m_playButton.get(), nullptr);
  EXPECT_EQ(map->m_playButton->object().name, "PlayButton");
  EXPECT_NE(map->m_levelText.get(), nullptr);
  EXPECT_NE(map->m_resultText.get(), nullptr);
}

TEST_F(MapScreenTest, ShowNamesTheNextStoredLevelAndHowTheLastOneEnded) {
  struct Case {
    bool isWin;
    bool isLose;
    int progress;
    const char* level;
    const char* result;
  };
  // The caption is the stored progress + 1: progress 4 gives LEVEL 5, whatever the last result
  // was.
  for (const Case& c : {Case{false, false, 0, "LEVEL 1", ""}, Case{true, false, 4, "LEVEL 5", "Level complete!"},
                        Case{false, true, 4, "LEVEL 5", "Try again!"}}) {
    SCOPED_TRACE(c.level + std::string(" ") + c.result);
    prefs->SetInt(BombGameManager::kPlayerOverallProgressKey, c.progress);
    Show(c.isWin, c.isLose);
    EXPECT_TRUE(map->IsMapShown());
    EXPECT_EQ(map->m_levelText->text, c.level);
    EXPECT_EQ(map->m_resultText->text, c.result);
    map->HideMap();
    EXPECT_FALSE(map->IsMapShown());
  }
}

TEST_F(MapScreenTest, ATapOnPlayHidesTheMapAndStartsTheLevelOnce) {
  Show();
  world.TickFrames(1);
  // Starts true, so the check below also fails if the action never runs.
  bool shownWhenPlayed = true;
  // Replaces the action Show stored, so one tap adds one to plays, not two. OnPlayClicked hides
  // the map before it runs the action, which is why the action sees it closed.
  map->ShowMap(false, false, [&] {
    shownWhenPlayed = map->IsMapShown();
    ++plays;
  });
  TapPlay();
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(shownWhenPlayed);
  EXPECT_FALSE(map->IsMapShown());
  TapPlay();  // the hidden map takes no taps
  EXPECT_EQ(plays, 1);
}

TEST_F(MapScreenTest, AMapShownManyTimesStartsOnceForTwoClicksInOneFrame) {
  Show();
  Show();
  Show();
  EXPECT_EQ(map->m_playButton->onClick.Count(), 1U);
  map->m_playButton->onClick.Invoke();
  // The handler runs again, but the first click moved the action out, so nothing is left to start.
  map->m_playButton->onClick.Invoke();
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(map->IsMapShown());

  // The next opening brings a new action, which runs once again.
  Show();
  map->m_playButton->onClick.Invoke();
  EXPECT_EQ(plays, 2);
}

TEST_F(MapScreenTest, WithoutStoredPreferencesTheMapLeadsToTheFirstLevel) {
  // This world gets no container, so m_prefs stays null and NextLevelNumber returns 1.
  engine::World bare;
  engine::ContentLibrary bareContent{bare, DEFUSE_CONTENT_DIR};
  engine::Object* root = bareContent.Instantiate("ui/map/map_screen");
  ASSERT_NE(root, nullptr);
  auto* screen = root->GetComponent<MapScreen>();
  screen->ShowMap(true, false, [] {});
  EXPECT_EQ(screen->m_levelText->text, "LEVEL 1");
}

TEST_F(MapScreenTest, AScreenWithoutItsPartsStillOpensAndCloses) {
  engine::Object* o = world.CreateObject("BareMap");
  auto* bare = o->AddComponent<MapScreen>();
  // Switched off first, so that only ShowMap can have made it shown.
  o->SetActive(false);
  bare->ShowMap(false, true, [this] { ++plays; });
  EXPECT_TRUE(bare->IsMapShown());
  bare->HideMap();
  EXPECT_FALSE(bare->IsMapShown());
  EXPECT_EQ(plays, 0);
}

}  // namespace
}  // namespace game
