// Start-up over a store that cannot be opened: whatever is wrong with the file or its
// folder, the player sees the folder and the problem with a way out, never a black
// screen, and the file is left exactly as it was found.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/runtime/application.h"
#include "engine/storage/player_prefs.h"
#include "tests/scenarios/game_session.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

class StorageScenario : public scenarios::GameSession {};

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void MakeDatabase(const fs::path& path, const char* sql) {
  fs::create_directories(path.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

struct BadStore {
  const char* name;
  // Prepares the data folder (or what stands in its place) under `root`; returns the data
  // folder the game is given.
  std::function<fs::path(const fs::path& root)> make;
  // A word of the problem the player is shown.
  const char* problem;
  bool needsPermissions = false;
};

TEST_F(StorageScenario, AStoreThatCannotBeOpenedIsExplainedOnTheLoadingScreen) {
  const BadStore cases[] = {
      {"damaged",
       [](const fs::path& root) {
         WriteFile(root / "d" / engine::PlayerPrefs::kFileName, std::string(4096, '\x5a'));
         return root / "d";
       },
       "not a database"},
      {"foreign database",
       [](const fs::path& root) {
         MakeDatabase(root / "d" / engine::PlayerPrefs::kFileName,
                      "CREATE TABLE other(x); INSERT INTO other VALUES(1);");
         return root / "d";
       },
       "not a preferences database"},
      {"newer schema",
       [](const fs::path& root) {
         MakeDatabase(root / "d" / engine::PlayerPrefs::kFileName,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version=999;");
         return root / "d";
       },
       "newer version"},
      {"the file's path is a folder",
       [](const fs::path& root) {
         fs::create_directories(root / "d" / engine::PlayerPrefs::kFileName);
         return root / "d";
       },
       "unable to open"},
      {"the folder's path is a file",
       [](const fs::path& root) {
         WriteFile(root / "d", "not a folder");
         return root / "d";
       },
       "cannot create the directory"},
      {"a very long path", [](const fs::path& root) { return root / std::string(300, 'n'); },
       "cannot create the directory"},
      {"a read-only file",
       [](const fs::path& root) {
         MakeDatabase(root / "d" / engine::PlayerPrefs::kFileName,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version=1;");
         fs::permissions(root / "d" / engine::PlayerPrefs::kFileName, fs::perms::owner_read);
         return root / "d";
       },
       "read-only", true},
      {"an unwritable folder",
       [](const fs::path& root) {
         fs::create_directories(root / "d");
         fs::permissions(root / "d", fs::perms::owner_read | fs::perms::owner_exec);
         return root / "d" / "inner";
       },
       "cannot create the directory", true},
  };
  int index = 0;
  for (const BadStore& bad : cases) {
    SCOPED_TRACE(bad.name);
    // Permissions do not hold the superuser back: those cases only say something for others.
    if (bad.needsPermissions && geteuid() == 0) continue;
    const fs::path root = temp / ("case" + std::to_string(index++));
    data = bad.make(root);
    const fs::path file = data / engine::PlayerPrefs::kFileName;
    std::error_code ec;  // a path too long has no status: it is no file
    const bool fileExisted = fs::is_regular_file(file, ec);
    const std::string before = fileExisted ? ReadFile(file) : std::string();

    auto app = Launch();
    Send(*app, {{"cmd", "tick"}, {"seconds", 3.0}});
    const Json state = Send(*app, {{"cmd", "state"}});
    ASSERT_TRUE(state["loading"]["startupError"].get<bool>()) << state.dump();
    const std::string message = state["loading"]["message"].get<std::string>();
    EXPECT_NE(message.find(data.string()), std::string::npos) << message;
    EXPECT_NE(message.find(bad.problem), std::string::npos) << message;
    EXPECT_EQ(state["activeScene"], "Loading") << "start-up goes no further";

    EXPECT_FALSE(app->quitRequested());
    Send(*app, {{"cmd", "tap"}, {"object", "Canvas/ErrorPanel/Card/Button"}});
    EXPECT_TRUE(app->quitRequested()) << "the button ends the game";
    app.reset();

    EXPECT_EQ(fs::is_regular_file(file, ec), fileExisted);
    if (fileExisted) {
      EXPECT_EQ(ReadFile(file), before) << "the file stays untouched";
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      EXPECT_FALSE(fs::exists(file.string() + side, ec)) << side;
    }
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
    if (fs::is_directory(root / "d", ec)) fs::permissions(root / "d", fs::perms::owner_all, fs::perm_options::add);
  }
}

}  // namespace
