/*
 * Checks how a module's kind and looks become a step card: its variant, caption, tint and picture.
 * Each test fills a looks value by hand and passes it to the describing function, so no scene or
 * template is needed.
 */
#include "game/guidance/instructions/card_content.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Leaves the picture and the colour letter unset; tests that need them assign them afterwards.
// Without a colour the looks count as unpainted.
ModuleLooks Looks(std::string colorName, std::string label, std::string text, std::optional<engine::Color> color = {}) {
  ModuleLooks looks;
  looks.colorName = std::move(colorName);
  looks.label = std::move(label);
  looks.text = std::move(text);
  looks.color = color;
  return looks;
}

TEST(CardContentTest, EachKindCaptionsWhatItIsKnownBy) {
  const engine::Color red(1, 0, 0, 1);
  struct Case {
    ModuleType kind;
    ModuleLooks looks;
    ModuleType variant;
    std::string text;
  };
  const Case cases[] = {
      // The kind's own field wins over the others.
      {ModuleType::Clock, Looks("RED", "clock", "07:00"), ModuleType::Clock, "07:00"},
      {ModuleType::Switch, Looks("RED", "Alpha", "x"), ModuleType::Switch, "ALPHA"},
      {ModuleType::PressureMeter, Looks("", "psi", ""), ModuleType::PressureMeter, "PSI"},
      {ModuleType::HoldButton, Looks("Blue", "hold", "txt"), ModuleType::HoldButton, "BLUE"},
      {ModuleType::CoveredButton, Looks("RED", "lbl", "Danger"), ModuleType::CoveredButton, "DANGER"},
      // Kinds known by a picture only fall back to colour name, then text, then label.
      {ModuleType::Button, Looks("", "", "", red), ModuleType::Button, ""},
      {ModuleType::Button, Looks("", "", "Stop"), ModuleType::Button, "STOP"},
      {ModuleType::PullPin, Looks("", "pin 2", ""), ModuleType::PullPin, "PIN 2"},
      {ModuleType::Wire, Looks("yellow", "w1", ""), ModuleType::Wire, "YELLOW"},
      // A painted removable part is shown as a coloured button; a toy part keeps its own.
      {ModuleType::RemovablePart, Looks("GREEN", "", "", red), ModuleType::ColoredButton, "GREEN"},
      {ModuleType::RemovablePart, Looks("", "duck", ""), ModuleType::RemovablePart, "DUCK"},
      // Kinds without a card.
      {ModuleType::None, Looks("RED", "a", "b", red), ModuleType::None, ""},
      {ModuleType::Screws, Looks("RED", "a", "b"), ModuleType::None, ""},
      {static_cast<ModuleType>(32), Looks("RED", "a", "b"), ModuleType::None, ""},
  };
  for (const Case& c : cases) {
    // Example: a removable part with a colour and the name "GREEN" gets the coloured-button
    // variant from its rule, and its caption falls through to the colour name. A kind without a
    // card returns early, so its text stays empty although the looks have some.
    const CardContent card = DescribeCard(c.kind, c.looks);
    EXPECT_EQ(card.variant, c.variant) << static_cast<int>(c.kind);
    EXPECT_EQ(card.text, c.text) << static_cast<int>(c.kind);
  }
}

TEST(CardContentTest, TintAndPictureComeFromTheLooks) {
  ModuleLooks looks = Looks("RED", "", "", engine::Color(1, 0, 0, 1));
  looks.picture = "ui/instructions/wire";
  const CardContent card = DescribeCard(ModuleType::Wire, looks);
  ASSERT_TRUE(card.tint.has_value());
  EXPECT_EQ(*card.tint, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(card.picture, "ui/instructions/wire");
  // The clock looks carry no colour, so the tint must stay empty instead of taking a default.
  EXPECT_FALSE(DescribeCard(ModuleType::Clock, Looks("", "", "11:00")).tint.has_value());
}

TEST(CardContentTest, TheCardLeadsWithTheLetterTheColourBlindAidPrintsOnTheModule) {
  ModuleLooks looks = Looks("RED · 3 S", "", "", engine::Color(1, 0, 0, 1));
  EXPECT_EQ(DescribeCard(ModuleType::HoldButton, looks).text, "RED · 3 S");
  looks.colorLetter = "R";
  // The letter and a dot go in front of the finished caption, so "R" and "RED · 3 S" give "R·RED ·
  // 3 S". With the empty letter above, nothing is added.
  EXPECT_EQ(DescribeCard(ModuleType::HoldButton, looks).text, "R·RED · 3 S");
}

TEST(CardContentTest, UpperCaseLeavesNonAsciiBytesAlone) {
  // The two bytes of "é" are 0x80 or higher and are skipped; digits, the colon and the space have
  // no upper case.
  EXPECT_EQ(ToUpperAscii("caf\xc3\xa9 7:00"), "CAF\xc3\xa9 7:00");
}

}  // namespace
}  // namespace game
