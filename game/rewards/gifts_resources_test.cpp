/*
 * Checks the gift catalogue, the manager that holds several of them, and the items that gift
 * configs produce. MakeCatalogue supplies the shared data, with irregular entries placed so that
 * the lookups have to step over or choose between them. The path and lookup tests run tables of
 * cases and print the identifier when one fails.
 */
#include "game/rewards/gifts_resources.h"

#include <gtest/gtest.h>

#include "game/app/profile/coins_currency.h"
#include "game/app/profile/keys_currency.h"
#include "game/rewards/character_gift_config.h"
#include "game/rewards/coins_gift_config.h"
#include "game/rewards/gifts_resources_manager.h"
#include "game/rewards/key_gift_config.h"

namespace game {
namespace {

// Two groups, so that lookups have to cross from one to the next. The coin entry has no small
// icon, and the character's asset name "character_13" differs from its identifier "robot", which
// shows which of the two a lookup compares.
GiftsResources MakeCatalogue() {
  GiftsResourcesGroup coins;
  coins.giftResourcesDatas.push_back({std::make_shared<CoinsGiftConfig>("coins_25", "coins_25", 25), "icons/c25", ""});
  // An entry without a config: the scans have to pass it without dereferencing the null pointer.
  coins.giftResourcesDatas.push_back({nullptr, "icons/orphan", "icons/orphan_small"});
  GiftsResourcesGroup characters;
  characters.giftResourcesDatas.push_back(
      {std::make_shared<CharacterGiftConfig>("character_13", "robot"), "icons/robot", "icons/robot_small"});
  // A second entry with the same asset name: lookups take the first in order.
  characters.giftResourcesDatas.push_back(
      {std::make_shared<CoinsGiftConfig>("coins_25", "coins_25_late", 99), "icons/late", ""});
  return GiftsResources({coins, characters});
}

// The functions are called without a catalogue, since the paths come from the identifier alone.
// The two blank cases expect no path at all, not a bare "Models/" or "Gifts/ui_".
TEST(GiftsResourcesTest, ModelPathsFollowTheIdentifierConvention) {
  struct Case {
    std::string id;
    std::optional<std::string> model;
    std::optional<std::string> ui;
  };
  const Case cases[] = {
      {"coins_25", "Models/coins_25", "Gifts/ui_Coins"},
      {"coin_100", "Models/coin_100", "Gifts/ui_Coins"},
      {"character_13", "Models/character_13", "Gifts/ui_character_13"},
      {"Coins", "Models/Coins", "Gifts/ui_Coins"},  // case-sensitive prefix: not a coin id
      {"", std::nullopt, std::nullopt},
      {" \t", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GiftsResources::GetItemModelPath(c.id), c.model) << c.id;
    EXPECT_EQ(GiftsResources::GetItemModelForUIPath(c.id), c.ui) << c.id;
  }
}

TEST(GiftsResourcesTest, LooksUpConfigsByAssetNameAndIconsByIdentifier) {
  const GiftsResources catalogue = MakeCatalogue();
  auto byName = catalogue.GetGiftConfig("coins_25");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->m_id, "coins_25");
  // Asset names are compared exactly, so a capital letter is enough to miss.
  EXPECT_EQ(catalogue.GetGiftConfig("Coins_25"), nullptr);
  // The character's asset name is not its identifier.
  EXPECT_NE(catalogue.GetGiftConfig("character_13"), nullptr);
  EXPECT_EQ(catalogue.GetItemIconSprite("character_13"), std::nullopt);

  struct Case {
    std::string id;
    std::optional<std::string> icon;
    std::optional<std::string> small;
  };
  const Case cases[] = {
      {"robot", "icons/robot", "icons/robot_small"},
      {"coins_25", "icons/c25", "icons/c25"},  // no small icon: the large one stands in
      {"unknown", std::nullopt, std::nullopt},
      {"  ", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(catalogue.GetItemIconSprite(c.id), c.icon) << c.id;
    EXPECT_EQ(catalogue.GetItemSmallIconSprite(c.id), c.small) << c.id;
  }
}

// Covers three kinds of config and how each one's item gets its identifier and value.
TEST(GiftsResourcesTest, ConfigsTurnIntoProfileItems) {
  CoinsGiftConfig coins("coin_100", "coin_100", 100);
  auto coinItem = coins.GetGiftItem();
  // A coin item carries the currency's own identifier, not the config's "coin_100"; the key item
  // below keeps the identifier its config was given.
  EXPECT_EQ(coinItem->Id(), CoinsCurrency::kId);
  EXPECT_DOUBLE_EQ(coinItem->Value(), 100);
  EXPECT_NE(dynamic_cast<CoinsCurrency*>(coinItem.get()), nullptr);

  KeyGiftConfig keys("keys_2", "Keys", 2);
  auto keyItem = keys.GetGiftItem();
  EXPECT_EQ(keyItem->Id(), "Keys");
  EXPECT_DOUBLE_EQ(keyItem->Value(), 2);
  EXPECT_NE(dynamic_cast<KeysCurrency*>(keyItem.get()), nullptr);

  CharacterGiftConfig character("character_13", "robot");
  auto first = character.GetGiftItem();
  // The changed value shows what a second call does: it hands back the same object with its value
  // set to 1 again, so a caller that keeps the first item sees the 7 disappear.
  first->SetValue(7);
  auto second = character.GetGiftItem();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->Id(), "robot");
  EXPECT_DOUBLE_EQ(second->Value(), 1);

  EXPECT_EQ(character.ToString(), "[GiftConfig m_id = robot]");
  // The config prints its identifier "c5", not its asset name "c".
  const GiftResourcesData data{std::make_shared<CoinsGiftConfig>("c", "c5", 5), "big", "small"};
  EXPECT_EQ(data.ToString(),
            "[GiftResourcesData giftConfig=[GiftConfig m_id = c5] giftIconSprite=big giftSmallIconSprite=small]");
}

// Registers two catalogues, tries to replace the first, then removes it, checking after each stage
// that paths and catalogues still line up.
TEST(GiftsResourcesManagerTest, RegistersCataloguesOncePerPathInParallelLists) {
  GiftsResourcesManager manager;
  auto first = std::make_shared<GiftsResources>(MakeCatalogue());
  auto other = std::make_shared<GiftsResources>();
  manager.AddGiftsResources("gifts/main", first);
  manager.AddGiftsResources("gifts/extra", other);
  manager.AddGiftsResources("gifts/main", other);  // already registered: ignored
  EXPECT_EQ(manager.GiftsResourcesPathes(), (std::vector<std::string>{"gifts/main", "gifts/extra"}));
  ASSERT_EQ(manager.GiftsResourcesConfigs().size(), 2U);
  EXPECT_EQ(manager.GiftsResourcesConfigs()[0], first);
  // The manager passes on the large icon that the catalogue substitutes for the missing small one.
  EXPECT_EQ(manager.GetItemSmallIconSprite("coins_25"), "icons/c25");
  // No entry has the identifier "coin_150"; the path still comes back because it does not depend
  // on the catalogues.
  EXPECT_EQ(manager.GetItemModelForUIPath("coin_150"), "Gifts/ui_Coins");

  EXPECT_FALSE(manager.RemoveGiftsResources("gifts/none"));
  EXPECT_TRUE(manager.RemoveGiftsResources("gifts/main"));
  EXPECT_EQ(manager.GiftsResourcesPathes(), (std::vector<std::string>{"gifts/extra"}));
  // After the removal the second catalogue has moved to index 0, in step with its path.
  EXPECT_EQ(manager.GiftsResourcesConfigs()[0], other);
  // Only the removed catalogue held "robot", and the one left is empty.
  EXPECT_EQ(manager.GetItemIconSprite("robot"), std::nullopt);
}

}  // namespace
}  // namespace game
