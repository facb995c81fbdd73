// The boost as the room's counter runs it, headless: a tap refills it, each whole second
// moves one second from BoostTime to BoostProduceTime (at most one per frame, however long
// the frame), the end resets the taps, and a stored boost resumes.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/workshop/income_counter.h"
#include "game/workshop/workshop_test_world.h"

namespace game {
namespace {

class IncomeCounterTest : public ::testing::Test {
 protected:
  IncomeCounterTest() {
    w.workshop.BoostTime = 30;
    container.BindSingle<WorkshopEconomy>(*w.economy);
    world.SetContainer(&container);
    counter = world.CreateObject("Counter")->AddComponent<IncomeCounter>();
  }

  testing::WorkshopTestWorld w;
  engine::Container container;
  engine::World world;
  IncomeCounter* counter = nullptr;
};

TEST_F(IncomeCounterTest, ABoostCountsOneSecondPerFrameAtMostAndEndsWithTheTapsReset) {
  WorkshopData& d = w.Data();
  counter->ActivateBoost();
  EXPECT_EQ(d.BoostTime, 30);
  EXPECT_EQ(d.BoostTouchIndex, 1);
  EXPECT_TRUE(counter->boostShown());
  EXPECT_EQ(counter->BoostText(), "x2");
  EXPECT_EQ(counter->BoostModifier(), 2.0F);

  world.TickFrames(1, 2.5F);  // one long frame
  EXPECT_EQ(d.BoostTime, 29);
  EXPECT_EQ(d.BoostProduceTime, 1.0F);
  world.TickFrames(2);  // the second that is due follows on the next frame, then none
  EXPECT_EQ(d.BoostTime, 28);
  EXPECT_EQ(d.BoostProduceTime, 2.0F);

  counter->ActivateBoost();  // a tap refills without restarting the count of taps
  EXPECT_EQ(d.BoostTime, 30);
  EXPECT_EQ(d.BoostTouchIndex, 2);
  world.Tick(31.0);
  EXPECT_EQ(d.BoostTime, 0);
  EXPECT_EQ(d.BoostProduceTime, 32.0F);
  EXPECT_EQ(d.BoostTouchIndex, 0);
  EXPECT_FALSE(counter->boostShown());
  EXPECT_EQ(counter->BoostModifier(), 1.0F);
  const nlohmann::json stored = nlohmann::json::parse(*w.storage->ReadText(kWorkshopKey));
  EXPECT_EQ(stored["BoostTime"], 0);
  EXPECT_EQ(stored["BoostProduceTime"], 32.0);
}

TEST_F(IncomeCounterTest, AStoredBoostResumesAndTheCounterShowsTheBoostedHour) {
  w.Data().BoostTime = 12;
  counter->object().SetActive(false);
  counter->object().SetActive(true);
  EXPECT_TRUE(counter->boostShown());
  EXPECT_EQ(counter->shownValue(), 2 * 60 * (10 + 5)) << "the hourly income, boosted";
  EXPECT_EQ(counter->shownText(), "1800 / h");
  world.Tick(12.5);
  EXPECT_EQ(w.Data().BoostTime, 0);
  EXPECT_EQ(w.Data().BoostProduceTime, 12.0F);
}

}  // namespace
}  // namespace game
