// The removal modules from the game's own prefabs, in front of a camera, worked with real
// mouse taps and reporting to a fake controller.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/log_capture.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/base/object_visual_removal.h"
#include "game/modules/removal/battery_remove_script.h"
#include "game/modules/removal/blocking_panel_script.h"
#include "game/modules/removal/fuse_animation_control.h"
#include "game/modules/removal/removable_parts_scripts.h"

namespace game {
namespace {

/// A controller whose level time a test chooses.
class TimedHost : public testing::FakeModuleHost {
 public:
  // Positive by default, so a fuse lights unless a test chooses a time of 0 or below.
  float time = 60.0F;
  [[nodiscard]] float levelTime() const override { return time; }
};

// Sets up a world with a main camera and a bomb two units along z. Tests place prefabs on the bomb
// and tap them through the input queue, so picking by collider is exercised along with the
// module's own logic.
class RemovalModulesTest : public ::testing::Test {
 protected:
  RemovalModulesTest() {
    engine::Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    bomb = world.CreateObject("bomb_test");
    bomb->transform().SetPosition({0.0F, 0.0F, 2.0F});
  }

  /// The prefab at `path` on the test bomb, `x` units to the side, reporting to the host.
  template <typename T>
  T* Place(const std::string& path, float x = 0.0F) {
    // Created as a child of the bomb, which makes the bomb the root that content errors name.
    engine::Object* o = content.Instantiate(path, bomb);
    EXPECT_NE(o, nullptr) << (content.errors().empty() ? "" : content.errors()[0].ToString());
    if (!o) return nullptr;
    o->transform().SetLocalPosition({x, 0.0F, 0.0F});
    T* module = o->GetComponent<T>();
    if (module) module->ReportTo(host);
    return module;
  }

  // Presses and releases on separate frames at the part's place on the screen. The tap goes to
  // whatever the camera meets first there, so a part behind a plate does not receive it.
  void TapOn(const engine::Object& part) {
    const engine::Vec2 at(camera->WorldToScreenPoint(part.transform().position()));
    world.input().QueueMouseButton(0, true, at);
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }

  // Members are built in this order and destroyed in reverse: the host outlives the world whose
  // modules report to it, and the physics system and the content library both need the world to
  // exist first.
  TimedHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  engine::Object* bomb = nullptr;
};

TEST_F(RemovalModulesTest, EachTapTakesOutTheNextBatteryInOrderAndTheLastCompletesThePack) {
  auto* pack = Place<BatteryRemoveScript>("modules/removal/battery_pack");
  ASSERT_NE(pack, nullptr);
  world.TickFrames(1);
  EXPECT_EQ(pack->moduleType, ModuleType::Batteries);
  ASSERT_EQ(pack->battery.size(), 3U);
  EXPECT_EQ(pack->GetSolveHint().steps.size(), 3U) << "one tap per battery still in";

  for (int tap = 0; tap < 3; ++tap) {
    EXPECT_FALSE(pack->IsCompleted());
    TapOn(pack->object());
    // Tap 0 leaves 2 batteries, tap 1 leaves 1 and tap 2 leaves 0.
    EXPECT_EQ(pack->GetBaterriesToRemove(), 2 - tap);
    for (int i = 0; i < 3; ++i) {
      const bool out = pack->battery[static_cast<size_t>(i)]->GetComponent<ObjectVisualRemoval>()->IsRemoved();
      // Checks the order as well as the count: after tap 1, batteries 0 and 1 are out and battery
      // 2 is still in.
      EXPECT_EQ(out, i <= tap) << "battery " << i << " after tap " << tap;
    }
  }
  EXPECT_TRUE(pack->IsCompleted());
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"battery_pack"});
  EXPECT_EQ(host.sounds, std::vector<std::string>(3, "remove"));
  EXPECT_TRUE(pack->GetSolveHint().steps.empty());
  EXPECT_EQ(pack->GetVisibleState(), (engine::Json{{"batteries", 0}, {"of", 3}}));

  // Completion comes with the last tap, while the batteries are still flying; these frames let the
  // flights end before the cells are expected to be hidden.
  world.TickFrames(60);
  for (const auto& cell : pack->battery) {
    EXPECT_FALSE(cell->activeSelf()) << "a battery that has flown away is hidden";
    EXPECT_EQ(cell->parent(), pack->batteries.get()) << "and goes with the pack";
  }
  // A reset has to bring back cells that were already hidden, not just restore the count.
  pack->ResetModule();
  EXPECT_EQ(pack->GetBaterriesToRemove(), 3);
  for (const auto& cell : pack->battery) EXPECT_TRUE(cell->activeSelf());
}

TEST_F(RemovalModulesTest, ACellSwitchedOffIsNoBatteryOfThePack) {
  engine::Object* holder = world.CreateObject("holder", bomb);
  // Under an inactive holder the pack does not wake yet, so cell_2 can be switched off before the
  // batteries are counted. Waking first would count three.
  holder->SetActive(false);
  engine::Object* o = content.Instantiate("modules/removal/battery_pack", holder);
  ASSERT_NE(o, nullptr);
  o->Find("batteries/cell_2")->SetActive(false);
  holder->SetActive(true);
  auto* pack = o->GetComponent<BatteryRemoveScript>();
  pack->ReportTo(host);
  world.TickFrames(1);
  EXPECT_EQ(pack->GetBaterriesToRemove(), 2);
  TapOn(*o);
  TapOn(*o);
  EXPECT_TRUE(pack->IsCompleted()) << "two cells, two taps";
}

TEST_F(RemovalModulesTest, APartTakesATapPerLookPlaysItsSoundAndShowsItsUsedLook) {
  struct Case {
    const char* prefab;
    bool popOut;
    size_t looks;
    const char* sound;
  };
  // The plug runs twice with a different `popOut`, which shows that the sound follows the flag and
  // not the prefab.
  for (const Case& c : {Case{"modules/removal/removable_plug", true, 2, "remove"},
                        Case{"modules/removal/removable_plug", false, 2, "button"},
                        Case{"modules/removal/removable_toy", true, 2, "remove"},
                        Case{"modules/removal/removable_fuse", true, 1, "remove"}}) {
    SCOPED_TRACE(std::string(c.prefab) + (c.popOut ? " popping out" : " pressed"));
    // The host is shared by all the cases, so what the previous one recorded must go before sounds
    // and completions are counted.
    host.sounds.clear();
    host.completedModules.clear();
    auto* part = Place<RemovablePartsScripts>(c.prefab);
    ASSERT_NE(part, nullptr);
    // Can be set after the part is placed, because PullPart reads it at each tap.
    part->popOut = c.popOut;
    world.TickFrames(1);
    ASSERT_EQ(part->partState.size(), c.looks);
    EXPECT_TRUE(part->partState[0]->activeSelf());
    for (size_t i = 1; i < c.looks; ++i) EXPECT_FALSE(part->partState[i]->activeSelf()) << "only the first look shows";
    EXPECT_FALSE(part->usedState->activeSelf());
    for (size_t tap = 0; tap < c.looks; ++tap) {
      EXPECT_FALSE(part->IsCompleted());
      // Counts down with the looks: a two-look part asks for 2 taps, then 1.
      EXPECT_EQ(part->GetSolveHint().steps.size(), c.looks - tap);
      TapOn(part->object());
      EXPECT_FALSE(part->partState[tap]->activeSelf());
      if (tap + 1 < c.looks) {
        EXPECT_TRUE(part->partState[tap + 1]->activeSelf()) << "the next look shows";
      }
    }
    EXPECT_TRUE(part->IsCompleted());
    EXPECT_TRUE(part->usedState->activeSelf());
    // One sound per tap, the last included: a plug with two looks that pops out gives "remove"
    // twice.
    EXPECT_EQ(host.sounds, std::vector<std::string>(c.looks, c.sound));
    EXPECT_EQ(host.completedModules.size(), 1U);
    // The next case puts its part in the same place; this one has to be gone by then or it could
    // take the taps. The frame after lets the removal happen.
    world.Destroy(&part->object());
    world.TickFrames(1);
  }
}

TEST_F(RemovalModulesTest, AToyShowsItsLabelAndAnyOtherPartItsColour) {
  // Placed half a unit to either side so that the two parts do not overlap.
  auto* toy = Place<RemovablePartsScripts>("modules/removal/removable_toy", -0.5F);
  auto* plug = Place<RemovablePartsScripts>("modules/removal/removable_plug", 0.5F);
  ASSERT_TRUE(toy && plug);
  world.TickFrames(1);
  // A toy leaves the colour unset, which is how its card differs from that of a coloured part.
  EXPECT_FALSE(toy->GetLooks().color.has_value());
  EXPECT_EQ(toy->GetLooks().label, "DUCK");
  ASSERT_TRUE(plug->GetLooks().color.has_value());
  EXPECT_EQ(plug->GetLooks().color->ToHex(), plug->imageColor.ToHex());
  EXPECT_EQ(plug->GetLooks().colorName, "RED");
  // The used look is the part's colour, darkened.
  const auto* used = plug->usedState->GetComponent<engine::MeshRenderer>();
  // The prefab's colour is read back instead of being written here, so the check holds for
  // whatever red the plug uses.
  EXPECT_NEAR(used->material.color.r, plug->imageColor.r * 0.2F, 1e-4F);
  EXPECT_EQ(used->material.color.a, 1.0F);
}

TEST_F(RemovalModulesTest, DemineDoesOneTapsWorkAndNothingOnceThePartIsOff) {
  // The fuse has a single look, so one Demine is enough to complete it.
  auto* fuse = Place<RemovablePartsScripts>("modules/removal/removable_fuse");
  ASSERT_NE(fuse, nullptr);
  world.TickFrames(1);
  fuse->Demine();
  EXPECT_TRUE(fuse->IsCompleted());
  // Stopped by the `completed` check in Demine, so the host still has one completion.
  fuse->Demine();
  EXPECT_EQ(host.completedModules.size(), 1U) << "a part that is off is not pulled again";
}

TEST_F(RemovalModulesTest, TheFuseBurnsOverOneLevelTimeAndStaysUnlitWithoutACountdown) {
  struct Case {
    float levelTime;
    float speed;
    bool burning;
  };
  // Two countdowns give 1 ÷ the level time; -1 and 0 both take the branch for no countdown and
  // leave the speed at 0.
  for (const Case& c : {Case{60.0F, 1.0F / 60.0F, true}, Case{120.0F, 1.0F / 120.0F, true}, Case{-1.0F, 0.0F, false},
                        Case{0.0F, 0.0F, false}}) {
    SCOPED_TRACE(c.levelTime);
    host.time = c.levelTime;
    // The previous round ended in Play; without going back to Ready, the new fuse could light
    // before the check that it waits.
    host.state = GameState::Ready;
    auto* part = Place<RemovablePartsScripts>("modules/removal/removable_fuse");
    ASSERT_NE(part, nullptr);
    auto* fuse = part->GetComponent<FuseAnimationControl>();
    ASSERT_NE(fuse, nullptr);
    world.TickFrames(2);
    EXPECT_FALSE(fuse->active) << "nothing burns before the level plays";
    host.state = GameState::Play;
    world.TickFrames(2);
    // True in the unlit cases too: `active` means the fuse was dealt with, and `burning()` tells
    // whether it was lit.
    EXPECT_TRUE(fuse->active);
    EXPECT_EQ(fuse->burning(), c.burning);
    EXPECT_FLOAT_EQ(fuse->anim->GetFloat(FuseAnimationControl::kSpeedParameter), c.speed);
    EXPECT_GE(fuse->anim->speed, 0.0F) << "the fuse never runs backwards";
    world.Destroy(&part->object());
    world.TickFrames(1);
  }
}

// Puts a plug behind a screw plate, both at the bomb's centre, so that a tap aimed at the plug has
// the plate in its way.
class ScrewPlateTest : public RemovalModulesTest {
 protected:
  ScrewPlateTest() {
    behind = Place<RemovablePartsScripts>("modules/removal/removable_plug");
    engine::Object* o = content.Instantiate("modules/removal/screw_plate", bomb);
    plate = o->GetComponent<BlockingPanelScript>();
    // Filled in before the first frame runs; the cover test relies on the plug naming the plate as
    // its cover after that frame.
    plate->coveredModules = {&behind->object()};
    world.TickFrames(1);
  }
  // Aims afresh at each tap, so it follows the screw as it rises out of the plate.
  void TapScrew(size_t i, int times) {
    for (int t = 0; t < times; ++t) TapOn(*plate->screw[i]);
  }

  RemovablePartsScripts* behind = nullptr;
  BlockingPanelScript* plate = nullptr;
};

TEST_F(ScrewPlateTest, WithToolsOnOnlyTheScrewdriverTurnsAScrewAndThreeTapsTakeItOut) {
  ASSERT_EQ(plate->screw.size(), 4U);
  host.tools = true;
  host.currentTool = Tool::Hand;
  // Three taps would take the screw out with the right tool; with the hand the count stays at 3
  // and no sound plays.
  TapScrew(0, 3);
  EXPECT_EQ(plate->screwTaps[0], 3) << "the hand does nothing to a screw";
  EXPECT_TRUE(host.sounds.empty());

  host.currentTool = Tool::Screwdriver;
  const engine::Vec3 start = plate->screw[0]->transform().localPosition();
  TapScrew(0, 1);
  EXPECT_EQ(plate->screwTaps[0], 2);
  // Compared with the position before the tap: one tap moves the screw by 0.08 towards lower z,
  // which is the camera's side.
  EXPECT_NEAR(plate->screw[0]->transform().localPosition().z, start.z - BlockingPanelScript::kLiftPerTap, 1e-4F)
      << "it comes out towards the player";
  TapScrew(0, 2);
  EXPECT_FALSE(plate->screwsState[0]);
  // A fourth tap with the screwdriver must neither take the count below 0 nor add a sound.
  TapScrew(0, 1);
  EXPECT_EQ(plate->screwTaps[0], 0) << "a screw that is out takes no more taps";
  // Only the three taps that turned the screw are heard; the three by hand and the one after it
  // came out add nothing.
  EXPECT_EQ(host.sounds, std::vector<std::string>(3, "wire_cut"));
}

TEST_F(ScrewPlateTest, ThePlateHidesWhatItCoversAndFliesOffWithoutACheckOrAPenalty) {
  // Before: a tap on the covered part meets the plate, and the part's hint is the screws.
  TapOn(behind->object());
  EXPECT_EQ(behind->numberOfTapsNeeded, 2) << "the plate is in the way";
  EXPECT_EQ(behind->cover(), plate);
  // The player's hint for a covered part comes from its cover, so it lists the plate's screws,
  // starting with screw 0, and none of the part's own taps.
  const SolveHint first = behind->GetPlayerSolveHint();
  ASSERT_EQ(first.steps.size(), 12U) << "three taps on each of four screws";
  EXPECT_EQ(first.steps.front().target, plate->screw[0]->Path());

  // Four screws at three taps each use up the 12 steps of the hint, and the last tap releases the
  // plate.
  for (size_t i = 0; i < 4; ++i) TapScrew(i, 3);
  EXPECT_FALSE(plate->IsOn());
  EXPECT_FALSE(plate->IsCompleted()) << "the plate is no module to solve";
  EXPECT_TRUE(host.completedModules.empty()) << "nothing reaches the controller: no check, no penalty";
  EXPECT_EQ(plate->GetVisibleState()["plate"], "off");
  // `IsOn()` turns false as soon as the last screw is out, but the panel object stays active until
  // its flight ends, hence the wait.
  world.TickFrames(90);
  EXPECT_FALSE(plate->panel->activeSelf()) << "the plate has flown off";

  // After: the part is reached and its own hint shows.
  EXPECT_EQ(behind->GetPlayerSolveHint().steps.size(), 2U);
  // The plug still needs both of its taps, since the one at the start of the test never reached
  // it.
  TapOn(behind->object());
  TapOn(behind->object());
  EXPECT_TRUE(behind->IsCompleted());
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"removable_plug"});
}

// Covers both kinds of empty content: each must log one error naming the bomb and the path, then
// complete on its first tap without reading a look or a battery that is not there.
TEST_F(RemovalModulesTest, PacksWithoutBatteriesAndPartsWithoutLooksAreReportedAndStaySafe) {
  engine::testing::LogCapture log;
  engine::Object* packObject = content.Instantiate("modules/removal/battery_pack", bomb);
  ASSERT_NE(packObject, nullptr);
  // Made empty before it wakes, as content without batteries would be.
  engine::Object* holder = world.CreateObject("holder", bomb);
  holder->SetActive(false);
  // The copy goes under the inactive holder, so it does not wake, and does not count its
  // batteries, until the cells have been moved out.
  engine::Object* emptyPack = world.Instantiate(*packObject, holder);
  // The cells are moved out to the holder, always taking the first child, because each move
  // shortens the list.
  engine::Object* cells = emptyPack->Find("batteries");
  while (cells->childCount() > 0) cells->GetChild(0)->SetParent(holder, true);
  // The full pack sits where the copy does and could take the tap meant for it.
  world.Destroy(packObject);
  emptyPack->name = "empty_pack";
  // Activating the holder wakes the empty pack, which is when the error is logged.
  holder->SetActive(true);
  world.TickFrames(1);
  EXPECT_EQ(log.Count("bomb \"bomb_test\": module \"holder/empty_pack\": a battery pack without batteries"), 1)
      << (log.lines.empty() ? "" : log.lines[0]);
  auto* pack = emptyPack->GetComponent<BatteryRemoveScript>();
  pack->ReportTo(host);
  TapOn(*emptyPack);
  EXPECT_TRUE(pack->IsCompleted()) << "an empty pack completes on its first tap";

  engine::Object* bare = world.CreateObject("bare_part", bomb);
  auto* part = bare->AddComponent<RemovablePartsScripts>();
  // No frame has run since the component was added: it wakes, and reports, as soon as it joins an
  // active object.
  EXPECT_EQ(log.Count("bomb \"bomb_test\": module \"bare_part\": a removable part without looks"), 1);
  part->ReportTo(host);
  // The bare object was given no collider for a tap to hit, so Demine stands in for the tap. With
  // 0 taps needed, PullPart skips the looks and completes the part.
  part->Demine();
  EXPECT_TRUE(part->IsCompleted()) << "a part without looks completes on its first tap, reading no look";
}

}  // namespace
}  // namespace game
