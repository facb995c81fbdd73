#pragma once

#include <optional>
#include <string>

#include "engine/core/math.h"
#include "game/modules/base/module_looks.h"
#include "game/modules/base/module_type.h"

namespace game {

/// What one step card shows for a module: which variant of the card template, its caption,
/// the tint of its coloured icon and its picture.
///
/// The cards carry no bitmap art of their own, so a card has to name its module in words:
/// every variant reads the text its kind is known by (a clock's hour, a switch's label, a
/// hold button's colour name), and when a kind has none of those the caption falls back to
/// the colour name, then the module's text, then its label. Captions are upper case so that
/// they read like the printing on the bomb.
struct CardContent {
  /// The variant of the card template that shows the module (None: the card has no variant
  /// for this kind and shows nothing).
  ModuleType variant = ModuleType::None;
  std::string text;
  std::optional<engine::Color> tint;
  std::string picture;
};

/// The card content for a module of `kind` that looks like `looks`, by the card rule its
/// kind registered (ModuleCardRules). Every kind of the kind list but None and Screws has a
/// variant; whether the content holds one is the validator's business.
[[nodiscard]] CardContent DescribeCard(ModuleType kind, const ModuleLooks& looks);

/// `text` with its ASCII letters in upper case (other bytes, such as UTF-8 sequences, kept).
[[nodiscard]] std::string ToUpperAscii(std::string text);

}  // namespace game
