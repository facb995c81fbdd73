/*
 * Checks how User credits, debits, finds and equips items. The cases turn on two ways of matching:
 * AddItem, EquipItem and UnequipItem go by id, while the typed lookups ask for the exact class and
 * DecreaseItem asks for both. PlainCurrency exists to separate the two, since it can carry the id
 * "Coins" without being a CoinsCurrency. Several checks compare pointers, because the lists must
 * hold the given objects themselves and not copies.
 */
#include "game/app/profile/user.h"

#include <gtest/gtest.h>

#include "game/app/profile/character_item.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/crystals_currency.h"
#include "game/app/profile/keys_currency.h"
#include "game/app/profile/lootbox.h"

namespace game {
namespace {

// A currency that is not a CoinsCurrency but may carry the id "Coins".
class PlainCurrency : public AbstractCurrency {
 public:
  using AbstractCurrency::AbstractCurrency;
  [[nodiscard]] const char* TypeTag() const override { return "PlainCurrency, tests"; }
};

class UserTest : public ::testing::Test {
 protected:
  User user;
  UserModel& model = user.GetUserModel();

  // Puts the item straight into the owned list, past AddItem and its merging by id. A test can
  // therefore own two items with one id, and it gets the object back for identity checks.
  std::shared_ptr<IItem> Own(std::shared_ptr<IItem> item) {
    model.Items.push_back(item);
    return item;
  }
  std::vector<std::string> EquippedIds() const {
    std::vector<std::string> ids;
    for (const auto& e : user.GetUserModel().EquippedItems) ids.push_back(e->Id());
    return ids;
  }
};

// The balance goes 120 + 50 + 5 = 175 in the first object, though the last credit comes from
// another class. The mirror in ReactiveValue has to follow.
TEST_F(UserTest, AddItemCreditsTheOwnedItemOfTheSameIdWhateverItsClass) {
  auto coins = Own(std::make_shared<CoinsCurrency>(120));
  user.AddItem(std::make_shared<CoinsCurrency>(50));
  user.AddItem(std::make_shared<PlainCurrency>("Coins", 5));
  ASSERT_EQ(model.Items.size(), 1U);
  EXPECT_EQ(model.Items[0], coins);
  EXPECT_DOUBLE_EQ(coins->Value(), 175);
  EXPECT_DOUBLE_EQ(coins->ReactiveValue().Value(), 175);

  auto keys = std::make_shared<KeysCurrency>(2, 3);
  user.AddItem(keys);
  ASSERT_EQ(model.Items.size(), 2U);
  EXPECT_EQ(model.Items[1], keys) << "a new id appends the given object itself";
  user.AddItem(nullptr);
  EXPECT_EQ(model.Items.size(), 2U);
}

TEST_F(UserTest, DecreaseItemDebitsOnlyAnItemOfExactlyTheClassAndDoesNotClamp) {
  struct Case {
    const char* name;
    std::shared_ptr<IItem> owned;
    double expected;
  };
  // Debiting 50 from 30 gives -20 for the matching class. The other currency shares the id and
  // still keeps its 30.
  const Case cases[] = {
      {"same class", std::make_shared<CoinsCurrency>(30), -20},
      {"same id, other class", std::make_shared<PlainCurrency>("Coins", 30), 30},
  };
  for (const Case& c : cases) {
    User u;
    u.GetUserModel().Items.push_back(c.owned);
    u.DecreaseItem<CoinsCurrency>(CoinsCurrency(50));
    EXPECT_DOUBLE_EQ(c.owned->Value(), c.expected) << c.name;
  }
  User empty;
  empty.DecreaseItem<CoinsCurrency>(CoinsCurrency(50));  // nothing owned: nothing happens
  EXPECT_TRUE(empty.GetUserModel().Items.empty());
}

// Pins the order inside SetValue: a subscriber sees the mirror at 25 while Value() still returns
// 10. A handler that needs the new number must use its argument.
TEST_F(UserTest, ValueChangesReachReactiveValueSubscribersAfterTheMirrorIsUpdated) {
  auto coins = std::make_shared<CoinsCurrency>(10);
  std::vector<std::pair<double, double>> seen;  // (mirror, value) at notification
  auto sub = coins->ReactiveValue().SubscribeToChanges(
      [&](const double& mirrored) { seen.emplace_back(mirrored, coins->Value()); });
  coins->SetValue(25);
  ASSERT_EQ(seen.size(), 1U);
  EXPECT_DOUBLE_EQ(seen[0].first, 25);
  EXPECT_DOUBLE_EQ(seen[0].second, 10) << "the mirror changes first, the stored number after";
}

TEST_F(UserTest, GetItemByIdAndByExactClass) {
  auto coins = Own(std::make_shared<CoinsCurrency>(1));
  auto plain = Own(std::make_shared<PlainCurrency>("Gems", 2));
  auto chefA = Own(std::make_shared<CharacterItem>("chef", 1));
  auto chefB = Own(std::make_shared<CharacterItem>("chef", 2));
  EXPECT_EQ(user.GetItem("chef"), chefA) << "the first with the id";
  EXPECT_EQ(user.GetItem("missing"), nullptr);
  EXPECT_EQ(user.GetItem<CoinsCurrency>(), coins);
  // Both currencies here derive from AbstractCurrency, but the lookup compares typeid and does not
  // accept a derived class.
  EXPECT_EQ(user.GetItem<AbstractCurrency>(), nullptr) << "subclasses do not count";
  EXPECT_EQ(user.GetItem<Lootbox>(), nullptr);
  EXPECT_EQ(user.GetItems<CharacterItem>(),
            (std::vector<std::shared_ptr<CharacterItem>>{std::static_pointer_cast<CharacterItem>(chefA),
                                                         std::static_pointer_cast<CharacterItem>(chefB)}));
}

TEST_F(UserTest, EquipAndUnequip) {
  auto chef = Own(std::make_shared<CharacterItem>("chef", 1));
  Own(std::make_shared<Lootbox>("box", 0));
  struct Step {
    const char* action;
    std::string id;
    std::vector<std::string> equippedAfter;
  };
  // The steps run in order on one user, so each expected list builds on the step before. Equipping
  // the chef twice lists it twice, one unequip removes both entries, and the next finds nothing to
  // remove.
  const Step steps[] = {
      {"equip", "", {}},
      {"equip", "  \t", {}},
      {"equip", "nobody", {}},
      {"equip", "chef", {"chef"}},
      {"equip", "chef", {"chef", "chef"}},
      {"equip", "box", {"chef", "chef", "box"}},
      {"unequip", "chef", {"box"}},
      {"unequip", "chef", {"box"}},
  };
  for (const Step& s : steps) {
    if (std::string(s.action) == "equip") {
      user.EquipItem(s.id);
    } else {
      user.UnequipItem(s.id);
    }
    EXPECT_EQ(EquippedIds(), s.equippedAfter) << s.action << " \"" << s.id << "\"";
  }
  EXPECT_EQ(user.GetEquippedItem<Lootbox>()->Id(), "box");
  EXPECT_EQ(user.GetEquippedItem<CharacterItem>(), nullptr);

  user.EquipItem("chef");
  EXPECT_EQ(model.EquippedItems.back(), chef) << "the owned object itself";
  // The argument refers to the very list element that is erased, so its id has to be copied before
  // the removal.
  user.UnequipItem(model.EquippedItems.back());  // an element of the list being changed
  user.UnequipItem(std::shared_ptr<IItem>());
  EXPECT_EQ(EquippedIds(), std::vector<std::string>{"box"});
}

// Whole values print without a decimal part. A fresh CharacterItem shows its rarity as the number
// 1.
TEST(ItemTextTest, CoinsUseTheirOwnTextFormAndOtherItemsTheirClassName) {
  EXPECT_EQ(CoinsCurrency(170).ToString(), "[CoinsCurrency Id=Coins Value=170]");
  EXPECT_EQ(CoinsCurrency(2.5).ToString(), "[CoinsCurrency Id=Coins Value=2.5]");
  EXPECT_EQ(CharacterItem("chef", 1).ToString(), "[CharacterItem Id=chef Value=1 m_incomeValue=0 characterRare=1]");
}

}  // namespace
}  // namespace game
