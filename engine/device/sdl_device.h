#pragma once
// The desktop Device over SDL2: haptic rumble, the system URL handler, SDL message boxes and
// the preferred locales.

#include <string>
#include <string_view>

#include "engine/device/device.h"

struct _SDL_Haptic;

namespace engine {

class SdlDevice final : public Device {
 public:
  struct Settings {
    /// No window system: dialogs answer cancel and URLs are logged instead of opened.
    bool headless = false;
    /// Report the internet as unreachable (to play the offline paths on a desktop).
    bool offline = false;
  };

  SdlDevice() : SdlDevice(Settings{}) {}
  explicit SdlDevice(Settings settings);
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  void Vibrate(int milliseconds) override;
  bool OpenUrl(const std::string& url) override;
  /// Blocks while the dialog is open (SDL message boxes are modal); the callback runs before
  /// this returns.
  void ShowDialog(const std::string& title, const std::string& message, const std::string& okText,
                  const std::string& cancelText, DialogCallback callback) override;
  [[nodiscard]] std::string Language() const override;
  [[nodiscard]] bool IsInternetReachable() const override { return !m_settings.offline; }
  void RequestStoreReview() override;

  void SetOffline(bool offline) { m_settings.offline = offline; }

  /// The ISO 639-1 code of a locale's language part ("pt_BR" and "pt-BR" give "pt"), or an
  /// empty string when it has none ("C", "POSIX", "", three-letter codes).
  [[nodiscard]] static std::string LanguageCode(std::string_view locale);

 private:
  bool OpenHaptic();

  Settings m_settings;
  bool m_hapticTried = false;
  bool m_hapticSubsystem = false;
  _SDL_Haptic* m_haptic = nullptr;
};

}  // namespace engine
