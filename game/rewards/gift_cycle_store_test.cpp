/*
 * Runs the store against real preferences in a temporary directory. One test writes good and bad
 * positions and checks what Load counts and keeps aside. The other grants gifts while profile
 * writes are allowed, refused and allowed again, comparing the profile in memory with the stored
 * position each time.
 */
#include "game/rewards/gift_cycle_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/player_prefs.h"
#include "engine/storage/refused_writes.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"
#include "game/rewards/character_gift_config.h"
#include "game/rewards/coins_gift_config.h"

namespace game {
namespace {

class GiftCycleStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(prefs);
    // The starting balance of 10 is what makes 110 the expected total after the gift of 100.
    user.AddItem(std::make_shared<CoinsCurrency>(10.0));
    store.Bind(prefs.get(), &user, std::make_shared<SaveUserCommand>(storage, user));
  }
  [[nodiscard]] double Coins() const { return user.GetItem(CoinsCurrency::kId)->Value(); }

  // The order of these members matters: the preferences open inside `dir`, and `storage` is built
  // from the opened preferences.
  engine::testing::TempDir dir{"defuse-gift-cycle"};
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::Open(dir.path().string()).prefs;
  PlayerPrefsStorage storage{*prefs};
  User user;
  GiftCycleStore store;
};

TEST_F(GiftCycleStoreTest, AStoredPositionOutsideItsRangeIsKeptAsideAndCountsAsTheStart) {
  struct Case {
    const char* type;
    std::function<void()> write;
    int counted;
    bool aside;
  };
  // 5000000000 does not fit a 32-bit int, so this case also shows that the position is read in
  // full width before it is judged.
  const Case cases[] = {
      {"absent", [] {}, 0, false},
      {"in range", [&] { prefs->SetInt("gift_config_index", 4); }, 4, false},
      {"negative", [&] { prefs->SetInt("gift_config_index", -3); }, 0, true},
      {"too large", [&] { prefs->SetInt("gift_config_index", 5000000000LL); }, 0, true},
      {"a text", [&] { prefs->SetString("gift_config_index", "two"); }, 0, true},
  };
  for (const Case& c : cases) {
    // Both keys are cleared for each case; a copy left by an earlier case would otherwise make the
    // check for the kept value meaningless.
    prefs->DeleteKey("gift_config_index");
    prefs->DeleteKey("gift_config_index.unreadable");
    c.write();
    EXPECT_EQ(store.Load(), c.counted) << c.type;
    EXPECT_EQ(prefs->HasKey("gift_config_index.unreadable"), c.aside) << c.type;
    EXPECT_EQ(prefs->HasKey("gift_config_index"), std::string(c.type) != "absent")
        << c.type << ": the value found stays";
  }
}

TEST_F(GiftCycleStoreTest, AGrantIsStoredWithTheNextPositionOrNotAtAll) {
  CoinsGiftConfig coins("coin_100", "Coins", 100);
  ASSERT_TRUE(store.Grant(coins, 1));
  EXPECT_EQ(Coins(), 110.0);
  EXPECT_EQ(prefs->GetInt("gift_config_index"), 1);

  // The profile write refused: neither the coins, the skin nor the position change, in
  // memory or in storage.
  engine::RefusedWrites refused(prefs->path());
  // Refuses writes of the profile's key alone, so an unchanged position below shows that it was
  // undone or skipped along with the profile.
  ASSERT_TRUE(refused.Refuse("User"));
  CharacterGiftConfig skin("character_11", "character_11");
  // Both kinds are tried because a character changes the equipment as well as the items. The
  // balance must stay at 110, not reach 210.
  EXPECT_FALSE(store.Grant(coins, 2));
  EXPECT_FALSE(store.Grant(skin, 2));
  EXPECT_EQ(Coins(), 110.0);
  EXPECT_EQ(user.GetItem("character_11"), nullptr);
  EXPECT_EQ(prefs->GetInt("gift_config_index"), 1);

  // The same store and the same skin succeed once writes are allowed, so a refused grant leaves
  // nothing behind that blocks a retry.
  ASSERT_TRUE(refused.Allow("User"));
  ASSERT_TRUE(store.Grant(skin, 2));
  const auto worn = user.GetEquippedItem<CharacterItem>();
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->Id(), "character_11");
  EXPECT_EQ(prefs->GetInt("gift_config_index"), 2);
}

}  // namespace
}  // namespace game
