/*
 * Drives the progress bar prefab in a headless world and checks its icons, fill and marker between
 * ticks of world time. Ticks of 0.6 s outlast the 0.5 s animations, while shorter ones look at
 * them midway. The last test checks the delay of PointsAnimationManager in the same way.
 */
#include "game/screens/hud/progression_bar_ui_helper.h"

#include <gtest/gtest.h>

#include "game/screens/hud/hud_test_world.h"
#include "game/screens/hud/points_animation_manager.h"
#include "game/screens/hud/progression_bar_segment.h"

namespace game {
namespace {

using Mark = ProgressionBarSegment::Mark;

class ProgressBarTest : public ::testing::Test {
 protected:
  // Fatal assertions here stop GoogleTest from running the test body, so the tests can use `bar`
  // without a null check.
  void SetUp() override {
    engine::Object* root = w.Spawn("ui/hud/progress_bar");
    ASSERT_NE(root, nullptr);
    bar = root->GetComponent<ProgressionBarUIHelper>();
    ASSERT_NE(bar, nullptr);
  }

  [[nodiscard]] int Icons() const { return static_cast<int>(bar->SublevelRects().size()); }
  [[nodiscard]] engine::RectTransform& Icon(int i) const { return *bar->SublevelRects()[static_cast<size_t>(i)].get(); }
  [[nodiscard]] float Scale(int i) const { return Icon(i).transform().localScale().x; }
  [[nodiscard]] bool CompleteShown() const { return bar->m_completeLevelDummy->activeSelf(); }

  testing::HudTestWorld w;
  ProgressionBarUIHelper* bar = nullptr;
};

TEST_F(ProgressBarTest, ThreeBombsBuildFiveIconsWithHiddenEndsAndStartAtAQuarter) {
  bar->SetupRankBar(3, 4);
  EXPECT_EQ(bar->numberOfSegments, 4);
  ASSERT_EQ(Icons(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(Icon(i).anchorMin.x, static_cast<float>(i) / 4.0F);
    EXPECT_FLOAT_EQ(Icon(i).anchorMax.x, static_cast<float>(i) / 4.0F);
    EXPECT_EQ(Icon(i).object().activeSelf(), i != 0 && i != 4);
  }
  EXPECT_FLOAT_EQ(bar->Slider(), 0.25F);
  EXPECT_FLOAT_EQ(bar->SegmentsSlider()->fillAmount, 0.25F);
  EXPECT_EQ(bar->currentLevelText->text, "5");
  EXPECT_EQ(bar->nextLevelText->text, "6");
  EXPECT_EQ(bar->m_nextLevelCompleteText->text, "6");

  EXPECT_EQ(bar->Segment(1)->mark(), Mark::Number) << "the first bomb's icon grows in over half a second";
  // Halfway through the 0.5 s growth from 1 to 1.3 the scale is near 1.15; the next tick brings
  // the total to 0.55 s, past its end.
  w.world.Tick(0.25);
  EXPECT_GT(Scale(1), 1.05F);
  EXPECT_LT(Scale(1), 1.3F);
  w.world.Tick(0.3);
  EXPECT_FLOAT_EQ(Scale(1), bar->m_segmentSelectedScale.x);
  EXPECT_EQ(bar->Segment(1)->mark(), Mark::Active);
  EXPECT_EQ(bar->Segment(2)->mark(), Mark::Number);
}

TEST_F(ProgressBarTest, TheLastBombFillsToTheEndOverHalfASecondThenShowsTheCompleteMarker) {
  bar->SetupRankBar(3, 0);
  w.world.Tick(0.6);
  bar->SetSegmentColor(1);
  w.world.Tick(0.6);
  // The fill ends on its last interpolated value. It moves 0.25 in 0.5 s, so a tolerance of 0.01
  // allows for a last step of up to 0.02 s.
  EXPECT_NEAR(bar->Slider(), 0.5F, 0.01F);
  bar->SetSegmentColor(2);
  w.world.Tick(0.6);
  EXPECT_NEAR(bar->Slider(), 0.75F, 0.01F);
  EXPECT_FALSE(CompleteShown());

  bar->SetSegmentColor(3);
  w.world.Tick(0.25);
  EXPECT_GT(bar->Slider(), 0.8F);
  EXPECT_LT(bar->Slider(), 0.95F);
  EXPECT_FALSE(CompleteShown()) << "the marker waits for the end of the fill";
  w.world.Tick(0.3);
  EXPECT_FALSE(bar->IsFilling());
  EXPECT_NEAR(bar->Slider(), 1.0F, 0.02F);
  EXPECT_TRUE(CompleteShown());
  EXPECT_EQ(bar->Segment(3)->mark(), Mark::Defused);
  EXPECT_FLOAT_EQ(Scale(3), bar->m_segmentDefaultScale.x);
  EXPECT_EQ(bar->Segment(4)->mark(), Mark::Active) << "the hidden end icon is selected last";
}

// One bomb gives 1 + 1 = 2 segments and three icons, with the bomb's own at 1 / 2. Defusing it
// fills to (1 + 1) / (3 - 1) = 1, and 3 == 1 + 2 makes it the last.
TEST_F(ProgressBarTest, ASingleBombStillBuildsTwoSegmentsAndFillsToTheEnd) {
  bar->SetupRankBar(1, 0);
  EXPECT_EQ(bar->numberOfSegments, 2);
  ASSERT_EQ(Icons(), 3);
  EXPECT_FLOAT_EQ(Icon(1).anchorMin.x, 0.5F);
  EXPECT_TRUE(bar->m_segmentsSlider->activeSelf());
  EXPECT_FLOAT_EQ(bar->Slider(), 0.5F);
  w.world.Tick(0.6);
  bar->SetSegmentColor(1);
  w.world.Tick(0.6);
  EXPECT_NEAR(bar->Slider(), 1.0F, 0.02F);
  EXPECT_TRUE(CompleteShown());
}

// Zero bombs still make numberOfSegments 1, below the 2 that Create needs, so it hides the slider
// and returns before cloning.
TEST_F(ProgressBarTest, NoBombsHideTheSliderAndBuildNoIcons) {
  bar->SetupRankBar(0, 0);
  EXPECT_EQ(Icons(), 0);
  EXPECT_FALSE(bar->m_segmentsSlider->activeSelf());
}

TEST_F(ProgressBarTest, AnInactiveBarMarksIconsAtOnceWithoutFilling) {
  bar->SetupRankBar(3, 0);
  w.world.Tick(0.6);
  // From here SetSegmentColor takes the branches without routines: marks and scales change within
  // the call, and the fill keeps the 1 / 4 set up for three bombs.
  bar->object().SetActive(false);
  bar->SetSegmentColor(1);
  EXPECT_EQ(bar->Segment(1)->mark(), Mark::Defused);
  EXPECT_FLOAT_EQ(Scale(1), bar->m_segmentDefaultScale.x);
  EXPECT_EQ(bar->Segment(2)->mark(), Mark::Active);
  EXPECT_FLOAT_EQ(Scale(2), bar->m_segmentSelectedScale.x);
  EXPECT_FALSE(bar->IsFilling());
  w.world.Tick(0.6);
  EXPECT_FLOAT_EQ(bar->Slider(), 0.25F) << "the fill stays where it was";
}

TEST_F(ProgressBarTest, ARebuildInTheSameFrameCountsOnlyTheNewIcons) {
  // During a frame the icons of the first build are destroyed only at its end; the fill
  // target must not count them.
  w.world.Post([this] {
    bar->SetupRankBar(3, 0);
    bar->SetupRankBar(1, 0);
    bar->SetSegmentColor(1);
    // Five old icons plus three new ones make 8 children. Counting those, the fill would aim for 2
    // / 7 and the marker would never show, as 8 is not 1 + 2.
    EXPECT_EQ(bar->segmentsParent->object().childCount(), 8U) << "the first icons are still there this frame";
  });
  w.world.Tick(0.6);
  EXPECT_NEAR(bar->Slider(), 1.0F, 0.02F);
  EXPECT_TRUE(CompleteShown());
  EXPECT_EQ(bar->segmentsParent->object().childCount(), 3U);
}

TEST_F(ProgressBarTest, ResetAllSublevelsGivesEveryIconThePlainActiveLook) {
  bar->SetupRankBar(3, 0);
  // Leaves the first selection about a fifth of the way through, so the reset has a running
  // animation to stop.
  w.world.Tick(0.1);
  bar->ResetAllSublevels();
  w.world.Tick(0.6);
  for (int i = 0; i < Icons(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bar->Segment(i)->mark(), Mark::Active);
    EXPECT_FLOAT_EQ(Scale(i), bar->m_segmentDefaultScale.x) << "the stopped selection no longer grows an icon";
  }
}

TEST_F(ProgressBarTest, RepositioningSpreadsTheRemainingIconsFromTheLeftEdge) {
  bar->SetupRankBar(3, 0);
  w.world.TickFrames(1);
  const float width = bar->segmentsParent->rect().width;
  ASSERT_GT(width, 0.0F);
  bar->RepositioningRects(1);  // three icons left over two gaps
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(Icon(i).object().activeSelf()) << i;
  for (int i = 2; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Icon(i).object().activeSelf());
    EXPECT_FLOAT_EQ(Icon(i).anchorMin.x, 0.0F);
    EXPECT_FLOAT_EQ(Icon(i).anchoredPosition.x, width / 2.0F * static_cast<float>(i - 2));
  }
  EXPECT_FLOAT_EQ(bar->Slider(), 0.0F);
  // 4 - 3 - 1 leaves no gap, so the call returns early and the icons from the previous spread stay
  // visible.
  bar->RepositioningRects(3);  // nothing left to spread: unchanged
  EXPECT_TRUE(Icon(2).object().activeSelf());
}

TEST(PointsAnimationManagerTest, AsksForTheNextLevelAfterItsDelay) {
  engine::World world;
  auto* manager = world.CreateObject("Points")->AddComponent<PointsAnimationManager>();
  int asked = 0;
  manager->nextLevelRequested.Add([&] { ++asked; });
  manager->NextLevel();
  // The default delay is 1 s: 0.9 s falls short of it and 1.1 s in total passes it.
  world.Tick(0.9);
  EXPECT_EQ(asked, 0);
  world.Tick(0.2);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace game
