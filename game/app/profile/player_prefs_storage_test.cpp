/*
 * Tests the path of a profile between memory and the preferences: first creation, loading, saving,
 * refusal of unreadable documents and recovery from them. Most tests put a text straight into the
 * preferences, run the commands over a PlayerPrefsStorage and then check both sides, the User in
 * memory and the stored text. The state that links the commands is the unreadable mark on the
 * User: a failed load sets it, saves are refused while it stands, and a good load or a recovery
 * clears it. The last test uses a store on disk, so that single writes can be made to fail.
 */
#include "game/app/profile/player_prefs_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/player_prefs.h"
#include "engine/storage/refused_writes.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/crystals_currency.h"
#include "game/app/profile/load_user_command.h"
#include "game/app/profile/recover_unreadable_profile_command.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/test_profile.h"
#include "game/app/profile/unreadable_copies.h"
#include "game/app/profile/user.h"

namespace game {
namespace {

using testing::ErrorLog;

class ProfileStorageTest : public ::testing::Test {
 protected:
  // The order of these members matters: storage refers to prefs, and the factories refer to
  // storage and user, so each must be declared after what it uses. Destruction then runs the other
  // way round.
  std::unique_ptr<engine::PlayerPrefs> prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  PlayerPrefsStorage storage{*prefs};
  User user;
  CreateNewUserCommand::Factory createFactory{storage, user};
  LoadUserCommand::Factory loadFactory{storage, user, createFactory};
  SaveUserCommand::Factory saveFactory{storage, user};
  RecoverUnreadableProfileCommand::Factory recoverFactory{storage, user};
  ErrorLog log;

  // Executes a command and returns its single completion (fails the test otherwise).
  static bool Run(const std::shared_ptr<ICommand>& command) {
    // Collects every completion instead of keeping the last one, so that a command that completes
    // twice, or not before Execute returns, fails the test.
    std::vector<bool> results;
    command->SubscribeCompleted([&](ICommand&, bool ok) { results.push_back(ok); });
    command->Execute();
    EXPECT_EQ(results.size(), 1U);
    return !results.empty() && results[0];
  }
  std::string Stored(const std::string& key = kUserKey) const { return prefs->GetString(key); }
  // With no coins item the answer is -1, so a check for 0 also proves that the item exists.
  double Coins() const { return user.GetItem("Coins") ? user.GetItem("Coins")->Value() : -1; }
};

bool HasProperty(IStorage& storage, const std::string& key) {
  bool answer = false;
  int answers = 0;
  // The answer has to arrive inside Subscribe, since it is checked right afterwards; the count
  // catches a missing or repeated one.
  auto sub = storage.HasProperty(key).Subscribe([&](const bool& has) {
    answer = has;
    ++answers;
  });
  EXPECT_EQ(answers, 1);
  return answer;
}

TEST_F(ProfileStorageTest, HasPropertyNeedsANonEmptyString) {
  EXPECT_FALSE(HasProperty(storage, "User"));
  prefs->SetString("User", "");
  EXPECT_FALSE(HasProperty(storage, "User"));
  // Only the presence of text is asked for here; whether it reads as a profile is left to Load.
  prefs->SetString("User", "{}");
  EXPECT_TRUE(HasProperty(storage, "User"));
}

TEST_F(ProfileStorageTest, FirstLaunchCreatesSavesAndLoadsANewProfile) {
  // With nothing stored the command creates and saves a profile and then loads it, so the items
  // checked below have been through the stored text and their classes come from the stored tags.
  ASSERT_TRUE(Run(loadFactory.Create()));
  const UserModel& m = user.GetUserModel();
  EXPECT_EQ(m.Id, "TestUserId");
  ASSERT_EQ(m.Items.size(), 2U);
  EXPECT_NE(std::dynamic_pointer_cast<CoinsCurrency>(m.Items[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<CrystalsCurrency>(m.Items[1]), nullptr);
  EXPECT_DOUBLE_EQ(m.Items[0]->Value() + m.Items[1]->Value(), 0);
  const StoredJson stored = StoredJson::parse(Stored());
  EXPECT_EQ(stored["Items"][0]["$type"], "Model.Item.Currency.CoinsCurrency, ombrix-meta");
  EXPECT_EQ(stored["Items"][1]["Id"], "Crystals");
  EXPECT_FALSE(user.IsStoredProfileUnreadable());
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProfileStorageTest, AStoredProfileIsLoadedAsItIsAndSavesRoundTrip) {
  user.AddItem(std::make_shared<CoinsCurrency>(42));
  ASSERT_TRUE(Run(saveFactory.Create()));
  const std::string saved = Stored();
  User other;
  // createFactory still fills the fixture's user, not other. That does no harm because a document
  // is stored, so the load never takes the creating branch.
  LoadUserCommand::Factory otherLoad{storage, other, createFactory};
  ASSERT_TRUE(Run(otherLoad.Create()));
  EXPECT_DOUBLE_EQ(other.GetItem<CoinsCurrency>()->Value(), 42);
  EXPECT_EQ(Stored(), saved) << "loading never rewrites the document";
}

TEST_F(ProfileStorageTest, AnyPersistedObjectUsesItsOwnKey) {
  // A minimal object that is not a profile: the storage needs nothing from it but the two
  // IPersistence methods.
  struct Counter : IPersistence {
    int count = 0;
    [[nodiscard]] StoredJson WritePersistence() const override { return {{"count", count}}; }
    bool ReadPersistence(const StoredJson& d, std::string& error) override {
      if (!d.is_object()) return false;
      return ReadMember(d, "count", count, error);
    }
  };
  Counter saved;
  saved.count = 9;
  ASSERT_TRUE(storage.Save(saved, "Workshop"));
  Counter loaded;
  bool ok = false;
  // The load is complete when Subscribe returns, so ok and loaded can be checked at once.
  auto sub = storage.Load(loaded, "Workshop").Subscribe([&](const bool& r) { ok = r; });
  EXPECT_TRUE(ok);
  EXPECT_EQ(loaded.count, 9);
  EXPECT_FALSE(prefs->HasKey("User"));
}

// Every one of these is refused as a whole: the load reports false, the profile in memory
// is the same object with the same balance, and the stored text is never replaced, not
// even by the saves and the new-profile creation that would normally follow.
TEST_F(ProfileStorageTest, UnreadableDocumentsFailTheLoadAndAreNeverOverwritten) {
  // The cases run from broken text and wrong top-level kinds to unknown tags, members of the wrong
  // type, numbers out of range and repeated members. For example, 10000000000 is more than a
  // 32-bit int can hold (2147483647), 2.5 is no whole number for the int MaxValue, 1e999 overflows
  // a double, and 1e19 is a valid double but lies beyond Item::kMaxValue, 1e15.
  const char* const documents[] = {
      "{\"Id\": \"TestUserId\", \"Items\": [",  // cut short
      "not json at all",
      "null",
      "[]",
      "42",
      R"({"Items": {}})",
      R"({"Items": [null]})",
      R"({"Items": [{"Id": "Coins", "Value": 1.0}]})",
      R"({"Items": [{"$type": "System.Diagnostics.Process, System", "Id": "Coins"}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-other", "Id": "Coins"}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins", "Value": "170"}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Value": 1e999}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.KeysCurrency, ombrix-lootbox", "MaxValue": 2.5}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "ReactiveValue": 3}]})",
      R"({"EquippedItems": [{"$type": "Unknown, nowhere"}]})",
      R"({"PlayTime": "long"})",
      R"({"SoundEnabled": 1})",
      R"({"FailsCount": 10000000000})",
      R"({"TakenKeys": [1, 2.5]})",
      R"({"TakenKeys": "1,2"})",
      R"({"CurrentTimeBonus": {"EndTime": "tomorrow"}})",
      R"({"CurrentTimeBonus": 5})",
      R"({"IsBonusTimeActive": true})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins", "Value": 1e19}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins", "Value": 1e300}]})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins", "Value": -1e300}]})",
      // A member given twice would keep only the last one: the coins of the first list gone.
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins", "Value": 360}],)"
      R"( "Items": []})",
      R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Value": 360, "Value": 0}]})",
      R"({"CurrentTimeBonus": {"EndTime": 1, "EndTime": 2}})",
  };
  // A value nested far deeper than any profile, followed by siblings: refused before anything
  // walks it (it once crashed every launch).
  const std::string deep = R"({"Id": "TestUserId", "Extra": )" + std::string(100000, '[') + std::string(100000, ']') +
                           R"(, "PlayTime": 4.0})";
  std::vector<std::string> all(std::begin(documents), std::end(documents));
  // This text is a little over 200000 bytes, well within the size bound of 1048576, so it is the
  // nesting and not the length that has it refused.
  all.push_back(deep);
  for (const std::string& text : all) {
    const char* document = text.c_str();
    // Cut to 120 characters so that a failure on the deep document does not flood the output.
    SCOPED_TRACE(text.substr(0, 120));
    // A fresh User for each document keeps the unreadable mark and the balance of one case out of
    // the next. The balance of 7 occurs in none of the documents, so a partly applied load would
    // show.
    User u;
    u.AddItem(std::make_shared<CoinsCurrency>(7));
    // The address shows that the model was not swapped for another, the balance that it was not
    // changed in place.
    const UserModel* before = &u.GetUserModel();
    CreateNewUserCommand::Factory create{storage, u};
    LoadUserCommand::Factory load{storage, u, create};
    SaveUserCommand::Factory save{storage, u};
    prefs->SetString("User", document);
    // Cleared just before the load, so that the single line counted below is the load's own.
    log.lines.clear();

    EXPECT_FALSE(Run(load.Create()));
    EXPECT_EQ(&u.GetUserModel(), before);
    EXPECT_DOUBLE_EQ(u.GetItem("Coins")->Value(), 7);
    EXPECT_TRUE(u.IsStoredProfileUnreadable());
    EXPECT_EQ(log.lines.size(), 1U) << "the reason is logged";

    // Both commands would write a small, valid document under the same key. What stops them is the
    // mark left by the failed load, so they must run after it and on the same User.
    EXPECT_FALSE(Run(save.Create()));
    EXPECT_FALSE(Run(create.Create()));
    EXPECT_EQ(Stored(), document);
    EXPECT_DOUBLE_EQ(u.GetItem("Coins")->Value(), 7);
  }
}

// A document past the bound is refused whatever it holds, kept as it is, and a profile that
// would grow past it is not saved; one just under the bound loads.
TEST_F(ProfileStorageTest, StoredDocumentsAreBoundedInSize) {
  // The text around the id takes 10 bytes. An id of kMaxStoredDocumentBytes therefore gives a
  // document 10 bytes too long, and an id 16 bytes shorter gives one that is 6 bytes under the
  // bound.
  const auto withId = [](std::size_t idBytes) { return "{\"Id\": \"" + std::string(idBytes, 'x') + "\"}"; };
  const std::string tooLarge = withId(kMaxStoredDocumentBytes);
  prefs->SetString("User", tooLarge);
  EXPECT_FALSE(Run(loadFactory.Create()));
  EXPECT_TRUE(user.IsStoredProfileUnreadable());
  ASSERT_EQ(log.lines.size(), 1U);
  // The number is written out here, so a change of kMaxStoredDocumentBytes has to be made in this
  // test as well.
  EXPECT_NE(log.lines[0].find("more than the 1048576"), std::string::npos) << log.lines[0];
  EXPECT_FALSE(Run(saveFactory.Create()));
  EXPECT_EQ(Stored(), tooLarge);

  const std::string justUnder = withId(kMaxStoredDocumentBytes - 16);
  prefs->SetString("User", justUnder);
  ASSERT_TRUE(Run(loadFactory.Create()));
  EXPECT_EQ(user.GetUserModel().Id.size(), kMaxStoredDocumentBytes - 16);

  log.lines.clear();
  // The load above succeeded and cleared the mark, so this save gets as far as the storage and is
  // refused there for its size: the id alone fills the bound, and the rest of the document comes
  // on top.
  user.GetUserModel().Id = std::string(kMaxStoredDocumentBytes, 'y');
  EXPECT_FALSE(Run(saveFactory.Create()));
  EXPECT_EQ(Stored(), justUnder) << "the previous document stays";
  EXPECT_EQ(log.lines.size(), 1U);
}

TEST_F(ProfileStorageTest, RecoveryKeepsEveryUnreadableDocumentByteForByteThenStartsANewProfile) {
  // The explicit length 13 covers the 11 characters up to the bracket and the two bytes that are
  // not valid UTF-8. The zero byte before the tail would cut the copy short if any step handled
  // the text as a C string.
  const std::string first = std::string("{\"Items\": [\xff\xfe", 13) + std::string(1, '\0') + "tail";
  const std::string second = "{\"Items\": 3}";
  for (const std::string& bad : {first, second}) {
    // In the second round this replaces the new profile that the first recovery stored, so the
    // second copy finds User.unreadable taken and moves on to User.unreadable.1.
    prefs->SetString("User", bad);
    ASSERT_FALSE(Run(loadFactory.Create()));
    // The command is kept in a variable because copiedTo is asked for after it has run.
    auto recover = recoverFactory.Create();
    ASSERT_TRUE(Run(recover));
    EXPECT_EQ(prefs->GetString(recover->copiedTo()), bad);
  }
  EXPECT_EQ(prefs->GetString("User.unreadable"), first) << "an earlier copy is never replaced";
  EXPECT_EQ(prefs->GetString("User.unreadable.1"), second);

  EXPECT_FALSE(user.IsStoredProfileUnreadable());
  EXPECT_DOUBLE_EQ(Coins(), 0);
  // A separate User proves that the new profile can be read from the store, not merely that it is
  // in memory.
  User reloaded;
  LoadUserCommand::Factory reload{storage, reloaded, createFactory};
  EXPECT_TRUE(Run(reload.Create())) << "the new profile is stored and readable";
  user.AddItem(std::make_shared<CoinsCurrency>(5));
  EXPECT_TRUE(Run(saveFactory.Create())) << "saving works again";
}

TEST_F(ProfileStorageTest, ALaterSuccessfulLoadAllowsSavingAgain) {
  prefs->SetString("User", "{\"Items\": 1}");
  ASSERT_FALSE(Run(loadFactory.Create()));
  // The save is refused although the profile in memory is sound, because the mark speaks of the
  // stored document. The load below clears it without any recovery.
  EXPECT_FALSE(Run(saveFactory.Create()));
  prefs->SetString("User", "{\"Id\": \"restored\"}");  // put right from outside
  ASSERT_TRUE(Run(loadFactory.Create()));
  EXPECT_FALSE(user.IsStoredProfileUnreadable());
  EXPECT_TRUE(Run(saveFactory.Create()));
  EXPECT_EQ(StoredJson::parse(Stored())["Id"], "restored");
}

TEST_F(ProfileStorageTest, RecoveryOfTheSameTextTwiceKeepsOneCopy) {
  prefs->SetString("User", "{broken");
  ASSERT_FALSE(Run(loadFactory.Create()));
  prefs->SetString("User.unreadable", "{broken");  // as left by an interrupted recovery
  // The existing copy holds the same text, so the recovery uses it again instead of taking the
  // next number.
  ASSERT_TRUE(Run(recoverFactory.Create()));
  EXPECT_FALSE(prefs->HasKey("User.unreadable.1"));
}

TEST_F(ProfileStorageTest, RecoveryIsRefusedWhileTheStoredProfileIsReadable) {
  user.AddItem(std::make_shared<CoinsCurrency>(99));
  ASSERT_TRUE(Run(saveFactory.Create()));
  const std::string saved = Stored();
  // No load has failed here, so there is nothing to recover from. Going ahead would replace a good
  // profile of 99 coins with an empty one.
  EXPECT_FALSE(Run(recoverFactory.Create()));
  EXPECT_EQ(Stored(), saved);
  EXPECT_FALSE(prefs->HasKey("User.unreadable"));
  EXPECT_DOUBLE_EQ(Coins(), 99);
}

TEST_F(ProfileStorageTest, BalancesAreReadWithinTheirBoundAndAddedWithSaturation) {
  prefs->SetString("User", R"({"Items": [{"$type": "Model.Item.Currency.CoinsCurrency, ombrix-meta", "Id": "Coins",
                              "Value": -250}]})");
  ASSERT_TRUE(Run(loadFactory.Create())) << "an overdrawn balance is still a balance";
  EXPECT_DOUBLE_EQ(Coins(), -250);
  // Two additions are needed to reach the limit: -250 + 1e15 is 999999999999750, still below it,
  // and only the second sum goes past it and is held at 1e15.
  user.AddItem(std::make_shared<CoinsCurrency>(Item::kMaxValue));
  user.AddItem(std::make_shared<CoinsCurrency>(Item::kMaxValue));
  EXPECT_DOUBLE_EQ(Coins(), Item::kMaxValue);
  // 1e15 - 4e15 would be -3e15, which is held at -1e15. Reading refuses only what lies beyond the
  // bound, so a balance exactly on it loads again.
  user.DecreaseItem<CoinsCurrency>(CoinsCurrency(4 * Item::kMaxValue));
  EXPECT_DOUBLE_EQ(Coins(), -Item::kMaxValue);
  ASSERT_TRUE(Run(saveFactory.Create()));
  ASSERT_TRUE(Run(loadFactory.Create())) << "a saturated balance reads back";
  EXPECT_DOUBLE_EQ(Coins(), -Item::kMaxValue);
}

TEST_F(ProfileStorageTest, AProfileStoredAsANumberIsUnreadableAndKeptAside) {
  // Both numbers are exact in binary, so the texts expected in the copies are exact too. The
  // second store replaces the profile written by the first round's recovery.
  const std::function<void()> stores[] = {[&] { prefs->SetInt("User", 42); }, [&] { prefs->SetFloat("User", 2.5F); }};
  const char* const texts[] = {"42", "2.5"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(texts[i]);
    stores[i]();
    // Were the answer false, LoadUserCommand would take the creating branch and the number would
    // be lost.
    EXPECT_TRUE(HasProperty(storage, "User")) << "a number is not an absent profile";
    log.lines.clear();
    EXPECT_FALSE(Run(loadFactory.Create()));
    EXPECT_TRUE(user.IsStoredProfileUnreadable());
    EXPECT_EQ(log.lines.size(), 1U);
    EXPECT_NE(prefs->GetType("User"), engine::PrefType::String) << "nothing was written over it";
    auto recover = recoverFactory.Create();
    ASSERT_TRUE(Run(recover));
    EXPECT_EQ(prefs->GetString(recover->copiedTo()), texts[i]);
    EXPECT_DOUBLE_EQ(Coins(), 0);
  }
  EXPECT_EQ(prefs->GetString("User.unreadable"), "42");
  EXPECT_EQ(prefs->GetString("User.unreadable.1"), "2.5");
}

TEST(UnreadableCopiesTest, EachUnreadableTextIsKeptOnceUnderNumberedKeys) {
  auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  PlayerPrefsStorage storage(*prefs);
  // Five texts but three different ones: the repeated ones match a copy already kept, so the
  // numbering ends at 2.
  const char* const texts[] = {"{one", "{two", "{one", "{two", "{three"};
  for (const char* text : texts) {
    prefs->SetString("Workshop", text);
    EXPECT_TRUE(UnreadableCopies::Keep(storage, "Workshop").has_value());
  }
  EXPECT_EQ(prefs->GetString("Workshop.unreadable"), "{one");
  EXPECT_EQ(prefs->GetString("Workshop.unreadable.1"), "{two");
  EXPECT_EQ(prefs->GetString("Workshop.unreadable.2"), "{three");
  EXPECT_FALSE(prefs->HasKey("Workshop.unreadable.3"));
  // Nothing stored means nothing to keep, which is a success with an empty name. A nullopt would
  // compare unequal here and fail the check.
  EXPECT_EQ(UnreadableCopies::Keep(storage, "absent"), std::string());
}

// A recovery whose new profile cannot be stored changes nothing, says so truly, and a retry
// once the store accepts writes again completes it.
TEST(ProfileRecoveryTest, ARecoveryThatFailsHalfWayChangesNothingAndCanBeRetried) {
  // The store has to be a file because RefusedWrites works on its path. The directory is declared
  // before prefs, so it outlives the open store.
  engine::testing::TempDir dir{"defuse_recovery"};
  auto prefs = engine::PlayerPrefs::Open(dir.path().string()).prefs;
  ASSERT_TRUE(prefs);
  PlayerPrefsStorage storage(*prefs);
  User user;
  CreateNewUserCommand::Factory create{storage, user};
  LoadUserCommand::Factory load{storage, user, create};
  RecoverUnreadableProfileCommand::Factory recover{storage, user};
  // The fixture's Run is out of reach in a plain TEST. Here a command that never completes also
  // counts as false.
  const auto run = [](const std::shared_ptr<ICommand>& command) {
    bool result = false;
    command->SubscribeCompleted([&](ICommand&, bool ok) { result = ok; });
    command->Execute();
    return result;
  };
  prefs->SetString("User", "{broken");
  ASSERT_FALSE(run(load.Create()));
  const UserModel* before = &user.GetUserModel();

  engine::RefusedWrites refused(prefs->path());
  // Only the key User is refused, so the copy under User.unreadable can still be written and the
  // failure comes at the new profile. That is the half-way point where the copy has to be taken
  // back.
  ASSERT_TRUE(refused.Refuse("User"));
  testing::ErrorLog log;
  EXPECT_FALSE(run(recover.Create()));
  EXPECT_TRUE(user.IsStoredProfileUnreadable()) << "the stored document is still the unreadable one";
  EXPECT_EQ(&user.GetUserModel(), before);
  EXPECT_EQ(prefs->GetString("User"), "{broken");
  EXPECT_FALSE(prefs->HasKey("User.unreadable")) << "the copy was undone with the rest";
  EXPECT_FALSE(run(recover.Create())) << "a retry while the store refuses fails the same way";

  ASSERT_TRUE(refused.Allow("User"));
  auto retry = recover.Create();
  EXPECT_TRUE(run(retry));
  // The first copy gets the name without a number, which shows that the two failed attempts left
  // none behind.
  EXPECT_EQ(retry->copiedTo(), "User.unreadable");
  EXPECT_EQ(prefs->GetString("User.unreadable"), "{broken");
  EXPECT_FALSE(user.IsStoredProfileUnreadable());
  EXPECT_EQ(StoredJson::parse(prefs->GetString("User"))["Id"], CreateNewUserCommand::kNewUserId);
}

}  // namespace
}  // namespace game
