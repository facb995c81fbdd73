#pragma once
// The colour-blind aid: while it is on, wires, plugs and buttons carry their colour's letter
// (ColorLetterMark) and their cards lead with it. It is a preference of its own, stored in
// PlayerPrefs under kPrefsKey, apart from the player's profile.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class PlayerPrefs;
}  // namespace engine

namespace game {

/// Sits in the game scene and is the service the modules and cards look up. The stored
/// value is 0 (off, also when absent) or 1 (on); any other value, or a value of another
/// type, is unreadable: it is reported once, the aid stays off and the stored value is
/// kept as it is until the player sets the preference. The value is read again every
/// frame, so a write from elsewhere (the automation "prefs" command) takes effect at once.
class ColorBlindSetting : public engine::Component {
  DEFUSE_COMPONENT(ColorBlindSetting)

 public:
  static constexpr const char* kPrefsKey = "color_blind_letters";

  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  void Inject(engine::Container& container) override;
  void Awake() override;
  void Update() override;

  [[nodiscard]] bool enabled() const { return m_enabled; }
  /// Stores the preference and applies it. False when it cannot be stored (no storage, or
  /// the write failed): then nothing changes and the failure is logged.
  bool SetEnabled(bool on);
  /// Heard with the new value whenever the aid is switched on or off.
  engine::Event<bool> onChanged;

  /// The letter printed for a colour name: the first letter of its first word, upper case,
  /// except that black is "K" (blue has the "B"). Empty for an empty name.
  [[nodiscard]] static std::string LetterOf(std::string_view colorName);

 private:
  void ReadStored();
  void Apply(bool on);

  engine::PlayerPrefs* m_prefs = nullptr;
  bool m_enabled = false;
  bool m_reportedUnreadable = false;
};

}  // namespace game
