// Fuzzes the stored "User" and "Workshop" documents: whatever text the store holds under the
// key, loading it either reads a whole profile (a whole workshop) or refuses it with a
// reason, and one that was read writes back a document that reads again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/player_prefs.h"
#include "game/app/profile/player_prefs_storage.h"
#include "game/app/profile/user.h"
#include "game/workshop/workshop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::log::SetSink([](engine::log::Level, std::string_view) {});  // refusals are expected
    return true;
  }();
  (void)quiet;
  static engine::PlayerPrefs* prefs = engine::PlayerPrefs::OpenInMemory().prefs.release();
  game::PlayerPrefsStorage storage(*prefs);
  prefs->SetString("User", std::string(reinterpret_cast<const char*>(data), size));
  auto load = [&storage](game::IPersistence& object, const char* key) {
    bool read = false;
    auto done = storage.Load(object, key).Subscribe([&read](const bool& ok) { read = ok; });
    return read;
  };
  game::User user;
  if (load(user, "User")) {
    // A document that was read must survive its own round trip.
    storage.Save(user, "User.copy");
    game::User again;
    if (!load(again, "User.copy")) __builtin_trap();
  }
  prefs->SetString("Workshop", std::string(reinterpret_cast<const char*>(data), size));
  game::Workshop workshop;
  if (load(workshop, "Workshop")) {
    storage.Save(workshop, "Workshop.copy");
    game::Workshop again;
    if (!load(again, "Workshop.copy")) __builtin_trap();
  }
  return 0;
}
