/*
 * Runs the slot machine from the game's content through real frames, with lever taps sent as mouse
 * input and a fake host recording completions. The fixture seeds the generator, places a machine
 * in front of the camera and leaves it ready for a tap; the tests then tick past a spin and
 * compare the reels with the code. Separate parameterised suites check the face layout on small
 * catalogues and the content problems of machines altered on purpose.
 */
#include "game/modules/slots/slot_machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/modules/base/fake_module_host.h"
#include "game/modules/slots/slot_machine_item.h"

namespace game {
namespace {

using engine::Object;

// The content's slot machine two units in front of a camera looking along +Z.
class SlotMachineTest : public ::testing::Test {
 protected:
  // Order matters here: physics and content are built from the world, so they come after it.
  // Members are destroyed in reverse, so the host outlives the world whose machine reports to it.
  testing::FakeModuleHost host;
  testing::ScopedModuleHost hostScope{host};
  engine::World world;
  engine::PhysicsWorld* physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  engine::ContentLibrary content{world, DEFUSE_CONTENT_DIR};
  engine::Camera* camera = nullptr;
  SlotMachine* machine = nullptr;

  SlotMachineTest() {
    Object* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<engine::Camera>();
    machine = Place(7);
  }

  // Seeds before instantiating, because Awake draws the numbers from this generator. The host is
  // attached before the first frame is ticked.
  SlotMachine* Place(uint64_t seed) {
    world.random().Seed(seed);
    Object* o = content.Instantiate("modules/slots/slot_machine");
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and null returned; tests using the machine check for it first.
    if (!o) {
      ADD_FAILURE() << (content.errors().empty() ? "no machine" : content.errors().front().ToString());
      return nullptr;
    }
    o->transform().SetPosition({0, 0, 2});
    auto* m = o->GetComponent<SlotMachine>();
    m->ReportTo(host);
    world.TickFrames(1);
    return m;
  }

  void TapLever() {
    // Aims a little way up the lever, 0.15 along its own y axis, and projects that point to the
    // screen so that the tap takes the same route as a player's.
    const engine::Vec2 at(camera->WorldToScreenPoint(machine->m_handle->transform().TransformPoint({0, 0.15F, 0})));
    world.input().QueueMouseButton(0, true, at);
    // Press and release each get a frame of their own, so the input is seen as two separate
    // events.
    world.TickFrames(1);
    world.input().QueueMouseButton(0, false, at);
    world.TickFrames(1);
  }

  static std::vector<int> Digits(const std::string& code) {
    std::vector<int> digits;
    // Subtracting '0' turns a digit character into its number: '7' gives 7.
    for (char c : code) digits.push_back(c - '0');
    return digits;
  }
};

TEST_F(SlotMachineTest, TheCodeIsDrawnWhenTheMachineIsMadeAndTheReelsShowItOnceTheyRest) {
  ASSERT_NE(machine, nullptr);
  const std::string code = machine->Password();
  ASSERT_EQ(code.size(), 3U);
  EXPECT_EQ(machine->PasswordLength(), 3);
  for (int digit : Digits(code)) {
    // The content's machine draws from 1 to 9, so a 0 is not expected here.
    EXPECT_GE(digit, 1);
    EXPECT_LE(digit, 9);
  }
  EXPECT_FALSE(machine->IsPasswordReady());
  EXPECT_EQ(machine->GetVisibleState()["faces"], engine::Json::array({"", "", ""})) << "blank before the spin";
  for (const auto& roll : machine->m_rolls) EXPECT_EQ(roll->FacingId(), -1);
  EXPECT_EQ(machine->GetSolveHint().steps.at(0).verb, SolveVerb::Tap);

  TapLever();
  EXPECT_TRUE(machine->AnyReelSpinning());
  EXPECT_EQ(machine->GetSolveHint().steps.at(0).verb, SolveVerb::Wait);
  EXPECT_FALSE(machine->completed);
  const float spin = machine->m_rolls[0]->SpinDuration();
  // The extra 0.1 s carries the reels past their end, since a reel rests only on the first frame
  // at or after its duration.
  world.Tick(spin + 0.1);

  EXPECT_TRUE(machine->completed);
  EXPECT_TRUE(machine->IsPasswordReady());
  EXPECT_EQ(host.completedModules, std::vector<std::string>{"slot_machine"});
  EXPECT_EQ(machine->Password(), code) << "fixed from creation on";
  engine::Json faces = engine::Json::array();
  for (char c : code) faces.push_back(std::string(1, c));
  EXPECT_EQ(machine->GetVisibleState()["faces"], faces);
  for (size_t i = 0; i < machine->m_rolls.size(); ++i) {
    EXPECT_EQ(machine->m_rolls[i]->FacingId(), Digits(code)[i]);
    // A quaternion and its negative are the same rotation, and an odd number of whole turns gives
    // w = -1, so the absolute value is compared.
    const engine::Quat turn = machine->m_rolls[i]->transform().localRotation();
    EXPECT_NEAR(std::abs(turn.w), 1.0F, 1e-4F) << "whole turns: slot 0 faces the player";
  }
  EXPECT_TRUE(machine->GetSolveHint().steps.empty());
}

TEST_F(SlotMachineTest, TheLeverRunsTheMachineOnce) {
  ASSERT_NE(machine, nullptr);
  TapLever();
  world.Tick(3.5);
  ASSERT_TRUE(machine->completed);
  // The second tap comes after completion, with time for another full spin, so a machine that ran
  // again would report twice.
  TapLever();
  world.Tick(3.5);
  EXPECT_EQ(host.completedModules.size(), 1U);
  EXPECT_FALSE(machine->AnyReelSpinning());
}

TEST_F(SlotMachineTest, TheSeededGeneratorReplaysTheSameCode) {
  ASSERT_NE(machine, nullptr);
  const std::string first = machine->Password();
  // A second machine in the same world, with the generator set back to the same seed just before
  // it is made.
  SlotMachine* again = Place(7);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Password(), first);
}

// One frame long enough to pass half-time and the end at once (a resume after a pause)
// still leaves every reel on its value.
TEST_F(SlotMachineTest, AReelEndsOnItsValueEvenAfterOneLongFrame) {
  ASSERT_NE(machine, nullptr);
  TapLever();
  world.Tick(0.1);  // before half-time
  // A single frame of 10 s: the reel goes from 0.1 s to past its end without a frame in its second
  // half, so the rebuild has to happen on the final step.
  world.TickFrames(1, 10.0F);
  world.TickFrames(2);
  ASSERT_TRUE(machine->completed);
  const std::vector<int> digits = Digits(machine->Password());
  for (size_t i = 0; i < machine->m_rolls.size(); ++i) {
    EXPECT_EQ(machine->m_rolls[i]->FacingId(), digits[i]) << "reel " << i;
  }
}

TEST_F(SlotMachineTest, ARestingReelShowsItsNeighboursFromTheCatalogue) {
  ASSERT_NE(machine, nullptr);
  TapLever();
  world.Tick(3.5);
  const int value = Digits(machine->Password())[0];
  const std::vector<int> faces = machine->m_rolls[0]->FaceIds();
  ASSERT_EQ(faces.size(), 8U);
  const SlotMachineConfig& c = machine->m_config;
  const int at = c.IndexOf(value);
  auto id = [&](int offset) {
    // Offsets wrap at 11, which the test takes as the number of entries in the content's
    // catalogue.
    return c.SlotItemDatas[static_cast<size_t>(SlotMachineConfig::GetIndex(at, offset, 11))].Id;
  };
  // Slots 1 to 3 hold the entries after the value, slot 4 the fixed 0 opposite it, and slots 5 to
  // 7 the entries before it, the nearest one last.
  EXPECT_EQ(faces, (std::vector<int>{value, id(1), id(2), id(3), 0, id(-3), id(-2), id(-1)}));
}

// The bomb is put away when the time runs out (its routines stop with it) and shown again on
// a revive: the reels spin again and the machine completes on its code.
TEST_F(SlotMachineTest, AMachineHiddenMidSpinSpinsAgainWhenShownAndCompletes) {
  ASSERT_NE(machine, nullptr);
  TapLever();
  world.Tick(1.0);
  machine->object().SetActive(false);
  // Longer than a whole spin, so a routine that kept running while hidden would have completed the
  // machine by now.
  world.Tick(5.0);
  EXPECT_FALSE(machine->completed);
  machine->object().SetActive(true);
  EXPECT_FALSE(machine->canActivate()) << "the lever was pulled already";
  // The resumed spin starts from the beginning, so a full spin's time is allowed again and not
  // just the remainder.
  world.Tick(3.5);
  ASSERT_TRUE(machine->completed);
  EXPECT_EQ(host.completedModules.size(), 1U);
  const std::vector<int> digits = Digits(machine->Password());
  for (size_t i = 0; i < machine->m_rolls.size(); ++i) EXPECT_EQ(machine->m_rolls[i]->FacingId(), digits[i]);
}

struct ListCase {
  int slots;
  int first;
  std::vector<int> expected;
};

class GenerateListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(GenerateListTest, FacesFollowTheCatalogueAroundSlotZero) {
  SlotMachineConfig config;
  // The blank sits at index 0 and there is no 0 face, so each digit's index equals the digit,
  // which makes the expected lists easy to work out.
  for (int id : {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9}) config.SlotItemDatas.push_back({id, ""});
  std::vector<int> faces(static_cast<size_t>(GetParam().slots));
  config.GenerateList(faces, GetParam().first);
  EXPECT_EQ(faces, GetParam().expected);
}

// For 5 slots from 4, the steps +1 and +2 give 5 and 6 in slots 1 and 2, while -1 and -2 give 3
// and 2 in slots 4 and 3. Starting from 9, the step +1 wraps to the blank. The reel of 4 keeps a 0
// in slot 2.
INSTANTIATE_TEST_SUITE_P(Reels, GenerateListTest,
                         ::testing::Values(ListCase{5, 4, {4, 5, 6, 2, 3}}, ListCase{5, 9, {9, -1, 1, 7, 8}},
                                           ListCase{4, -1, {-1, 1, 0, 9}}, ListCase{1, 7, {7}}));

TEST(SlotMachineConfigTest, MissingFacesNameTheBlankTheDigitsAndTheEvenReelsZero) {
  SlotMachineConfig config;
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9}) config.SlotItemDatas.push_back({id, ""});
  // Five slots have no opposite slot, so just the blank is lacking; the reel of 8 below also needs
  // a 0.
  EXPECT_EQ(config.MissingFaces(1, 9, 5), (std::vector<int>{-1}));
  EXPECT_EQ(config.MissingFaces(1, 9, 8), (std::vector<int>{-1, 0}));
  EXPECT_EQ(config.MissingFaces(1, 10, 5), (std::vector<int>{-1, 10}));
  config.SlotItemDatas.push_back({-1, ""});
  config.SlotItemDatas.push_back({0, ""});
  EXPECT_TRUE(config.MissingFaces(1, 9, 8).empty());
}

// One way to spoil a valid machine, with a piece of the message it must cause. The lambdas passed
// as breakIt capture nothing, which lets them convert to a plain function pointer.
struct MachineCase {
  const char* name;
  void (*breakIt)(SlotMachine&);
  const char* problem;
};

class SlotMachineContentTest : public SlotMachineTest, public ::testing::WithParamInterface<MachineCase> {};

TEST_P(SlotMachineContentTest, ABrokenMachineIsNamed) {
  ASSERT_NE(machine, nullptr);
  // The machine has to start without problems, so that whatever is found afterwards comes from
  // breakIt. ContentProblems reads the current fields on each call, so Awake need not run again.
  EXPECT_TRUE(machine->ContentProblems().empty());
  GetParam().breakIt(*machine);
  const std::vector<std::string> problems = machine->ContentProblems();
  const std::string wanted = GetParam().problem;
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
    return p.find(wanted) != std::string::npos;
  })) << ::testing::PrintToString(problems);
}

void DropFace(SlotMachine& m, int id) {
  auto& faces = m.m_config.SlotItemDatas;
  // Removes every entry with the id, since a remaining duplicate would still be found by the
  // lookup.
  faces.erase(std::remove_if(faces.begin(), faces.end(), [&](const SlotItem& f) { return f.Id == id; }), faces.end());
}

// Cutting the catalogue to 3 faces is just enough to fail: a reel of 8 slots has 3 neighbours on
// each side and needs more than 3 faces.
INSTANTIATE_TEST_SUITE_P(
    Machines, SlotMachineContentTest,
    ::testing::Values(MachineCase{"NoBlank", [](SlotMachine& m) { DropFace(m, -1); }, "lacks the blank face -1"},
                      MachineCase{"NoDrawableDigit", [](SlotMachine& m) { DropFace(m, 5); }, "lacks face 5, a number"},
                      MachineCase{"NoZeroOnAnEvenReel", [](SlotMachine& m) { DropFace(m, 0); },
                                  "lacks face 0, shown opposite"},
                      MachineCase{"TooFewForTheNeighbours", [](SlotMachine& m) { m.m_config.SlotItemDatas.resize(3); },
                                  "too few for the neighbours"},
                      MachineCase{"TwoDigitNumbers",
                                  [](SlotMachine& m) {
                                    m.m_numberBounds = {1, 12};
                                  },
                                  "more than one digit"}),
    [](const auto& info) { return std::string(info.param.name); });

// A machine of four reels: the code has four digits, and a code module waits for four.
// The code counts from the first reel at rest, but it is read off once the last rests: a
// reel whose spin lasts longer (one more key on its curve, one second more) keeps the code
// out of sight till then.
TEST_F(SlotMachineTest, TheCodeIsInSightOnlyOnceTheLastReelRests) {
  ASSERT_NE(machine, nullptr);
  SlotMachineRoll& last = *machine->m_rolls.back();
  const float shortSpin = machine->m_rolls.front()->SpinDuration();
  // The spin lasts one second per key, so one more key lengthens this reel's spin alone. Its value
  // of 1 matches the progress at the end of a spin.
  last.m_curve.AddKey(static_cast<float>(last.m_curve.duration()) + 1.0F, 1.0F);
  ASSERT_GT(last.SpinDuration(), shortSpin);
  const IPasswordProvider& provider = *machine;
  EXPECT_FALSE(provider.IsPasswordInSight());
  TapLever();
  world.Tick(shortSpin + 0.1);
  EXPECT_TRUE(provider.IsPasswordReady()) << "the first reel rests";
  EXPECT_TRUE(machine->AnyReelSpinning());
  EXPECT_FALSE(provider.IsPasswordInSight()) << "the last still turns";
  // Ticks the difference between the two spins plus a margin, which brings the last reel past its
  // end.
  world.Tick(last.SpinDuration() - shortSpin + 0.1);
  EXPECT_FALSE(machine->AnyReelSpinning());
  EXPECT_TRUE(provider.IsPasswordInSight());
}

TEST_F(SlotMachineTest, TheCodeLengthIsOneDigitPerReel) {
  Object* o = world.CreateObject("four_reels");
  // Kept inactive while the bounds and reels are filled in, because Awake reads them to draw the
  // code and runs once the object is activated.
  o->SetActive(false);
  auto* m = o->AddComponent<SlotMachine>();
  m->m_numberBounds = {0, 9};
  for (int i = 0; i < 4; ++i) {
    Object* reel = world.CreateObject("reel", o);
    // These reels have no slots or faces, which Awake logs as problems; the code is still drawn,
    // as its length depends on the number of reels alone.
    m->m_rolls.emplace_back(reel->AddComponent<SlotMachineRoll>());
  }
  o->SetActive(true);
  EXPECT_EQ(m->Password().size(), 4U);
  EXPECT_EQ(m->PasswordLength(), 4);
  const IPasswordProvider& provider = *m;
  EXPECT_EQ(provider.PasswordLength(), static_cast<int>(provider.Password().size()));
}

// A small code module standing in for a keypad: it finds its provider as a component on
// the named object and waits for as many digits as the provider says.
class TestCodeConsumer {
 public:
  explicit TestCodeConsumer(const Object& providerObject) {
    for (const auto& c : providerObject.components()) {
      // The provider interface is not a component type, so it is reached by a cast across the
      // object's other bases. If several components provide a code, the last one is kept.
      if (auto* p = dynamic_cast<IPasswordProvider*>(c.get())) m_provider = p;
    }
  }
  [[nodiscard]] bool HasProvider() const { return m_provider != nullptr; }
  /// True when `typed` is accepted: the code is shown and typed in full.
  [[nodiscard]] bool Check(const std::string& typed) const {
    // Readiness is tested before the comparison, so the right digits are refused as long as the
    // reels have not shown them.
    if (!m_provider || !m_provider->IsPasswordReady()) return false;
    if (static_cast<int>(typed.size()) != m_provider->PasswordLength()) return false;
    return typed == m_provider->Password();
  }

 private:
  const IPasswordProvider* m_provider = nullptr;
};

TEST_F(SlotMachineTest, ACodeModuleNamingTheMachineAcceptsExactlyTheShownFaces) {
  ASSERT_NE(machine, nullptr);
  const TestCodeConsumer consumer(machine->object());
  ASSERT_TRUE(consumer.HasProvider());
  EXPECT_FALSE(consumer.Check(machine->Password())) << "not before the reels show it";
  TapLever();
  world.Tick(3.5);
  std::string shown;
  const engine::Json view = machine->GetVisibleState();
  // The code is put together from the visible faces and not from Password(), so the test fails if
  // the reels show something else.
  for (const auto& face : view["faces"]) shown += face.get<std::string>();
  EXPECT_TRUE(consumer.Check(shown));
  std::string other = shown;
  // Changes the first digit to another one from 1 to 9: a 9 becomes 1, and any other goes up by
  // one. The two checks after it try a code that is too short and one that is too long.
  other[0] = other[0] == '9' ? '1' : static_cast<char>(other[0] + 1);
  EXPECT_FALSE(consumer.Check(other));
  EXPECT_FALSE(consumer.Check(shown.substr(0, 2)));
  EXPECT_FALSE(consumer.Check(shown + "1"));
}

}  // namespace
}  // namespace game
