// The colour-blind aid on the wire modules: the colour's letter is printed on a cut wire and
// on a plug while the stored preference is on, and their looks (which the cards read) carry
// it; switched off, the letters go again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/di/container.h"
#include "engine/render/text_mesh.h"
#include "engine/storage/player_prefs.h"
#include "game/modules/base/color_blind_setting.h"
#include "game/modules/wires/connectable_wire_script.h"
#include "game/modules/wires/wire_script.h"
#include "game/modules/wires/wires_test_world.h"

namespace game {
namespace {

// Joins the shared wire-module world to real in-memory preferences, so the tests drive the aid
// through storage and read the result off the placed objects.
class ColorLettersTest : public ::testing::Test, public testing::WiresTestWorld {
 protected:
  // The preferences are bound and the container handed to the world before the setting component
  // is added, so storage is in reach as soon as the component exists. In a world with no container
  // the setting cannot be switched on, as a later test shows.
  ColorLettersTest() {
    container.BindSingle(*prefs);
    world.SetContainer(&container);
    world.CreateObject("ColorBlindSetting")->AddComponent<ColorBlindSetting>();
  }

  /// The letter printed on `module` now, or empty when none shows.
  static std::string PrintedLetter(const engine::Object& module) {
    // Only direct children are searched. A "color_letter" child that is inactive is passed over,
    // so a hidden letter and a missing one both read as empty.
    for (size_t i = 0; i < module.childCount(); ++i) {
      const engine::Object* child = module.GetChild(i);
      if (child->name != "color_letter" || !child->activeSelf()) continue;
      if (const auto* text = child->GetComponent<engine::TextMesh>()) return text->text;
    }
    return {};
  }

  // Declared before the container that binds it, so it is destroyed after the container.
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  engine::Container container;
};

TEST_F(ColorLettersTest, WiresAndPlugsCarryTheirLetterWhileTheStoredPreferenceIsOn) {
  engine::Object* black = Place("modules/wires/wire_black");
  engine::Object* plug = Place("modules/wires/connectable_wire", {0.6F, 0.0F, kModuleDistance});
  ASSERT_NE(black, nullptr);
  ASSERT_NE(plug, nullptr);
  world.TickFrames(1);
  EXPECT_EQ(PrintedLetter(*black), "");
  EXPECT_EQ(black->GetComponent<WireScript>()->GetLooks().colorLetter, "");

  // Written straight to storage rather than through SetEnabled, so wires already placed have to
  // pick up the stored value within one frame.
  ASSERT_TRUE(prefs->SetInt(ColorBlindSetting::kPrefsKey, 1));
  world.TickFrames(1);
  EXPECT_EQ(PrintedLetter(*black), "K") << "blue has the B";
  EXPECT_EQ(PrintedLetter(*plug), "Y");
  EXPECT_EQ(black->GetComponent<WireScript>()->GetLooks().colorLetter, "K");
  EXPECT_EQ(plug->GetComponent<ConnectableWireScript>()->GetLooks().colorLetter, "Y");

  // Here the key stays present with the value 0, whereas the checks at the start ran with no key
  // at all.
  ASSERT_TRUE(prefs->SetInt(ColorBlindSetting::kPrefsKey, 0));
  world.TickFrames(1);
  EXPECT_EQ(PrintedLetter(*black), "");
  EXPECT_EQ(plug->GetComponent<ConnectableWireScript>()->GetLooks().colorLetter, "");
}

// One starting state of the storage: `store` writes it into fresh preferences, and `on` says
// whether letters must then show.
struct StoredCase {
  const char* name;
  void (*store)(engine::PlayerPrefs&);
  bool on;
};

// Only the integer 1 counts as on. The integer 2 and the text "1" both leave the letters off.
const StoredCase kStoredCases[] = {
    {"Absent", [](engine::PlayerPrefs&) {}, false},
    {"Off", [](engine::PlayerPrefs& p) { p.SetInt(ColorBlindSetting::kPrefsKey, 0); }, false},
    {"On", [](engine::PlayerPrefs& p) { p.SetInt(ColorBlindSetting::kPrefsKey, 1); }, true},
    {"OutOfRange", [](engine::PlayerPrefs& p) { p.SetInt(ColorBlindSetting::kPrefsKey, 2); }, false},
    {"AText", [](engine::PlayerPrefs& p) { p.SetString(ColorBlindSetting::kPrefsKey, "1"); }, false},
};

// The base fixture is already a ::testing::Test, so only the parameter interface is mixed in;
// TestWithParam would bring in a second Test base.
class ColorLettersStoredTest : public ColorLettersTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ColorLettersStoredTest, OnlyAStoredOneTurnsTheLettersOnAndAnUnreadableValueIsKept) {
  GetParam().store(*prefs);
  const engine::PrefType typeBefore = prefs->GetType(ColorBlindSetting::kPrefsKey);
  // Text and integer reads are joined into one string, so a change in either shows when the same
  // reads are repeated after the frames have run. The type is compared separately.
  const std::string before =
      prefs->GetString(ColorBlindSetting::kPrefsKey) + std::to_string(prefs->GetInt(ColorBlindSetting::kPrefsKey));
  engine::Object* wire = Place("modules/wires/wire_red");
  ASSERT_NE(wire, nullptr);
  world.TickFrames(2);
  EXPECT_EQ(PrintedLetter(*wire), GetParam().on ? "R" : "");
  EXPECT_EQ(prefs->GetType(ColorBlindSetting::kPrefsKey), typeBefore);
  EXPECT_EQ(
      prefs->GetString(ColorBlindSetting::kPrefsKey) + std::to_string(prefs->GetInt(ColorBlindSetting::kPrefsKey)),
      before);
}

INSTANTIATE_TEST_SUITE_P(Values, ColorLettersStoredTest, ::testing::ValuesIn(kStoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ColorLettersTest, SwitchingTheAidStoresItAndAStoreWithoutStorageChangesNothing) {
  auto* setting = world.FindObjectOfType<ColorBlindSetting>();
  ASSERT_NE(setting, nullptr);
  ASSERT_TRUE(setting->SetEnabled(true));
  EXPECT_TRUE(setting->enabled());
  EXPECT_EQ(prefs->GetInt(ColorBlindSetting::kPrefsKey), 1);

  // This world gets no container, so the setting has nowhere to store: SetEnabled must return
  // false and leave the aid off.
  engine::World bare;
  auto* unstored = bare.CreateObject("ColorBlindSetting")->AddComponent<ColorBlindSetting>();
  EXPECT_FALSE(unstored->SetEnabled(true));
  EXPECT_FALSE(unstored->enabled());
}

TEST(ColorLetter, OfAColourName) {
  // Upper and lower case give the same capital, and text after the colour, as in the yellow case,
  // is ignored. Black is the exception to the first-letter rule, because B belongs to blue.
  EXPECT_EQ(ColorBlindSetting::LetterOf("RED"), "R");
  EXPECT_EQ(ColorBlindSetting::LetterOf("green"), "G");
  EXPECT_EQ(ColorBlindSetting::LetterOf("BLUE"), "B");
  EXPECT_EQ(ColorBlindSetting::LetterOf("BLACK"), "K");
  EXPECT_EQ(ColorBlindSetting::LetterOf("YELLOW · 2 S"), "Y");
  EXPECT_EQ(ColorBlindSetting::LetterOf(""), "");
}

}  // namespace
}  // namespace game
