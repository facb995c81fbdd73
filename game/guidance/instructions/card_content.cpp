#include "game/guidance/instructions/card_content.h"

#include <cctype>

namespace game {

namespace {

/// The looks field a kind's card is known by.
enum class Caption { Fallback, Text, Label, ColorName };

struct KindRule {
  ModuleType kind;
  Caption caption;
};

// Kinds missing here (None, Screws and any kind added later) have no card variant. The
// screws variant only serves the card of a step without a module.
constexpr KindRule kRules[] = {
    {ModuleType::Button, Caption::Fallback},
    {ModuleType::CoveredButton, Caption::Text},
    {ModuleType::Wire, Caption::ColorName},
    {ModuleType::Keypad, Caption::Text},
    {ModuleType::Clock, Caption::Text},
    {ModuleType::RemovablePart, Caption::Fallback},
    {ModuleType::PressureMeter, Caption::Label},
    {ModuleType::Switch, Caption::Label},
    {ModuleType::Toggle, Caption::Label},
    {ModuleType::PullPin, Caption::Fallback},
    {ModuleType::KeyButton, Caption::Fallback},
    {ModuleType::ColoredButton, Caption::ColorName},
    {ModuleType::HoldButton, Caption::ColorName},
    {ModuleType::ConnectableWire, Caption::ColorName},
    {ModuleType::HourGlass, Caption::Fallback},
    {ModuleType::CylinderLocks, Caption::Fallback},
    {ModuleType::SlotMachine, Caption::Fallback},
    {ModuleType::WireDrawing, Caption::ColorName},
    {ModuleType::ParkingJam, Caption::Fallback},
    {ModuleType::MovingKey, Caption::Fallback},
    {ModuleType::InstagramButton, Caption::Fallback},
    {ModuleType::Batteries, Caption::Fallback},
};

const std::string& Primary(Caption caption, const ModuleLooks& looks) {
  static const std::string kNone;
  switch (caption) {
    case Caption::Text:
      return looks.text;
    case Caption::Label:
      return looks.label;
    case Caption::ColorName:
      return looks.colorName;
    case Caption::Fallback:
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
  const KindRule* rule = nullptr;
  for (const KindRule& r : kRules) {
    if (r.kind == kind) rule = &r;
  }
  if (!rule) return card;

  card.variant = kind;
  // A removable part that is not a toy is painted in one colour; the player finds it by that
  // colour, which is what the coloured-button card shows.
  if (kind == ModuleType::RemovablePart && looks.color) card.variant = ModuleType::ColoredButton;

  std::string text = Primary(rule->caption, looks);
  for (const std::string* next : {&looks.colorName, &looks.text, &looks.label}) {
    if (text.empty()) text = *next;
  }
  card.text = ToUpperAscii(std::move(text));
  card.tint = looks.color;
  card.picture = looks.picture;
  return card;
}

}  // namespace game
