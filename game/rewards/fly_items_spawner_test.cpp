/*
 * Checks the reward flight by starting it in a small world and stepping that world's time by hand.
 * The fixture builds one camera, one item template and one spawner, and its counting callbacks
 * record what the spawner reports at the first and last landing. The cases then start, replace,
 * clear or spoil a flight and compare the counters, the item list and the playing flag. Outside
 * the fixture, one case checks the curve arithmetic alone and another flies the coin template
 * loaded from the content directory.
 */
#include "game/rewards/fly_items_spawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/camera.h"
#include "engine/content/content_library.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "game/app/ui/coins_panel_presenter.h"
#include "game/app/ui/coins_panel_view.h"
#include "game/rewards/fly_item_to_ui.h"

namespace game {
namespace {

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4F) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4F) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4F) << what;
}

// Halfway along, a quadratic curve is a quarter start, half control point and a quarter finish.
// With the control point at (1, 3, 0) that gives x = 0.5 + 0.5 = 1 and y = 1.5, so the curve
// reaches only half of the bend.
TEST(FlyItemToUITest, CurvePassesThroughTheBentMidpoint) {
  struct Case {
    engine::Vec2 offset;
    engine::Vec3 control;
    engine::Vec3 halfway;
  };
  // A flight along +X seen by a camera looking along +Z.
  const Case cases[] = {
      {{0, 0}, {1, 0, 0}, {1, 0, 0}},
      {{1, 0}, {1, 1, 0}, {1, 0.5F, 0}},
      // Each component of the bend is the offset projected on one frame axis, so the
      // second offset component, projected on the side axis (+Y here), moves along X.
      {{0, 2}, {3, 0, 0}, {2, 0, 0}},
      {{3, 0}, {1, 3, 0}, {1, 1.5F, 0}},
  };
  const engine::Vec3 start(0, 0, 0);
  const engine::Vec3 finish(2, 0, 0);
  for (const auto& c : cases) {
    const engine::Vec3 control = FlyItemToUI::ControlPoint(start, finish, {0, 0, 1}, c.offset);
    ExpectNear(control, c.control, "control");
    ExpectNear(FlyItemToUI::Bezier(start, control, finish, 0.5F), c.halfway, "halfway");
    // Progress outside 0 to 1 must stay on the end points instead of running past them along the
    // curve.
    ExpectNear(FlyItemToUI::Bezier(start, control, finish, -1.0F), start, "clamped below");
    ExpectNear(FlyItemToUI::Bezier(start, control, finish, 2.0F), finish, "clamped above");
  }
}

/// A camera at z = -10 looking along +Z renders both worlds; items spawn around the origin,
/// so the spawn plane is z = 0.
class FlyItemsSpawnerTest : public ::testing::Test {
 protected:
  // Builds a full set of objects on each call and points the fixture's fields at the newest ones.
  // Objects of an earlier call stay in the world, so a test can call it again to get a fresh
  // spawner.
  void SetUp() override {
    engine::Object* cameraObject = world.CreateObject("camera");
    cameraObject->transform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    itemTemplate = world.CreateObject("coin");
    itemTemplate->AddComponent<FlyItemToUI>();
    itemTemplate->transform().SetPosition({50, 50, 50});
    spawner = world.CreateObject("spawner")->AddComponent<FlyItemsSpawner>();
    spawner->m_StartCamera = camera;
    spawner->m_FinishCamera = camera;
    spawner->m_FlyItemTemplate = itemTemplate;
    spawner->m_SpawnItemsCount = 5;
    spawner->m_SpawnMaxOffset = 0.5F;
    spawner->m_FlyDelay = {0.0F, 0.5F};
    spawner->m_FlyOffsetPositions = {-1, -1, 1, 1};
    spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::finishPosition;
    spawner->m_FinishFixedPosition = kFinish;
  }

  // Adds to the counters without resetting them, so a test that counts more than one flight sets
  // them to zero itself.
  void PlayCounting(bool notUseRay = false, bool notChangeLayer = false) {
    spawner->Play([this] { OnFirst(); }, [this] { OnLast(); }, notUseRay, notChangeLayer);
  }
  void OnFirst() {
    ++firsts;
    // Item 0 is still listed while its own arrival is reported (a cleared flight has
    // emptied its list before it reports).
    firstLandedItem = spawner->FlyItems().empty() ? nullptr : spawner->FlyItems().front();
  }
  // Copies the spawner's state at the moment of the call, because the order matters: the list must
  // be empty and the playing flag down before the last callback runs.
  void OnLast() {
    ++lasts;
    itemsLeftAtLast = spawner->FlyItems().size();
    playingAtLast = spawner->IsPlaying();
  }

  static constexpr engine::Vec3 kFinish{3, 2, 5};
  // The finish point seen from the camera, brought onto the spawn plane: 10 of its 15 units.
  static constexpr engine::Vec3 kProjected{2, 4.0F / 3.0F, 0};

  engine::World world;
  engine::Camera* camera = nullptr;
  engine::Object* itemTemplate = nullptr;
  FlyItemsSpawner* spawner = nullptr;
  int firsts = 0;
  int lasts = 0;
  FlyItemToUI* firstLandedItem = nullptr;
  // These two start with values the last landing must replace, 99 and true, so a callback that
  // never ran cannot pass for a correct one.
  size_t itemsLeftAtLast = 99;
  bool playingAtLast = true;
};

// Runs the same spawner twice, first to the spot on the spawn plane, (2, 4/3, 0), and then to the
// raw point (3, 2, 5). The second round also shows that a spawner can play again after a flight
// has ended by itself.
TEST_F(FlyItemsSpawnerTest, FlightLandsOnTheProjectedOrRawTargetAndReportsFirstAndLastOnce) {
  struct Case {
    bool notUseRay;
    engine::Vec3 target;
  };
  const Case cases[] = {{false, kProjected}, {true, kFinish}};
  for (const auto& c : cases) {
    firsts = lasts = 0;
    PlayCounting(c.notUseRay);
    ASSERT_TRUE(spawner->IsPlaying());
    ASSERT_EQ(spawner->FlyItems().size(), 5U);
    FlyItemToUI* itemZero = spawner->FlyItems().front();
    for (FlyItemToUI* item : spawner->FlyItems()) {
      ExpectNear(item->FinishPosition(), c.target, "target");
      EXPECT_LE(glm::length(item->StartPosition()), 0.5F + 1e-4F);
      EXPECT_EQ(item->object().layer(), engine::layers::kUI);
      EXPECT_EQ(item->object().parent(), &spawner->object());
    }
    world.Tick(0.4);
    EXPECT_EQ(lasts, 0);
    world.Tick(1.5);
    EXPECT_EQ(firsts, 1);
    EXPECT_EQ(lasts, 1);
    EXPECT_EQ(firstLandedItem, itemZero);
    EXPECT_EQ(itemsLeftAtLast, 0U);
    EXPECT_FALSE(playingAtLast);
    EXPECT_FALSE(spawner->IsPlaying());
    EXPECT_EQ(spawner->object().childCount(), 0U) << "landed items are destroyed";
  }
}

TEST_F(FlyItemsSpawnerTest, ItemZeroLandsExactlyOnTarget) {
  engine::Vec3 landed{0};
  spawner->m_SpawnItemsCount = 1;
  // The position is read inside the callback because the landed item is destroyed and off the list
  // once the flight is over.
  spawner->Play([this, &landed] { landed = spawner->FlyItems().front()->transform().position(); });
  world.Tick(1.5);
  ExpectNear(landed, kProjected, "landing");
}

TEST_F(FlyItemsSpawnerTest, SecondPlayReplacesTheFirstFlight) {
  PlayCounting();
  // Held as Ref rather than raw pointers: a Ref reads as null once its object is destroyed, which
  // the check below relies on.
  const std::vector<engine::Ref<FlyItemToUI>> firstFlight(spawner->FlyItems().begin(), spawner->FlyItems().end());
  int secondLasts = 0;
  spawner->Play(
      {}, [&secondLasts] { ++secondLasts; }, false, true);
  // The replaced flight reports its end at once; the new one is still under way.
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(lasts, 1);
  EXPECT_TRUE(spawner->IsPlaying());
  ASSERT_EQ(spawner->FlyItems().size(), 5U);
  for (const auto& old : firstFlight) EXPECT_EQ(old.get(), nullptr) << "the first flight's items are gone";
  for (FlyItemToUI* item : spawner->FlyItems()) {
    EXPECT_EQ(item->object().layer(), itemTemplate->layer()) << "notChangeLayer keeps the layer";
  }
  world.TickFrames(1);
  EXPECT_EQ(spawner->object().childCount(), 5U);
  world.Tick(1.5);
  EXPECT_EQ(lasts, 1);
  EXPECT_EQ(secondLasts, 1);
  EXPECT_FALSE(spawner->IsPlaying());
}

TEST_F(FlyItemsSpawnerTest, ClearDuringTheFlightEndsItOnce) {
  PlayCounting();
  world.Tick(0.1);
  // Both callbacks run inside Clear, before it returns; the later tick then proves that the
  // cleared items do not report again.
  spawner->Clear();
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(lasts, 1);
  EXPECT_FALSE(spawner->IsPlaying());
  EXPECT_TRUE(spawner->FlyItems().empty());
  world.Tick(1.5);
  EXPECT_EQ(lasts, 1);
  EXPECT_EQ(spawner->object().childCount(), 0U);
}

TEST_F(FlyItemsSpawnerTest, ItemDestroyedInFlightCountsAsLanded) {
  PlayCounting();
  world.Destroy(&spawner->FlyItems().front()->object());  // item 0, outside a frame: at once
  // Losing item 0 takes it off the list and runs the first callback, but the flight goes on until
  // the other four have landed.
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(spawner->FlyItems().size(), 4U);
  EXPECT_TRUE(spawner->IsPlaying());
  world.Tick(1.5);
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(lasts, 1);
  EXPECT_FALSE(spawner->IsPlaying());
}

TEST_F(FlyItemsSpawnerTest, FlightThatCannotStartRunsBothCallbacksAtOnce) {
  struct Case {
    const char* what;
    std::function<void(FlyItemsSpawner&)> spoil;
  };
  const Case cases[] = {
      {"no items", [](FlyItemsSpawner& s) { s.m_SpawnItemsCount = 0; }},
      {"no template", [](FlyItemsSpawner& s) { s.m_FlyItemTemplate = nullptr; }},
      {"no camera", [](FlyItemsSpawner& s) { s.m_FinishCamera = nullptr; }},
      // A start camera looking along +X makes the spawn plane x = 0, which the finish
      // camera's central ray runs inside of: it never meets the plane.
      {"target ray along the spawn plane",
       [this](FlyItemsSpawner& s) {
         engine::Object* side = world.CreateObject("side camera");
         side->transform().SetEulerAngles({0, 90, 0});
         s.m_StartCamera = side->AddComponent<engine::Camera>();
         s.m_FinishFixedPosition = {0, 0, 5};
       }},
  };
  for (const auto& c : cases) {
    // SetUp has already run once for the fixture; calling it again gives each case an unspoiled
    // spawner in the same world.
    SetUp();
    c.spoil(*spawner);
    firsts = lasts = 0;
    PlayCounting();
    EXPECT_EQ(firsts, 1) << c.what;
    EXPECT_EQ(lasts, 1) << c.what;
    EXPECT_FALSE(spawner->IsPlaying()) << c.what;
    EXPECT_TRUE(spawner->FlyItems().empty()) << c.what;
  }
}

TEST_F(FlyItemsSpawnerTest, AtTheCoinsCounterTheLastLandingWaitsForTheCountOfTheCredit) {
  engine::Object* counter = world.CreateObject("coins");
  counter->AddComponent<engine::RectTransform>();
  counter->AddComponent<CoinsPanelView>()->updateDuration = 0.5F;
  spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::coinsCounter;
  PlayCounting();
  // A copy, since each landing takes its item off the spawner's own list while the loop is still
  // running.
  std::vector<FlyItemToUI*> items = spawner->FlyItems();
  ASSERT_EQ(items.size(), 5U);
  // Item 0, whose landing pays the credit, lands last.
  for (size_t i = items.size(); i-- > 0;) items[i]->RunPendingFinish();
  EXPECT_EQ(firsts, 1);
  EXPECT_EQ(lasts, 0) << "the counter has only begun to count the credit";
  EXPECT_TRUE(spawner->IsPlaying());
  // The wait is the presenter's delay plus the view's 0.5 second count; the extra 0.05 seconds
  // puts the tick past the end.
  world.Tick(CoinsPanelPresenter::kCountDelay + 0.5 + 0.05);
  EXPECT_EQ(lasts, 1);
  EXPECT_FALSE(spawner->IsPlaying());
}

TEST_F(FlyItemsSpawnerTest, StartPointFollowsItsKind) {
  engine::Object* anchor = world.CreateObject("anchor");
  anchor->transform().SetPosition({-4, 1, 2});
  spawner->transform().SetPosition({5, -3, 1});
  spawner->m_StartPosition = {1, 1, 1};
  spawner->m_StartPositionTransformAnchor = anchor;
  // With no offset and a single item, the item starts exactly on the point under test, and the
  // three points differ so that a mixed-up kind cannot pass.
  spawner->m_SpawnMaxOffset = 0;
  spawner->m_SpawnItemsCount = 1;
  struct Case {
    EFlyItemStartPositionType kind;
    engine::Vec3 start;
  };
  const Case cases[] = {{EFlyItemStartPositionType::fixedPosition, {1, 1, 1}},
                        {EFlyItemStartPositionType::transformAnchor, {-4, 1, 2}},
                        {EFlyItemStartPositionType::spawnerPosition, {5, -3, 1}}};
  for (const auto& c : cases) {
    spawner->eFlyItemStartPositionType = c.kind;
    spawner->Play();
    ASSERT_EQ(spawner->FlyItems().size(), 1U);
    ExpectNear(spawner->FlyItems().front()->StartPosition(), c.start, "start");
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(FlyCoinContentTest, ShippedCoinFliesToItsTarget) {
  engine::World world;
  engine::ContentLibrary content(world, DEFUSE_CONTENT_DIR);
  engine::Object* coin = content.LoadTemplate("ui/rewards/fly_coin");
  ASSERT_NE(coin, nullptr);
  engine::Object* cameraObject = world.CreateObject("camera");
  cameraObject->transform().SetPosition({0, 0, -10});
  auto* spawner = world.CreateObject("spawner")->AddComponent<FlyItemsSpawner>();
  spawner->m_StartCamera = spawner->m_FinishCamera = cameraObject->AddComponent<engine::Camera>();
  spawner->m_FlyItemTemplate = coin;
  spawner->m_SpawnItemsCount = 3;
  spawner->eFlyItemFinishPositionType = EFlyItemFinishPositionType::finishPosition;
  // The point already lies on the spawn plane z = 0, so projection leaves it where it is.
  spawner->m_FinishFixedPosition = {1, 1, 0};
  int lasts = 0;
  spawner->Play({}, [&lasts] { ++lasts; });
  ASSERT_EQ(spawner->FlyItems().size(), 3U);
  // The layer change has to reach the coin's children too, so the first child is checked here and
  // not the root.
  EXPECT_EQ(spawner->FlyItems().front()->object().GetChild(0)->layer(), engine::layers::kUI);
  world.Tick(1.5);
  EXPECT_EQ(lasts, 1);
}

}  // namespace
}  // namespace game
