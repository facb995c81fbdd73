#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/modules/base/module_type.h"

namespace game {

/// One visual variant of an instruction card, made for one kind of module. A card template
/// holds a variant per kind; the card shows the one for its module and hides the others.
/// A variant is drawn from plain shapes: an icon whose coloured part (`imageToColor`) takes
/// the module's colour, a fixed verb authored in content (`normalText`, "CUT", "HOLD" …,
/// never written by code), the caption naming the module (`captionText`) and an optional
/// picture (`image`) shown only when the module has one.
class InstructionStepItem : public engine::Component {
  DEFUSE_COMPONENT(InstructionStepItem)

 public:
  ModuleType moduleType = ModuleType::None;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> normalText;
  engine::Ref<engine::Text> captionText;
  /// Consecutive crate modules of a groupable kind share this variant (see AddInfo).
  bool groupInfo = false;
  engine::Ref<engine::Image> imageToColor;

  template <typename T>
  static void DescribeFields(T& t) {
    t("moduleType", &InstructionStepItem::moduleType)("image", &InstructionStepItem::image)(
        "normalText", &InstructionStepItem::normalText)("captionText", &InstructionStepItem::captionText)(
        "groupInfo", &InstructionStepItem::groupInfo)("imageToColor", &InstructionStepItem::imageToColor);
  }

  /// Adds `text` in upper case after the caption; the caption shows exactly when it is not
  /// empty. Consecutive texts are separated by a space.
  void AppendText(const std::string& text);
  /// Empties and hides the caption.
  void ClearText();
  /// Tints the coloured part of the icon.
  void ColorImage(engine::Color newColor);
  /// Shows `picture` (a sprite path) on the picture image, or hides it when empty.
  void SetPicture(const std::string& picture);

  [[nodiscard]] std::string CaptionText() const;
  /// The icon's tint, once ColorImage has given it one since the variant was last cleared.
  [[nodiscard]] std::optional<engine::Color> Tint() const;
  [[nodiscard]] std::string Picture() const { return m_picture; }
  /// Forgets the tint and picture (the card is filled again): the icon takes back its
  /// authored colour.
  void ResetLooks();
  /// The icon's authored colour, before any tint.
  [[nodiscard]] engine::Color UntintedColor() const;
  /// Takes `other`'s authored icon colour as this variant's own (for copies of a tinted variant).
  void AdoptUntintedColor(const InstructionStepItem& other);

 private:
  std::optional<engine::Color> m_untinted;
  bool m_tinted = false;
  std::string m_picture;
};

}  // namespace game
