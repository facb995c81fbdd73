/*
 * Pins the stored profile format and the timing of bonus periods. The format tests fill a profile,
 * compare its text with a golden document, and read that document back to check classes, values
 * and object identity. The bonus tests drive a manual clock and a world in step, so that the end
 * of a period and the waiter's reaction can be checked apart. A load replaces the UserModel inside
 * User, so a test must fetch the model again after ReadPersistence.
 */
#include "game/app/profile/user_model.h"

#include <gtest/gtest.h>

#include <cmath>

#include <ctime>

#include "engine/core/world.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/crystals_currency.h"
#include "game/app/profile/item_type_registry.h"
#include "game/app/profile/keys_currency.h"
#include "game/app/profile/lootbox.h"
#include "game/app/profile/test_profile.h"
#include "game/app/profile/user.h"

namespace game {
namespace {

using testing::ManualUtcClock;

// A profile with one item of every class, every member away from its default.
std::shared_ptr<CharacterItem> MakeChef() {
  auto chef = std::make_shared<CharacterItem>("chef", 1);
  chef->m_incomeValue = 12;
  chef->characterRare = ECharacterRare::rare;
  return chef;
}

void FillEveryMember(User& user) {
  UserModel& m = user.GetUserModel();
  m.Id = "TestUserId";
  m.PlayTime = 12.5F;
  m.FirstBonusTimeReceived = true;
  m.SoundEnabled = false;
  m.VibrationEnabled = true;
  m.CurrentLootboxId = 1;
  m.LootboxKeyIndexGlobal = 4;
  m.TakenKeys = {3, 7};
  m.Items = {std::make_shared<CoinsCurrency>(170), std::make_shared<CrystalsCurrency>(5),
             std::make_shared<KeysCurrency>(2, 3), MakeChef(), std::make_shared<Lootbox>("box_1", 0.5)};
  // Items must be filled first, because EquipItem looks the id up among the owned items. It adds
  // the same object to EquippedItems, and the document then writes the chef twice in full.
  user.EquipItem("chef");
  m.FailsCount = 2;
  // Assigning the period directly does not refresh IsBonusTimeActive. The flag stays false, as the
  // golden document expects, whatever the system clock says.
  m.CurrentTimeBonus = {30.0F, 638'500'000'000'000'000};
}

// The stored format, pinned: member names and order, "$type" tags, observable members.
constexpr const char* kGoldenUser = R"({
  "Id": "TestUserId",
  "PlayTime": 12.5,
  "FirstBonusTimeReceived": true,
  "SoundEnabled": false,
  "VibrationEnabled": true,
  "CurrentLootboxId": 1,
  "LootboxKeyIndexGlobal": 4,
  "TakenKeys": [
    3,
    7
  ],
  "Items": [
    {
      "$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta",
      "Id": "Coins",
      "Value": 170.0,
      "ReactiveValue": {
        "Value": 170.0,
        "HasValue": true
      }
    },
    {
      "$type": "Model.Item.Currency.CrystalsCurrency, ombrix-meta",
      "Id": "Crystals",
      "Value": 5.0,
      "ReactiveValue": {
        "Value": 5.0,
        "HasValue": true
      }
    },
    {
      "$type": "Model.Item.Currency.KeysCurrency, ombrix-lootbox",
      "Id": "Keys",
      "Value": 2.0,
      "ReactiveValue": {
        "Value": 2.0,
        "HasValue": true
      },
      "MaxValue": 3
    },
    {
      "$type": "Model.Item.Workshop.CharacterItem, ombrix-workshop",
      "Id": "chef",
      "Value": 1.0,
      "ReactiveValue": {
        "Value": 1.0,
        "HasValue": true
      },
      "m_incomeValue": 12,
      "characterRare": 2
    },
    {
      "$type": "Lootbox, ombrix-lootbox",
      "Id": "box_1",
      "Value": 0.5,
      "ReactiveValue": {
        "Value": 0.5,
        "HasValue": true
      }
    }
  ],
  "EquippedItems": [
    {
      "$type": "Model.Item.Workshop.CharacterItem, ombrix-workshop",
      "Id": "chef",
      "Value": 1.0,
      "ReactiveValue": {
        "Value": 1.0,
        "HasValue": true
      },
      "m_incomeValue": 12,
      "characterRare": 2
    }
  ],
  "FailsCount": 2,
  "CurrentTimeBonus": {
    "AddPercentes": 30.0,
    "EndTime": 638500000000000000
  },
  "IsBonusTimeActive": {
    "Value": false,
    "HasValue": true
  }
})";

// Compares the whole text, so a renamed, reordered or added member fails here. Such a change also
// affects documents that players have already stored.
TEST(UserModelFormatTest, WritesTheGoldenDocument) {
  User user;
  FillEveryMember(user);
  EXPECT_EQ(DumpStored(user.WritePersistence()), kGoldenUser);
}

TEST(UserModelFormatTest, TheGoldenDocumentReadsBackIntoTheSameClassesAndWritesTheSameText) {
  ManualUtcClock clock;
  // The gap to EndTime is 100,000,000,000,000 ticks, or 10,000,000 seconds, so the period is far
  // from ending during the test.
  clock.now = 638'400'000'000'000'000;  // before the stored EndTime: the period is running
  User user(clock);
  std::string error;
  ASSERT_TRUE(user.ReadPersistence(StoredJson::parse(kGoldenUser), error)) << error;
  // Taken after the load, since a reference from before it would point to the replaced model.
  const UserModel& m = user.GetUserModel();
  EXPECT_EQ(m.Id, "TestUserId");
  EXPECT_FLOAT_EQ(m.PlayTime, 12.5F);
  EXPECT_FALSE(m.SoundEnabled);
  EXPECT_EQ(m.TakenKeys, (std::vector<int>{3, 7}));
  ASSERT_EQ(m.Items.size(), 5U);
  EXPECT_NE(user.GetItem<CoinsCurrency>(), nullptr);
  EXPECT_NE(user.GetItem<CrystalsCurrency>(), nullptr);
  EXPECT_NE(user.GetItem<CharacterItem>(), nullptr);
  EXPECT_NE(user.GetItem<Lootbox>(), nullptr);
  ASSERT_NE(user.GetItem<KeysCurrency>(), nullptr);
  EXPECT_EQ(user.GetItem<KeysCurrency>()->MaxValue, 3);
  EXPECT_DOUBLE_EQ(user.GetItem("Coins")->ReactiveValue().Value(), 170);
  ASSERT_EQ(m.EquippedItems.size(), 1U);
  // Compares pointers, not contents: FromJson has to swap the separately parsed chef for the owned
  // one.
  EXPECT_EQ(m.EquippedItems[0], user.GetItem("chef")) << "equipped items are the owned objects again";
  EXPECT_EQ(m.CurrentTimeBonus.EndTime, 638'500'000'000'000'000);
  EXPECT_TRUE(m.IsBonusTimeActive.Value()) << "recomputed after the load, not taken from the document";

  User again;
  ASSERT_TRUE(again.ReadPersistence(user.WritePersistence(), error)) << error;
  // This profile runs on the system clock, so its recomputed flag depends on the day of the run.
  // Forcing it to false makes the text comparable with the golden document.
  again.GetUserModel().IsBonusTimeActive.SetValue(false);
  EXPECT_EQ(DumpStored(again.WritePersistence()), kGoldenUser);
}

TEST(UserModelFormatTest, NullAndAbsentMembersKeepTheirDefaults) {
  User user;
  std::string error;
  // "Future" is a member the model does not know, and it has to be ignored without an error.
  // SoundEnabled is the telling case for null, as its default is true.
  ASSERT_TRUE(user.ReadPersistence(StoredJson::parse(R"({"Id": null, "SoundEnabled": null, "Future": [1]})"), error))
      << error;
  EXPECT_TRUE(user.GetUserModel().SoundEnabled);
  EXPECT_TRUE(user.GetUserModel().Items.empty());
}

// A minimal item class: it supplies a tag and inherits its constructors, id and value from Item.
// TypeTag gives the text written as "$type".
class Ticket : public Item {
 public:
  static constexpr const char* kTypeTag = "Model.Item.Tests.Ticket, tests";
  using Item::Item;
  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }
};

TEST(UserModelFormatTest, AFeatureCanRegisterItsOwnItemClass) {
  // Registration has to come before the load, because ReadItems rejects a document whose "$type"
  // the registry cannot create.
  ASSERT_TRUE(ItemTypeRegistry::Instance().Register<Ticket>());
  EXPECT_FALSE(ItemTypeRegistry::Instance().Register<Ticket>()) << "a tag keeps its class";
  User user;
  user.AddItem(std::make_shared<Ticket>("ticket", 1));
  User loaded;
  std::string error;
  ASSERT_TRUE(loaded.ReadPersistence(user.WritePersistence(), error)) << error;
  EXPECT_NE(loaded.GetItem<Ticket>(), nullptr);
}

TEST(UtcClockTest, TheSystemClockCountsTicksFromTheYearOne) {
  // 0001-01-01 to 1970-01-01 is 719162 days.
  EXPECT_EQ(UtcClock::kUnixEpochTicks, int64_t{719162} * 86400 * UtcClock::kTicksPerSecond);
  const int64_t unixSeconds = static_cast<int64_t>(std::time(nullptr));
  const int64_t ticks = UtcClock::System().NowTicks();
  // The two clocks are read one after the other and std::time gives whole seconds, so a difference
  // of up to two seconds is accepted.
  EXPECT_NEAR(static_cast<double>(ticks - UtcClock::kUnixEpochTicks) / UtcClock::kTicksPerSecond,
              static_cast<double>(unixSeconds), 2.0);
}

// Gives a profile a manual clock and its own world. The clock and world are declared before
// `user`, which keeps pointers to both, so they are built earlier and destroyed later. `model`
// refers to the first UserModel and must not be used after a load.
class BonusTimeTest : public ::testing::Test {
 protected:
  ManualUtcClock clock;
  engine::World world;
  User user{clock, &world};
  UserModel& model = user.GetUserModel();

  // Moves the wall clock and the world together, one frame at a time.
  void Pass(double seconds) {
    // Ten frames make a second, so 29.5 seconds are 295 frames. Rounding keeps a product just
    // below a whole number from losing a frame.
    const int frames = static_cast<int>(std::lround(seconds * 10));
    for (int i = 0; i < frames; ++i) {
      // The clock moves before the world ticks, so a waiter firing in this frame compares EndTime
      // with the new time.
      clock.AdvanceSeconds(0.1);
      world.TickFrames(1, 0.1F);
    }
  }
};

// Follows one period of 30 seconds at 130 percent: a 60-second countdown gains 18 seconds and
// becomes 78. The getters drop to zero as soon as the clock reaches EndTime, while the flag may
// stay true until the waiter's next tick. That is why the flag is checked one second later.
TEST_F(BonusTimeTest, APeriodAddsItsPercentageUntilItEndsAndTheFlagFollowsWithinASecond) {
  EXPECT_FALSE(model.FirstBonusTimeReceived);
  model.SetBonusTime(130, 30);
  EXPECT_TRUE(model.FirstBonusTimeReceived);
  EXPECT_EQ(model.CurrentTimeBonus.EndTime, ManualUtcClock::kStart + 30 * UtcClock::kTicksPerSecond);
  EXPECT_FLOAT_EQ(model.CurrentTimeBonus.AddPercentes, 30);
  EXPECT_TRUE(model.IsBonusTimeActive.Value());
  EXPECT_FLOAT_EQ(model.GetBonusTime(60), 18);
  EXPECT_FLOAT_EQ(model.GetTotalBonusTime(60), 78);
  EXPECT_FLOAT_EQ(model.GetBonusMultiplier(), 1.3F);
  EXPECT_DOUBLE_EQ(model.GetBonusTimeLeft(), 30);

  Pass(29.5);
  EXPECT_FLOAT_EQ(model.GetBonusMultiplier(), 1.3F);
  EXPECT_TRUE(model.IsBonusTimeActive.Value());

  Pass(0.5);  // EndTime reached: no longer active
  EXPECT_FLOAT_EQ(model.GetBonusTime(60), 0);
  EXPECT_FLOAT_EQ(model.GetBonusMultiplier(), 0);
  EXPECT_DOUBLE_EQ(model.GetBonusTimeLeft(), 0);
  Pass(1.0);
  EXPECT_FALSE(model.IsBonusTimeActive.Value()) << "the waiter turns the flag off within a second";
  EXPECT_EQ(model.IsBonusTimeActive.ObserverCount(), 0U);
}

// The stored period ended one second before the fixture's clock, yet its flag says true. Loading
// into `user` must recompute the flag with that clock.
TEST_F(BonusTimeTest, AFlagLeftTrueInTheDocumentIsRecomputedOnLoad) {
  User stored;
  stored.GetUserModel().CurrentTimeBonus.EndTime = clock.now - UtcClock::kTicksPerSecond;
  stored.GetUserModel().IsBonusTimeActive.SetValue(true);
  std::string error;
  ASSERT_TRUE(user.ReadPersistence(stored.WritePersistence(), error)) << error;
  EXPECT_FALSE(user.GetUserModel().IsBonusTimeActive.Value());
}

}  // namespace
}  // namespace game
