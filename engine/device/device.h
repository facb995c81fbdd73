#pragma once
// Device services the game asks of the phone or desktop it runs on. The game talks to the
// interface only; the app binds SdlDevice, tests bind FakeDevice.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Device {
 public:
  using DialogCallback = std::function<void(bool ok)>;

  virtual ~Device() = default;

  /// A short buzz of the vibrator (desktop: a rumble on a haptic device, or a log line).
  virtual void Vibrate(int milliseconds) = 0;
  /// Opens the address in the system browser or mail program. Only http, https and mailto
  /// addresses are opened; anything else is refused (and logged). Returns whether it was
  /// handed to the system.
  virtual bool OpenUrl(const std::string& url) = 0;
  /// A native two-button dialog. `callback` is called exactly once with true for the OK
  /// button and false for cancel, closing, or when no dialog can be shown.
  virtual void ShowDialog(const std::string& title, const std::string& message, const std::string& okText,
                          const std::string& cancelText, DialogCallback callback) = 0;
  /// The user's preferred language as a two-letter ISO 639-1 code ("en", "de", …).
  [[nodiscard]] virtual std::string Language() const = 0;
  [[nodiscard]] virtual bool IsInternetReachable() const = 0;
  /// Asks the store for its in-app review prompt (desktop: logged only).
  virtual void RequestStoreReview() = 0;

  /// Whether OpenUrl accepts the address: an http or https address with a host, or a
  /// mailto address with a recipient, with no spaces or control characters.
  [[nodiscard]] static bool IsOpenableUrl(std::string_view url);
};

}  // namespace engine
