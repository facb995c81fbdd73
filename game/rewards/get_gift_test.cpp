/*
 * Checks the coins and character handlers against a real profile, with a storage that counts
 * saves. Handlers are set up through Initialize, so their saves reach that storage. Each test then
 * looks at the profile's items and at the number of saves together.
 */
#include "game/rewards/get_coins_gift.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/profile_test_world.h"
#include "game/rewards/character_gift_config.h"
#include "game/rewards/coins_gift_config.h"
#include "game/rewards/get_character_gift.h"

namespace game {
namespace {

/// The real store, counting what is saved.
class CountingStorage : public PlayerPrefsStorage {
 public:
  using PlayerPrefsStorage::PlayerPrefsStorage;
  bool Save(const IPersistence& object, const std::string& key) override {
    // Counted before the write is tried, so a save that fails counts too.
    ++saves;
    return PlayerPrefsStorage::Save(object, key);
  }
  int saves = 0;
};

class GetGiftTest : public ::testing::Test {
 protected:
  template <typename T>
  T& MakeHandler() {
    auto* handler = tw.world->CreateObject("gift")->AddComponent<T>();
    handler->Initialize(tw.user(), SaveUserCommand::Factory(storage, tw.user()));
    return *handler;
  }
  // Returns -1 when the profile owns no coins item, which keeps that state apart from a balance of
  // 0.
  [[nodiscard]] double Coins() {
    auto coins = tw.user().GetItem<CoinsCurrency>();
    return coins ? coins->Value() : -1;
  }

  // `tw` must stay declared before `storage`: members are built in declaration order, and
  // `storage` is built from `tw.prefs`.
  testing::ProfileTestWorld tw{"rewards-gift"};
  CountingStorage storage{*tw.prefs};
};

TEST_F(GetGiftTest, CoinsGiftCreditsTheBalanceOrCreatesItAndSavesOnce) {
  struct Case {
    double before;  // negative: the profile owns no coins item yet
    double gift;
    double after;
  };
  // The second case starts with no coins item, so the gift of 40 has to create one holding 40. The
  // third shows that a gift of 0 still saves once.
  const Case cases[] = {{100, 25, 125}, {-1, 40, 40}, {0, 0, 0}};
  for (const auto& c : cases) {
    auto& items = tw.user().GetUserModel().Items;
    items.clear();
    if (c.before >= 0) items.push_back(std::make_shared<CoinsCurrency>(c.before));
    storage.saves = 0;
    auto& handler = MakeHandler<GetCoinsGift>();
    CoinsGiftConfig gift("coins_x", "coins_x", c.gift);
    handler.Apply(gift, "victory");
    EXPECT_DOUBLE_EQ(Coins(), c.after) << c.before << " + " << c.gift;
    // A credit must merge into the coins item already there; a second item beside it would fail
    // here.
    EXPECT_EQ(tw.user().GetItems<CoinsCurrency>().size(), 1U);
    EXPECT_EQ(storage.saves, 1);
  }
}

TEST_F(GetGiftTest, CoinsHandlerRefusesOtherGiftsWithoutSaving) {
  tw.user().GetUserModel().Items = {std::make_shared<CoinsCurrency>(10)};
  auto& handler = MakeHandler<GetCoinsGift>();
  // The first argument is the asset name and the second the identifier, which is why the profile
  // is searched for "robot" below.
  CharacterGiftConfig character("character_13", "robot");
  handler.Apply(character);
  EXPECT_DOUBLE_EQ(Coins(), 10);
  EXPECT_EQ(tw.user().GetItem("robot"), nullptr);
  EXPECT_EQ(storage.saves, 0);
}

TEST_F(GetGiftTest, CharacterGiftJoinsTheProfileAndReplacesTheEquippedCharacter) {
  auto old = std::make_shared<CharacterItem>("old_one", 1);
  tw.user().GetUserModel().Items = {old};
  tw.user().EquipItem("old_one");
  auto& handler = MakeHandler<GetCharacterGift>();
  CharacterGiftConfig gift("character_13", "robot");
  handler.Apply(gift, "chest");

  auto granted = tw.user().GetItem("robot");
  ASSERT_NE(granted, nullptr);
  // Compares pointers: the profile holds the very item object of the gift config, not a copy.
  EXPECT_EQ(granted, gift.characterItem);
  auto equipped = tw.user().GetEquippedItem<CharacterItem>();
  ASSERT_NE(equipped, nullptr);
  EXPECT_EQ(equipped->Id(), "robot");
  // The old character must have been taken off, not merely joined by the new one.
  EXPECT_EQ(tw.user().GetUserModel().EquippedItems.size(), 1U);
  EXPECT_EQ(storage.saves, 1);
}

}  // namespace
}  // namespace game
