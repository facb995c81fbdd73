#pragma once
// The letter of a module's colour, printed on the front of its coloured part while the
// colour-blind aid is on (ColorBlindSetting). Modules with a colour attach it when they
// wake; the printed text is made the first time the aid is on.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class ColorBlindSetting;

class ColorLetterMark : public engine::Component {
  DEFUSE_COMPONENT(ColorLetterMark)

 public:
  /// The letter shown ("R"); nothing is printed while it is empty.
  std::string letter;
  /// The colour it is printed on; the letter takes a dark or a light ink against it.
  engine::Color background = engine::Color::White();
  /// The part the letter is printed on: it sits in front of this renderer's middle.
  engine::Ref<engine::MeshRenderer> surface;
  /// Height of the letter in the module's units.
  float characterSize = 0.1F;

  template <typename T>
  static void DescribeFields(T& t) {
    t("letter", &ColorLetterMark::letter)("characterSize", &ColorLetterMark::characterSize);
  }

  /// The mark of `module` (made when it has none), showing the letter of `colorName` on
  /// `surface`, which wears `color`.
  static ColorLetterMark& Attach(engine::Object& module, const std::string& colorName, engine::Color color,
                                 engine::MeshRenderer* surface);

  void Inject(engine::Container& container) override;
  void Update() override;

  /// Whether the letter is printed now.
  [[nodiscard]] bool shown() const;
  /// The letter while it is printed, else empty (what the module's card leads with).
  [[nodiscard]] std::string shownLetter() const { return shown() ? letter : std::string(); }

 private:
  void Show(bool visible);

  engine::ServiceRef<ColorBlindSetting> m_setting;
  engine::Ref<engine::TextMesh> m_text;
};

}  // namespace game
