/*
 * Loads the shipped button prefabs from the content and drives them with simulated taps, then
 * compares what a player would see and hear with what the module reports. The objects live in the
 * fixture's world, while its host records sounds and completed modules in order, so one vector
 * comparison checks both the names and how often they came. Most tests spawn a module, tick one
 * frame so that it starts, tap, and read the state at once. More frames are ticked where an
 * animation has to play out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/di/container.h"
#include "engine/physics/box_collider.h"
#include "engine/render/text_mesh.h"
#include "engine/storage/player_prefs.h"
#include "game/modules/base/color_blind_setting.h"
#include "game/modules/buttons/button_module_script.h"
#include "game/modules/buttons/button_press.h"
#include "game/modules/buttons/buttons_test_fixture.h"
#include "game/modules/buttons/covered_button_module_script.h"
#include "game/modules/buttons/instagram_button.h"
#include "game/modules/buttons/key_button_script.h"
#include "game/modules/buttons/toggle_switch_module_script.h"

namespace game {
namespace {

using engine::Object;
using testing::ButtonsFixture;

class PressModulesTest : public ::testing::Test, public ButtonsFixture {};

// ---- prefabs -------------------------------------------------------------------------------

TEST_F(PressModulesTest, EveryPrefabLoadsAndEachInteractablePartHasABoxCollider) {
  // The prefab name is streamed into each check because a failure inside the loop would not
  // otherwise say which prefab broke.
  for (const char* prefab : {"button", "button_triple", "hold_button", "covered_button", "key_button", "toggle_switch",
                             "instagram_button"}) {
    Object* o = content.Instantiate(std::string("modules/buttons/") + prefab);
    ASSERT_NE(o, nullptr) << prefab << ": " << (content.errors().empty() ? "" : content.errors()[0].ToString());
    auto* module = o->GetComponent<ModuleClass>();
    ASSERT_NE(module, nullptr) << prefab;
    EXPECT_NE(module->moduleType, ModuleType::None) << prefab;
    // An assertion rather than an expectation, since the next line indexes interactableObjects[0]
    // and must not run on an empty array.
    ASSERT_EQ(module->GetInnerPartsCount(), 1) << prefab;
    EXPECT_NE(module->interactableObjects[0]->GetComponent<engine::BoxCollider>(), nullptr) << prefab;
    // A module fits in about half a unit on the bomb.
    const ModuleBounds bounds = module->GetColliderBounds();
    // Extents are measured from the centre, so 0.25 on each side makes the half unit.
    EXPECT_LE(bounds.extents.x, 0.25F) << prefab;
    EXPECT_LE(bounds.extents.y, 0.25F) << prefab;
  }
  EXPECT_TRUE(content.errors().empty());
}

// What the cards say of the shipped buttons: a button that takes three presses shows them
// in its card's picture (an image of the content), a single press shows none.
TEST_F(PressModulesTest, TheTripleButtonsCardPictureShowsItsThreePresses) {
  auto* triple = Spawn<ButtonModuleScript>("button_triple");
  auto* single = Spawn<ButtonModuleScript>("button", {1, 0, 2});
  ASSERT_NE(triple, nullptr);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(triple->partState.size(), 3U);
  const std::string picture = triple->GetLooks().picture;
  ASSERT_FALSE(picture.empty());
  // The looks name the picture relative to the content folder and without its extension, so both
  // are added here before the disk is asked.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(DEFUSE_CONTENT_DIR) / (picture + ".png")))
      << picture;
  EXPECT_EQ(single->GetLooks().picture, "");
}

// With the colour-blind aid on, a coloured button, a hold button and a covered button carry
// their colour's letter, and their looks (what the cards lead with) say it.
TEST_F(PressModulesTest, ButtonsCarryTheirColourLetterWhileTheAidIsOn) {
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  // The preference goes into an in-memory store, so the test neither reads nor changes settings
  // kept on the machine.
  ASSERT_TRUE(prefs->SetInt(ColorBlindSetting::kPrefsKey, 1));
  engine::Container container;
  container.BindSingle(*prefs);
  world.SetContainer(&container);
  world.CreateObject("ColorBlindSetting")->AddComponent<ColorBlindSetting>();
  // The three differ in class but are checked through ModuleClass, which keeps the loop the same
  // for each. A failed spawn leaves a null entry, caught by the first assertion in the loop.
  ModuleClass* modules[] = {Spawn<ButtonModuleScript>("button"), Spawn<ButtonModuleScript>("hold_button", {1, 0, 2}),
                            Spawn<CoveredButtonModuleScript>("covered_button", {-1, 0, 2})};
  world.TickFrames(1);
  for (ModuleClass* module : modules) {
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetLooks().colorLetter, "R") << module->object().name;
    const engine::Object* printed = module->object().Find("color_letter");
    ASSERT_NE(printed, nullptr) << module->object().name;
    EXPECT_TRUE(printed->activeSelf());
    EXPECT_EQ(printed->GetComponent<engine::TextMesh>()->text, "R");
  }
  // The container is local to this test while the world belongs to the fixture and outlives it, so
  // the world must let go of the pointer before the container is destroyed.
  world.SetContainer(nullptr);
}

// ---- covered button ----------------------------------------------------------------------------

TEST_F(PressModulesTest, CoveredButtonOpensItsCoverOnTheFirstTapAndCompletesOnTheSecond) {
  auto* button = Spawn<CoveredButtonModuleScript>("covered_button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->moduleType, ModuleType::CoveredButton);
  EXPECT_EQ(button->GetLooks().text, "RED BUTTON");
  world.TickFrames(1);

  // The first tap clears isCovered at once, but the animator reaches "Opened" after some frames.
  // The flag is therefore checked straight away and the animation state after 30 frames.
  Tap(*button);
  EXPECT_FALSE(button->isCovered);
  EXPECT_FALSE(button->completed);
  // Opening the cover plays nothing through the host. The single "remove" expected further down
  // therefore belongs to the second tap.
  EXPECT_TRUE(host.sounds.empty());
  world.TickFrames(30);
  EXPECT_EQ(button->coverAnimator->GetCurrentStateInfo().name, "Opened");

  Tap(*button);
  EXPECT_TRUE(button->completed);
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"covered_button"});
  EXPECT_EQ(host.sounds, std::vector<std::string>{"remove"});
  EXPECT_FALSE(button->buttonUp->activeSelf());
  EXPECT_TRUE(button->buttonPressed->activeSelf());

  // Reset brings the button up again but leaves the cover open: one tap completes it.
  button->ResetModule();
  EXPECT_TRUE(button->buttonUp->activeSelf());
  Tap(*button);
  // The host's list still holds the first completion, so the second one brings it to 2.
  EXPECT_EQ(host.completedModules.size(), 2U);
}

// ---- key button ---------------------------------------------------------------------------------

TEST_F(PressModulesTest, KeyWithThreePositionsCompletesOnTheSecondTap) {
  auto* key = Spawn<KeyButtonScript>("key_button");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->moduleType, ModuleType::KeyButton);
  // Reads the active flags afresh on each call, one per key position, so a comparison catches two
  // positions shown together as well as the wrong one.
  auto shown = [&] {
    std::vector<bool> v;
    for (const auto& s : key->states) v.push_back(s->activeSelf());
    return v;
  };
  // Checked before the first tick: the key must already show its first position when it is
  // spawned.
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  world.TickFrames(1);

  Tap(*key);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(key->completed);
  // Three positions need two turns, so after one tap the text counts one turn of two.
  EXPECT_EQ(key->GetLooks().text, "1/2");
  Tap(*key);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(key->completed);
  // The turn to the middle position sounds "switch" and the one that completes the key sounds
  // "button", so the order tells the two taps apart.
  EXPECT_EQ(host.sounds, (std::vector<std::string>{"switch", "button"}));
  EXPECT_EQ(host.completedModules.size(), 1U);

  Tap(*key);  // completed: no further turn
  EXPECT_EQ(key->currentState, 2);
}

// ---- toggle switch --------------------------------------------------------------------------------

TEST_F(PressModulesTest, SwitchShowsItsLabelFlipsOnOnceAndThenIgnoresTaps) {
  auto* toggle = Spawn<ToggleSwitchModuleScript>("toggle_switch");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->moduleType, ModuleType::Switch);
  EXPECT_EQ(toggle->Label(), "ARM");
  world.TickFrames(1);
  // Read after a tick because ShowState first runs from Start; until then the two objects are as
  // the prefab left them.
  EXPECT_TRUE(toggle->OffState->activeSelf());
  EXPECT_FALSE(toggle->OnState->activeSelf());

  Tap(*toggle);
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(toggle->completed);
  EXPECT_TRUE(toggle->moduleActive);  // keeps taking taps, which do nothing
  EXPECT_FALSE(toggle->OffState->activeSelf());
  EXPECT_TRUE(toggle->OnState->activeSelf());
  EXPECT_EQ(host.sounds, std::vector<std::string>{"switch"});

  // Repeats the tap through both input paths. Each may reach Interact, but Use returns early once
  // isOn is set, so neither adds a sound or a second completion.
  Tap(*toggle);
  TouchTap(ScreenPoint(*toggle));
  EXPECT_EQ(host.sounds.size(), 1U);
  EXPECT_EQ(host.completedModules.size(), 1U);
}

// Awake falls back to Switch when the kind is None and leaves another kind alone. Here Toggle is
// put on the template before copying, so the copy has to come out as Toggle.
TEST_F(PressModulesTest, SwitchKeepsAKindFromContentAndPrintsItsLabelInUpperCase) {
  Object* o = content.Instantiate("modules/buttons/toggle_switch");
  ASSERT_NE(o, nullptr);
  // What a bomb's override does, on a fresh copy before it comes to life.
  Object* tmpl = content.LoadTemplate("modules/buttons/toggle_switch");
  auto* source = tmpl->GetComponent<ToggleSwitchModuleScript>();
  const std::string savedLabel = source->switchLabel;
  source->moduleType = ModuleType::Toggle;
  source->switchLabel = "Power";
  Object* copy = world.Instantiate(*tmpl);
  // The template is put back as soon as the copy exists, so that later copies do not inherit
  // "Power" or Toggle. None lets Awake choose the kind again.
  source->moduleType = ModuleType::None;
  source->switchLabel = savedLabel;

  auto* toggle = copy->GetComponent<ToggleSwitchModuleScript>();
  EXPECT_EQ(toggle->moduleType, ModuleType::Toggle);
  // No frame has been ticked since the copy was made, so this text comes from Awake and not from
  // Start.
  EXPECT_EQ(toggle->labelText->text, "POWER");
  // The looks carry both spellings: the text as content wrote it, and the label as the switch
  // prints it.
  EXPECT_EQ(toggle->GetLooks().text, "Power");
  EXPECT_EQ(toggle->GetLooks().label, "POWER");
}

// ---- two-look push button ----------------------------------------------------------------------------

TEST_F(PressModulesTest, ButtonPressShowsExactlyOneOfItsLooks) {
  // Built by hand instead of from a prefab, as SetPressedState needs no more than the two child
  // objects.
  Object* root = world.CreateObject("gauge_button");
  auto* press = root->AddComponent<ButtonPress>();
  press->normalState = world.CreateObject("normal", root);
  press->pressedState = world.CreateObject("pressed", root);
  // Pressed comes first and released second, so the second pass has to undo the first and both
  // directions are covered.
  for (bool pressed : {true, false}) {
    press->SetPressedState(pressed);
    EXPECT_EQ(press->normalState->activeSelf(), !pressed);
    EXPECT_EQ(press->pressedState->activeSelf(), pressed);
  }
}

}  // namespace
}  // namespace game
