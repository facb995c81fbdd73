/*
 * Runs the vibration calls first without a container and then against a fake device that records
 * each duration. The state is static, so the test resets it at both ends.
 */
#include "game/rewards/haptic.h"

#include <gtest/gtest.h>

#include "engine/device/fake_device.h"
#include "engine/di/container.h"

namespace game {
namespace {

TEST(HapticTest, BuzzesTheContainersDeviceOrDoesNothingWithoutOne) {
  Haptic::Reset();
  Haptic::Vibrate(25);  // no container: logged only

  engine::Container container;
  auto device = std::make_shared<engine::FakeDevice>();
  container.BindSingle<engine::Device>(device);
  Haptic::Initialize(container);
  struct Case {
    std::function<void()> call;
    std::vector<int> buzzes;
  };
  const Case cases[] = {
      {[] { Haptic::Vibrate(25); }, {25}},
      {[] { Haptic::Vibrate(); }, {static_cast<int>(Haptic::kDefaultMilliseconds)}},
      {[] {
         Haptic::Vibrate({100, 30, 50, 20}, -1);
       },
       {50}},                                   // waits 100 and 50 are skipped
      {[] { Haptic::Vibrate({100}, 0); }, {}},  // no buzz in the pattern
      {[] { Haptic::Vibrate(0); }, {}},
  };
  for (const auto& c : cases) {
    // Emptied before each call, so a case sees only its own buzzes and an empty expectation really
    // means none.
    device->vibrations.clear();
    c.call();
    EXPECT_EQ(device->vibrations, c.buzzes);
  }
  // The static state points at the container local to this test, so it has to be dropped before
  // that container goes.
  Haptic::Reset();
}

}  // namespace
}  // namespace game
