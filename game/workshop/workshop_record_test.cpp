// The stored "Workshop" document: its format pinned, its ranges, and what a document that
// cannot be read does (kept aside, never written over, the workshop closed).
#include <gtest/gtest.h>

#include "game/workshop/load_workshop_command.h"
#include "game/workshop/save_workshop_command.h"
#include "game/workshop/workshop_test_world.h"

namespace game {
namespace {

using testing::WorkshopTestWorld;

// The stored format, pinned: member names and order, observable levels, instants in ticks.
constexpr const char* kGoldenWorkshop = R"({
  "Level": {
    "Value": 3,
    "HasValue": true
  },
  "LevelCoefficient": {
    "Value": 2,
    "HasValue": true
  },
  "LevelCharacters": {
    "Value": 4,
    "HasValue": true
  },
  "StartProduceTime": 638000000000000000,
  "BoostProduceTime": 12.5,
  "BoostTouchIndex": 6,
  "CashMachine": {
    "Id": 0,
    "Level": 2,
    "ProduceTime": 0,
    "StartProduceTime": 0
  },
  "UpgradeWorkshopWatchAdTime": 638000000000000000,
  "UpgradeRewardWatchAdTime": 638000000000000000,
  "BoostTime": 17
})";

// The result is read as soon as Execute returns and the callback writes to a local, so this helper
// relies on the command completing before Execute ends. A callback that never came would read as a
// failed load.
bool Load(WorkshopTestWorld& w) {
  CreateWorkshopCommand::Factory create(*w.storage, *w.record);
  auto load = std::make_shared<LoadWorkshopCommand>(*w.storage, *w.record, create);
  bool result = false;
  load->SubscribeCompleted([&](ICommand&, bool ok) { result = ok; });
  load->Execute();
  return result;
}

TEST(WorkshopRecord, TheStoredDocumentIsPinnedAndReadsBack) {
  WorkshopTestWorld w;
  WorkshopData& d = w.Data();
  d.Level().SetValue(3);
  d.LevelCoefficient().SetValue(2);
  d.LevelCharacters().SetValue(4);
  d.BoostProduceTime = 12.5F;
  d.BoostTouchIndex = 6;
  d.CashMachine.Level = 2;
  d.BoostTime = 17;
  // The three instants are not set above: they come from the hand clock the record was built with,
  // which starts at 638000000000000000.
  EXPECT_EQ(DumpStored(w.record->WritePersistence()), kGoldenWorkshop);

  // A second record that none of the setters touched, so the values it writes back must come from
  // parsing the text. Equal text at the end means the round trip loses nothing.
  Workshop again(w.clock);
  std::string error;
  ASSERT_TRUE(again.ReadPersistence(StoredJson::parse(kGoldenWorkshop), error)) << error;
  EXPECT_EQ(DumpStored(again.WritePersistence()), kGoldenWorkshop);
}

// The storage starts empty, so a load must succeed and also leave a document behind, with the
// production start taken from the clock.
TEST(WorkshopRecord, AFirstRunStoresTheFreshRecord) {
  WorkshopTestWorld w;
  ASSERT_TRUE(Load(w));
  const auto stored = w.storage->ReadText(kWorkshopKey);
  ASSERT_TRUE(stored.has_value());
  const nlohmann::json doc = nlohmann::json::parse(*stored);
  EXPECT_EQ(doc["Level"]["Value"], 1);
  EXPECT_EQ(doc["StartProduceTime"], w.clock.ticks);
  EXPECT_EQ(doc["BoostTime"], 0);
}

TEST(WorkshopRecord, ValuesOutOfRangeAreRefused) {
  for (const char* member :
       {R"("Level": {"Value": 0, "HasValue": true})", R"("LevelCharacters": {"Value": 10001, "HasValue": true})",
        R"("StartProduceTime": -1)", R"("StartProduceTime": 3155378976000000000)", R"("BoostProduceTime": -1)",
        R"("BoostTouchIndex": -3)", R"("BoostTime": 86401)", R"("CashMachine": {"Level": 0})",
        R"("BoostProduceTime": "x")"}) {
    // A new world for each member, so a value wrongly let through by one case cannot affect the
    // next.
    WorkshopTestWorld w;
    std::string error;
    EXPECT_FALSE(w.record->ReadPersistence(StoredJson::parse(std::string("{") + member + "}"), error)) << member;
    EXPECT_FALSE(error.empty());
    // A fresh record has level 1. The first case offers level 0, so a read that applied values
    // before checking them would show up here.
    EXPECT_EQ(w.Data().Level().Value(), 1) << "the record stays as it was";
  }
}

TEST(WorkshopRecord, AnUnreadableDocumentIsKeptAsideAndNeverWrittenOver) {
  WorkshopTestWorld w;
  // This is well-formed JSON; the level of -4 is what makes the document unreadable.
  const std::string damaged = R"({"Level": {"Value": -4, "HasValue": true}})";
  ASSERT_TRUE(w.storage->WriteText(kWorkshopKey, damaged));
  EXPECT_FALSE(Load(w));
  EXPECT_FALSE(w.record->IsAvailable());
  // The copy under the second key must equal the original text exactly, damage included.
  EXPECT_EQ(w.storage->ReadText("Workshop.unreadable"), damaged);
  // An unavailable record refuses to save, which is why the last check still finds the damaged
  // text under its own key.
  EXPECT_FALSE(SaveWorkshopCommand(*w.storage, *w.record).Save());
  w.SetCoins(1000);
  EXPECT_FALSE(w.economy->Collect(10)) << "no save, so no credit";
  EXPECT_EQ(w.Coins(), 1000);
  EXPECT_EQ(w.storage->ReadText(kWorkshopKey), damaged);
}

}  // namespace
}  // namespace game
