#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Container;
class Device;
}  // namespace engine

namespace game {

/// Vibration for gameplay feedback, through the device service of the container it was
/// initialised with. The device is looked up once, at the first vibration. Without a
/// device the calls only log. Callers check the player's vibration setting themselves.
class Haptic {
 public:
  static constexpr const char* vibrateMethodName = "vibrate";
  static constexpr const char* cancelMethodName = "cancel";
  /// The buzz of a plain Vibrate().
  static constexpr int64_t kDefaultMilliseconds = 250;

  /// Where the device service will be found; forgets a device found before.
  static void Initialize(engine::Container& container);
  /// Forgets the container and the device (tests, shutdown).
  static void Reset();

  static void Vibrate();
  static void Vibrate(int64_t milliseconds);
  /// `pattern` alternates waits and buzzes, starting with a wait. The device only buzzes
  /// for a duration, so the pattern plays once as one buzz as long as its buzzes together;
  /// `repeat` (the index to loop from, -1 for none) cannot loop and is ignored.
  static void Vibrate(const std::vector<int64_t>& pattern, int32_t repeat);
  /// The device has no way to stop a buzz early; buzzes are short, so this only logs.
  static void Cancel();
  [[nodiscard]] static bool HasVibrator() { return true; }
  [[nodiscard]] static bool isAndroid() { return true; }

 private:
  static engine::Device* Device();
};

}  // namespace game
