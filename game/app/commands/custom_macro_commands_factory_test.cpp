/*
 * Checks that macro commands are built by kind. Two per-class factories feed
 * CustomMacroCommandsFactory, and MacroCommandsFactory hands its requests on to that one. The
 * fixture wires this chain by hand, while the installer test gets the outer factory from a
 * container. The last test covers the class names that the composites put in their failure logs.
 */
#include "game/app/commands/custom_macro_commands_factory.h"

#include <gtest/gtest.h>

#include "engine/di/container.h"
#include "game/app/commands/command_type_name.h"
#include "game/app/commands/commands_installer.h"
#include "game/app/commands/macro_commands_factory.h"
#include "game/app/commands/test_commands.h"

namespace game {
namespace {

class MacroFactoryTest : public ::testing::Test {
 protected:
  SequenceCommand::Factory sequences;
  ParallelCommand::Factory parallels;
  // Members are constructed in declaration order: custom takes the two factories above it, and
  // factory keeps a reference to custom, so the order matters.
  CustomMacroCommandsFactory custom{sequences, parallels};
  MacroCommandsFactory factory{custom};
};

TEST_F(MacroFactoryTest, EachKindGivesAFreshCompositeOfItsClass) {
  const auto sequence = factory.Create(MacroCommandType::Sequence);
  const auto parallel = factory.Create(MacroCommandType::Parallel);
  EXPECT_NE(dynamic_cast<SequenceCommand*>(sequence.get()), nullptr);
  EXPECT_NE(dynamic_cast<ParallelCommand*>(parallel.get()), nullptr);
  // The first sequence is still held here, so its address cannot be reused and differing pointers
  // prove a new object.
  EXPECT_NE(factory.Create(MacroCommandType::Sequence), sequence) << "never shared";
}

TEST_F(MacroFactoryTest, AValueNamingNoKindGivesNoCommand) {
  // The kinds are 0 and 1, so -1 and 2 sit just outside the range.
  for (int value : {-1, 2, 7}) {
    EXPECT_EQ(factory.Create(static_cast<MacroCommandType>(value)), nullptr) << value;
    EXPECT_EQ(custom.Create(static_cast<MacroCommandType>(value)), nullptr) << value;
  }
}

TEST(CommandsInstallerTest, TheMacroFactoryResolvesThroughTheContainer) {
  engine::Container container;
  CommandsInstaller installer;
  container.Install(installer);
  auto& factory = container.Resolve<MacroCommandsFactory>();
  EXPECT_EQ(&factory, &container.Resolve<MacroCommandsFactory>()) << "one shared factory";
  EXPECT_NE(dynamic_cast<ParallelCommand*>(factory.Create(MacroCommandType::Parallel).get()), nullptr);
  EXPECT_EQ(factory.Create(static_cast<MacroCommandType>(5)), nullptr);
}

TEST(CommandTypeNameTest, RendersTheClassNameWithoutNamespaces) {
  SequenceCommand sequence;
  testing::ScriptedCommand scripted;
  EXPECT_EQ(CommandTypeName(sequence), "SequenceCommand");
  EXPECT_EQ(CommandTypeName(scripted), "ScriptedCommand");
}

}  // namespace
}  // namespace game
