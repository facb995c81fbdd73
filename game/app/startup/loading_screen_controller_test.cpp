/*
 * Checks the progress screen alone, on objects built in code and without a controller. Each test
 * calls Initialize first and then ticks the world, so that Update moves the shown value between
 * the calls.
 */
#include "game/app/startup/loading_screen_controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

class LoadingScreenControllerTest : public ::testing::Test {
 protected:
  LoadingScreenControllerTest() {
    engine::Object* root = world.CreateObject("screen");
    // Inactive from the start, so the tests can see that Initialize activates it.
    root->SetActive(false);
    bar = world.CreateObject("bar", root)->AddComponent<engine::Image>();
    text = world.CreateObject("percent", root)->AddComponent<engine::Text>();
    screen = root->AddComponent<LoadingScreenController>();
    screen->m_bar = bar;
    screen->m_percentText = text;
  }

  engine::World world;
  engine::Image* bar = nullptr;
  engine::Text* text = nullptr;
  LoadingScreenController* screen = nullptr;
};

TEST_F(LoadingScreenControllerTest, InitializeShowsTheScreenAtZeroAimingAtOne) {
  // A leftover fill, which Initialize has to reset to 0.
  bar->fillAmount = 0.7F;
  screen->Initialize();
  EXPECT_TRUE(screen->object().activeSelf());
  EXPECT_EQ(text->text, "0%");
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.0F);
  EXPECT_EQ(bar->type, engine::ImageType::Filled);
  EXPECT_FLOAT_EQ(screen->target(), 1.0F);
  EXPECT_TRUE(screen->isAnimating());
}

TEST_F(LoadingScreenControllerTest, TheShownValueEasesTowardsTheTargetByFrameTimeTimesSpeed) {
  screen->Initialize();
  screen->ChangeProgress(0.5F);
  world.TickFrames(1, 0.1F);
  // One frame of 0.1 s at speed 0.5 covers 5 % of the distance.
  EXPECT_NEAR(screen->shownValue(), 0.025F, 1e-5F);
  EXPECT_FLOAT_EQ(bar->fillAmount, screen->shownValue());
  // After 102 frames, 0.95^102 or about 0.5 % of the distance is left, so the value is about 0.497
  // and the text reads 49%.
  world.TickFrames(101, 0.1F);
  EXPECT_GT(screen->shownValue(), 0.49F);
  EXPECT_LE(screen->shownValue(), 0.5F);
  EXPECT_EQ(text->text, "49%");  // truncated, never rounded up past what the bar shows
}

TEST_F(LoadingScreenControllerTest, ANewTargetRestartsTheShownValueFromThePreviousTarget) {
  screen->Initialize();
  screen->ChangeProgress(0.45F);
  EXPECT_FLOAT_EQ(screen->shownValue(), 0.0F);
  // These frames bring the shown value only part of the way to 0.45; the next call drops that
  // position and continues from 0.45 itself.
  world.TickFrames(10);
  screen->ChangeProgress(0.75F);
  EXPECT_FLOAT_EQ(screen->shownValue(), 0.45F);
  EXPECT_FLOAT_EQ(screen->previousTarget(), 0.75F);
  EXPECT_FLOAT_EQ(screen->target(), 0.75F);
  EXPECT_EQ(text->text, "45%");
}

TEST_F(LoadingScreenControllerTest, EndProgressFillsTheBarAndStopsTheAnimation) {
  screen->Initialize();
  screen->ChangeProgress(1.0F);
  world.TickFrames(5);
  screen->EndProgress();
  EXPECT_EQ(text->text, "100%");
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0F);
  // Further frames must leave the text alone, since Update returns early once the animation has
  // stopped.
  world.TickFrames(5);
  EXPECT_EQ(text->text, "100%");
  screen->DeInitialize();
  EXPECT_FALSE(screen->object().activeSelf());
}

TEST_F(LoadingScreenControllerTest, WithoutPercentsTheTextIsHidden) {
  screen->m_usePercents = false;
  screen->Initialize();
  // Only the text's own object is switched off; the bar keeps working.
  EXPECT_FALSE(text->object().activeSelf());
}

}  // namespace
}  // namespace game
