/*
 * Carries out device requests through SDL and falls back to a log line or a cancel answer where
 * the desktop cannot serve them. The haptic device is opened by the first buzz that needs it, kept
 * for later ones and released in the destructor. Addresses pass the shared check before the
 * headless setting is looked at, and dialogs run their callback before returning.
 */
#include "engine/device/sdl_device.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/log.h"

namespace engine {

SdlDevice::SdlDevice(Settings settings) : m_settings(settings) {}

SdlDevice::~SdlDevice() {
  // The device is closed before the subsystem it belongs to is shut down.
  if (m_haptic) SDL_HapticClose(m_haptic);
  if (m_hapticSubsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlDevice::OpenHaptic() {
  // Looked up once, on the first buzz: most desktops have no haptic device, and scanning for
  // one is not free.
  if (m_hapticTried) return m_haptic != nullptr;
  // Set before the attempt, so a failure is remembered too and later buzzes go straight to the
  // log.
  m_hapticTried = true;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    log::Debug("SdlDevice: no haptic support: {0}", SDL_GetError());
    return false;
  }
  m_hapticSubsystem = true;
  // Stops at the first device that can rumble; those that open but cannot are closed again.
  for (int i = 0; i < SDL_NumHaptics() && !m_haptic; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      m_haptic = haptic;
    } else {
      SDL_HapticClose(haptic);
    }
  }
  return m_haptic != nullptr;
}

void SdlDevice::Vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  // 1.0 is full strength. A failed play falls through to the log line, like a missing device.
  if (OpenHaptic() && SDL_HapticRumblePlay(m_haptic, 1.0F, static_cast<Uint32>(milliseconds)) == 0) return;
  log::Info("Vibrate {0} ms", milliseconds);
}

bool SdlDevice::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    log::Warning("OpenUrl refused \"{0}\": only http, https and mailto addresses are opened", url);
    return false;
  }
  if (m_settings.headless) {
    log::Info("OpenUrl {0} (headless: not opened)", url);
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Warning("OpenUrl {0} failed: {1}", url, SDL_GetError());
    return false;
  }
  return true;
}

void SdlDevice::ShowDialog(const std::string& title, const std::string& message, const std::string& okText,
                           const std::string& cancelText, DialogCallback callback) {
  bool ok = false;
  if (m_settings.headless) {
    log::Info("Dialog \"{0}\" not shown (headless): answered \"{1}\"", title, cancelText);
  } else {
    // The ids 0 and 1 are what SDL reports in `pressed`; Escape triggers cancel and Return
    // triggers OK.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, cancelText.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, okText.c_str()},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    // Null when no GL window is current, which gives a dialog without a parent.
    data.window = SDL_GL_GetCurrentWindow();
    data.title = title.c_str();
    data.message = message.c_str();
    data.numbuttons = 2;
    data.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
      log::Warning("Dialog \"{0}\" could not be shown ({1}): answered \"{2}\"", title, SDL_GetError(), cancelText);
    } else {
      ok = pressed == 1;  // -1 when the box was closed without a button
    }
  }
  if (callback) callback(ok);
}

std::string SdlDevice::LanguageCode(std::string_view locale) {
  const size_t end = locale.find_first_of("_-.@");
  // Without a separator `end` is npos and the whole text is taken.
  const std::string_view language = locale.substr(0, end);
  if (language.size() != 2) return {};
  std::string code;
  for (char ch : language) {
    if (!std::isalpha(static_cast<unsigned char>(ch))) return {};
    code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  }
  return code;
}

std::string SdlDevice::Language() const {
  std::string code;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL lists locales by preference and ends the array with a null language; the first one
    // giving a two-letter code wins.
    for (const SDL_Locale* l = locales; l->language && code.empty(); ++l) code = LanguageCode(l->language);
    SDL_free(locales);
  }
  return code.empty() ? "en" : code;
}

void SdlDevice::RequestStoreReview() {
  log::Info("RequestStoreReview: no store on this platform");
}

}  // namespace engine
