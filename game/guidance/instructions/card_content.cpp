#include "game/guidance/instructions/card_content.h"

#include <algorithm>
#include <cctype>

#include "game/modules/base/module_card_rules.h"

namespace game {

// The card rules of kinds whose card variants are authored (in the step card template)
// before their modules are built. A built kind registers its rule beside its class.
DEFUSE_MODULE_CARD_RULE(ModuleType::Clock, CardCaption::Text)
DEFUSE_MODULE_CARD_RULE(ModuleType::PressureMeter, CardCaption::Label)
// A removable part that is not a toy is painted in one colour; the player finds it by that
// colour, which is what the coloured-button card shows.
DEFUSE_MODULE_CARD_RULE(ModuleType::RemovablePart, CardCaption::Fallback, [](const ModuleLooks& looks) {
  return looks.color ? ModuleType::ColoredButton : ModuleType::RemovablePart;
})

namespace {

/// Every kind of the kind list has a card, but for None and Screws: the screws variant only
/// serves the card of a step without a module.
bool HasCard(ModuleType kind) {
  if (kind == ModuleType::None || kind == ModuleType::Screws) return false;
  const auto& kinds = engine::EnumNames<ModuleType>::Table();
  return std::any_of(kinds.begin(), kinds.end(), [kind](const auto& entry) { return entry.second == kind; });
}

const std::string& Primary(CardCaption caption, const ModuleLooks& looks) {
  static const std::string kNone;
  switch (caption) {
    case CardCaption::Text:
      return looks.text;
    case CardCaption::Label:
      return looks.label;
    case CardCaption::Fallback:
      break;
  }
  return kNone;
}

}  // namespace

std::string ToUpperAscii(std::string text) {
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80) c = static_cast<char>(std::toupper(u));
  }
  return text;
}

CardContent DescribeCard(ModuleType kind, const ModuleLooks& looks) {
  CardContent card;
  if (!HasCard(kind)) return card;
  const ModuleCardRule rule = ModuleCardRules::Find(kind);
  card.variant = rule.variant ? rule.variant(looks) : kind;

  std::string text = Primary(rule.caption, looks);
  for (const std::string* next : {&looks.colorName, &looks.text, &looks.label}) {
    if (text.empty()) text = *next;
  }
  card.text = ToUpperAscii(std::move(text));
  // The letter the colour-blind aid prints on the module, so that card and module match.
  if (!looks.colorLetter.empty() && !card.text.empty()) card.text = looks.colorLetter + "·" + card.text;
  card.tint = looks.color;
  card.picture = looks.picture;
  return card;
}

}  // namespace game
