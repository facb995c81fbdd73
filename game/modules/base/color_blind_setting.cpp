/*
 * Mirrors a stored preference in memory and raises an event when the value in effect changes.
 * Reads on waking and on each update, as well as writes through SetEnabled, all end in Apply,
 * which ignores a value already in force, so polling does not repeat the event.
 */
#include "game/modules/base/color_blind_setting.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ColorBlindSetting)

void ColorBlindSetting::Inject(engine::Container& container) {
  m_prefs = container.Optional<engine::PlayerPrefs>();
  container.BindComponent<ColorBlindSetting>(*this);
}

void ColorBlindSetting::Awake() {
  ReadStored();
}

void ColorBlindSetting::Update() {
  ReadStored();
}

void ColorBlindSetting::ReadStored() {
  if (m_prefs == nullptr) return;
  const engine::PrefType type = m_prefs->GetType(kPrefsKey);
  if (type == engine::PrefType::None) {
    // A readable or absent value re-arms the warning, so a later bad one is reported again.
    m_reportedUnreadable = false;
    Apply(false);
    return;
  }
  // -1 sends a value of another type down the same path as an out-of-range integer.
  const int64_t value = type == engine::PrefType::Int ? m_prefs->GetInt(kPrefsKey) : -1;
  if (value == 0 || value == 1) {
    m_reportedUnreadable = false;
    Apply(value == 1);
    return;
  }
  if (!m_reportedUnreadable) {
    engine::log::Warning(
        "ColorBlindSetting: the stored \"{0}\" is unreadable (expected 0 or 1); the colour letters stay off and the "
        "stored value is kept",
        kPrefsKey);
    m_reportedUnreadable = true;
  }
  Apply(false);
}

bool ColorBlindSetting::SetEnabled(bool on) {
  // Stored before it is applied, since the next update would otherwise read the old value and
  // switch back.
  if (m_prefs == nullptr || !m_prefs->SetInt(kPrefsKey, on ? 1 : 0)) {
    engine::log::Warning(
        "ColorBlindSetting: the colour letters cannot be switched {0}: the preference cannot be stored",
        on ? "on" : "off");
    return false;
  }
  m_reportedUnreadable = false;
  Apply(on);
  return true;
}

void ColorBlindSetting::Apply(bool on) {
  if (on == m_enabled) return;
  m_enabled = on;
  onChanged.Invoke(on);
}

std::string ColorBlindSetting::LetterOf(std::string_view colorName) {
  const size_t first = colorName.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Without a second space the length exceeds the rest and substr cuts it to fit; " dark blue"
  // gives "dark".
  const std::string_view word = colorName.substr(first, colorName.find(' ', first) - first);
  std::string upper;
  for (const char c : word) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper == "BLACK") return "K";
  return upper.substr(0, 1);
}

}  // namespace game
