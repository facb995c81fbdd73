#include "game/rewards/fortune_wheel_manager.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/rewards/coins_gift_config.h"
#include "game/rewards/gifts_resources.h"

namespace game {
namespace {

std::shared_ptr<GiftsResources> Catalogue() {
  GiftsResourcesGroup group;
  group.giftResourcesDatas.push_back({std::make_shared<CoinsGiftConfig>("coin_100", "Coins", 100), "", ""});
  return std::make_shared<GiftsResources>(std::vector<GiftsResourcesGroup>{group});
}

// A wheel that cannot be built goes away at once, and says so exactly once, so that the
// victory panel's buttons come; a free wheel turns exactly once and then goes away once.
TEST(FortuneWheelManagerTest, AWheelGoesAwayOnceWhetherItCouldNotBeBuiltOrWasSpun) {
  struct Case {
    const char* what;
    std::vector<PostLevelWheels> wheels;
    int spins;
  };
  const Case cases[] = {
      {"no wheel to borrow", {}, 0},
      {"a gift the catalogue lacks", {{3, true, {{1, 0, "coin_100"}, {1, 0, "robot"}}}}, 0},
      {"a free wheel, spun", {{3, true, {{1, 0, "coin_100"}, {1, 0, "coin_100"}}}}, 1},
  };
  for (const Case& c : cases) {
    engine::World world;
    engine::Object* holder = world.CreateObject("wheel");
    auto* wheel = holder->AddComponent<FortuneWheelManager>();
    auto config = std::make_shared<WheelGiftConfig>();
    config->postLevelsWheels = c.wheels;
    wheel->Use(config, Catalogue());
    int gone = 0;
    wheel->OnDisapearanceEvent.Add([&] { ++gone; });
    wheel->Configure(3);
    if (c.spins > 0) {
      EXPECT_TRUE(wheel->IsOpen()) << c.what;
      EXPECT_TRUE(wheel->IsFree()) << c.what;
      wheel->TurnWheel();
      wheel->TurnWheel();  // a second tap while it turns changes nothing
      world.TickFrames(60 * 6);
      EXPECT_EQ(wheel->Spins(), 1) << c.what;
      EXPECT_FALSE(wheel->Won().empty() && wheel->IsOpen()) << c.what;
    }
    EXPECT_FALSE(wheel->IsOpen()) << c.what;
    EXPECT_EQ(gone, 1) << c.what;
  }
}

}  // namespace
}  // namespace game
