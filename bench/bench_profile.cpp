// Costs of keeping the profile on disk: the play-time counter rewrites the whole "User"
// document once a second, so one save must stay far below a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/storage/player_prefs.h"
#include "engine/testing/temp_dir.h"
#include "game/app/profile/character_item.h"
#include "game/app/profile/coins_currency.h"
#include "game/app/profile/crystals_currency.h"
#include "game/app/profile/keys_currency.h"
#include "game/app/profile/lootbox.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/save_user_command.h"
#include "game/app/profile/user.h"

namespace {

// 200 items of every class, a few of them equipped.
void FillProfile(game::User& user) {
  user.AddItem(std::make_shared<game::CoinsCurrency>(123456));
  user.AddItem(std::make_shared<game::CrystalsCurrency>(42));
  user.AddItem(std::make_shared<game::KeysCurrency>(2, 3));
  // The bound is the model's item count, not i, so the currencies added above count towards the
  // 200. Numbering ids by i keeps them distinct; even numbers are characters, odd ones loot boxes.
  for (int i = 0; user.GetUserModel().Items.size() < 200; ++i) {
    if (i % 2 == 0) {
      user.AddItem(std::make_shared<game::CharacterItem>("character_" + std::to_string(i), i));
    } else {
      user.AddItem(std::make_shared<game::Lootbox>("lootbox_" + std::to_string(i), i * 0.5));
    }
  }
  // Doubling i hits the even numbers only, character_0 to character_18, which are the ones the
  // loop above created as characters.
  for (int i = 0; i < 10; ++i) user.EquipItem("character_" + std::to_string(i * 2));
  user.GetUserModel().TakenKeys = {1, 2, 3, 5, 8, 13};
}

void BM_SaveProfile200Items(benchmark::State& state) {
  // Declared before the preferences opened in it, so the directory object is destroyed after them.
  const engine::testing::TempDir dir{"defuse_bench_profile"};
  auto opened = engine::PlayerPrefs::Open(dir.string());
  if (!opened) {
    state.SkipWithError(opened.error.c_str());
    return;
  }
  game::PlayerPrefsStorage storage(*opened.prefs);
  game::User user;
  FillProfile(user);
  // The command is created once, outside the loop, so only Execute is timed. It works on the
  // storage and user declared above, which must outlive it.
  auto save = game::SaveUserCommand::Factory(storage, user).Create();
  for (auto _ : state) {
    user.GetUserModel().PlayTime += 1.0F;  // every save writes a changed document
    save->Execute();
  }
  // Read back after the loop, so the size is that of the document as last stored by the saves.
  state.SetLabel("serialise + one committed SQLite write (WAL) of " +
                 std::to_string(opened.prefs->GetString(game::kUserKey).size()) + " bytes");
}
BENCHMARK(BM_SaveProfile200Items)->Unit(benchmark::kMicrosecond);

// Serialisation alone, on the same profile as the save benchmark; the gap between the two results
// is roughly what storing the text costs.
void BM_SerialiseProfile200Items(benchmark::State& state) {
  game::User user;
  FillProfile(user);
  for (auto _ : state) benchmark::DoNotOptimize(game::DumpStored(user.WritePersistence()));
}
BENCHMARK(BM_SerialiseProfile200Items)->Unit(benchmark::kMicrosecond);

void BM_LoadProfile200Items(benchmark::State& state) {
  // An in-memory store keeps disk access out of the load time.
  auto prefs = engine::PlayerPrefs::OpenInMemory().prefs;
  game::PlayerPrefsStorage storage(*prefs);
  game::User saved;
  FillProfile(saved);
  // Saved once up front so that the loop has a document to load. The same target user is loaded
  // repeatedly, so from the second iteration on it already holds a profile.
  storage.Save(saved, game::kUserKey);
  game::User user;
  for (auto _ : state) {
    bool ok = false;
    // The callback writes to ok by reference, so ok is declared first and outlives the
    // subscription, which ends with the iteration.
    auto sub = storage.Load(user, game::kUserKey).Subscribe([&](const bool& r) { ok = r; });
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_LoadProfile200Items)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
