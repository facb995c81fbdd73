#include "engine/storage/player_prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <set>

#include "engine/storage/refused_writes.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class PlayerPrefsTest : public ::testing::Test {
 public:
  [[nodiscard]] std::string file() const { return (m_dir / PlayerPrefs::kFileName).string(); }

  std::unique_ptr<PlayerPrefs> OpenOrFail() {
    auto result = PlayerPrefs::Open(m_dir.string());
    EXPECT_TRUE(result) << result.error;
    return std::move(result.prefs);
  }

  [[nodiscard]] std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) names.insert(entry.path().filename().string());
    return names;
  }

  engine::testing::TempDir m_temp{"defuse_prefs"};
  fs::path m_dir = m_temp.path();
};

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file directly, as a tool or another program would.
void RawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::string RawQuery(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0)) {
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      }
      sqlite3_finalize(stmt);
    } else {
      out = sqlite3_errmsg(db);
    }
  }
  sqlite3_close(db);
  return out;
}

TEST_F(PlayerPrefsTest, ValuesRoundTripAcrossReopen) {
  std::string binary("a\0b\xff\xc3\xa9", 6);  // embedded NUL, invalid and valid UTF-8
  const std::string big(1 << 20, 'x');
  {
    auto prefs = OpenOrFail();
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->SetInt("max", std::numeric_limits<int64_t>::max()));
    EXPECT_TRUE(prefs->SetInt("min", std::numeric_limits<int64_t>::min()));
    EXPECT_TRUE(prefs->SetFloat("f", -0.1F));
    EXPECT_TRUE(prefs->SetFloat("inf", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(prefs->SetString("empty", ""));
    EXPECT_TRUE(prefs->SetString("binary", binary));
    EXPECT_TRUE(prefs->SetString("big", big));
    EXPECT_TRUE(prefs->SetString("", "empty key"));
  }
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(prefs->GetFloat("f"), -0.1F);  // exact: a float survives the trip through a double
  EXPECT_EQ(prefs->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(prefs->GetString("empty", "default"), "");
  EXPECT_EQ(prefs->GetType("empty"), PrefType::String);
  EXPECT_EQ(prefs->GetString("binary"), binary);
  EXPECT_EQ(prefs->GetString("big"), big);
  EXPECT_EQ(prefs->GetString(""), "empty key");
}

TEST_F(PlayerPrefsTest, ReadsOfAbsentOrOtherTypedKeysGiveTheDefault) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetInt("i", 7);
  prefs->SetFloat("f", 2.5F);
  prefs->SetString("s", "12");
  struct Case {
    const char* key;
    PrefType type;
    int64_t asInt;
    float asFloat;
    const char* asString;
  };
  const Case cases[] = {
      {"i", PrefType::Int, 7, -1.0F, "-"},
      {"f", PrefType::Float, -1, 2.5F, "-"},
      {"s", PrefType::String, -1, -1.0F, "12"},
      {"absent", PrefType::None, -1, -1.0F, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(prefs->GetType(c.key), c.type);
    EXPECT_EQ(prefs->HasKey(c.key), c.type != PrefType::None);
    EXPECT_EQ(prefs->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(prefs->GetFloat(c.key, -1.0F), c.asFloat);
    EXPECT_EQ(prefs->GetString(c.key, "-"), c.asString);
  }
}

TEST_F(PlayerPrefsTest, ASetWithAnotherTypeReplacesTheKey) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetInt("k", 3);
  prefs->SetString("k", "three");
  EXPECT_EQ(prefs->GetType("k"), PrefType::String);
  EXPECT_EQ(prefs->GetInt("k", -1), -1);
  prefs->SetFloat("k", 3.0F);
  EXPECT_EQ(prefs->GetType("k"), PrefType::Float);
  EXPECT_EQ(prefs->GetString("k", "gone"), "gone");
  EXPECT_EQ(prefs->Keys(), std::vector<std::string>{"k"});
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetInt("b", 1);
  prefs->SetInt("a", 2);
  prefs->SetString("c", "x");
  EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(prefs->DeleteKey("b"));
  EXPECT_TRUE(prefs->DeleteKey("never-there"));
  EXPECT_FALSE(prefs->HasKey("b"));
  EXPECT_EQ(prefs->GetInt("b", 9), 9);
  EXPECT_EQ(prefs->Keys(), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(prefs->DeleteAll());
  EXPECT_TRUE(prefs->Keys().empty());
  EXPECT_FALSE(prefs->HasKey("a"));
}

TEST_F(PlayerPrefsTest, NaNIsRefusedAndTheOldValueKept) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetFloat("f", 1.5F);
  EXPECT_FALSE(prefs->SetFloat("f", std::nanf("")));
  EXPECT_EQ(prefs->GetFloat("f"), 1.5F);
}

TEST_F(PlayerPrefsTest, EveryWriteIsCommittedWithoutSave) {
  auto writer = OpenOrFail();
  auto reader = OpenOrFail();
  ASSERT_TRUE(writer && reader);
  writer->SetString("s", "committed");
  EXPECT_EQ(reader->GetString("s"), "committed");
  writer->DeleteKey("s");
  EXPECT_FALSE(reader->HasKey("s"));
  // The file is in write-ahead-log mode, which is a property of the file itself.
  EXPECT_EQ(RawQuery(file(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PlayerPrefsTest, CreatesAMissingDataDirectory) {
  const fs::path nested = m_dir / "a" / "b";
  auto result = PlayerPrefs::Open(nested.string());
  ASSERT_TRUE(result) << result.error;
  result.prefs->SetInt("x", 1);
  EXPECT_TRUE(fs::exists(nested / PlayerPrefs::kFileName));
  EXPECT_EQ(result.prefs->path(), (nested / PlayerPrefs::kFileName).string());
}

TEST(PlayerPrefsMemoryTest, InMemoryDatabaseWorksAndIsPrivate) {
  auto a = PlayerPrefs::OpenInMemory();
  auto b = PlayerPrefs::OpenInMemory();
  ASSERT_TRUE(a && b);
  a.prefs->SetInt("k", 5);
  EXPECT_EQ(a.prefs->GetInt("k"), 5);
  EXPECT_FALSE(b.prefs->HasKey("k"));
}

// Each case leaves something in place of a good database; opening must refuse it, say why
// and where, and leave the directory exactly as it was.
TEST_F(PlayerPrefsTest, BadFilesAreRefusedAndLeftUntouched) {
  struct Case {
    const char* name;
    std::function<void(PlayerPrefsTest&)> make;
    const char* messagePart;
  };
  auto makeGood = [](PlayerPrefsTest& t) {
    auto prefs = t.OpenOrFail();
    for (int i = 0; i < 300; ++i) prefs->SetString(fmt::format("key{0}", i), std::string(200, 'a' + i % 26));
  };
  const Case cases[] = {
      {"not a database", [](PlayerPrefsTest& t) { WriteBytes(t.file(), std::string(5000, 'z') + "\nhello\n"); },
       "not a database"},
      {"damaged pages",
       [&](PlayerPrefsTest& t) {
         makeGood(t);
         std::string bytes = ReadBytes(t.file());
         ASSERT_GT(bytes.size(), 5u * 4096u);
         for (size_t i = 2 * 4096 + 8; i < 2 * 4096 + 600; ++i) bytes[i] = static_cast<char>(0xA5);
         WriteBytes(t.file(), bytes);
       },
       "damaged database"},
      {"truncated",
       [&](PlayerPrefsTest& t) {
         makeGood(t);
         std::string bytes = ReadBytes(t.file());
         bytes.resize(bytes.size() / 2);
         WriteBytes(t.file(), bytes);
       },
       "malformed"},
      {"foreign tables", [](PlayerPrefsTest& t) { RawExec(t.file(), "CREATE TABLE scores(name TEXT, points INT);"); },
       "no 'prefs' table"},
      {"wrong columns",
       [](PlayerPrefsTest& t) { RawExec(t.file(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"); },
       "unexpected columns"},
      {"newer schema",
       [](PlayerPrefsTest& t) {
         RawExec(t.file(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value); PRAGMA user_version=7;");
       },
       "newer version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    c.make(*this);
    const std::string before = ReadBytes(file());
    const auto listing = Listing();
    ASSERT_EQ(listing, std::set<std::string>{PlayerPrefs::kFileName});

    auto result = PlayerPrefs::Open(m_dir.string());
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(file()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << result.error;
    EXPECT_EQ(ReadBytes(file()), before);
    EXPECT_EQ(Listing(), listing);
    // Trying again changes nothing either (no half-done repair on the first attempt).
    EXPECT_FALSE(PlayerPrefs::Open(m_dir.string()));
    EXPECT_EQ(ReadBytes(file()), before);
  }
}

TEST_F(PlayerPrefsTest, AnUnopenablePathIsRefusedWithoutCreatingAnything) {
  fs::create_directory(file());  // a directory where the database should be
  auto result = PlayerPrefs::Open(m_dir.string());
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find(file()), std::string::npos) << result.error;
  EXPECT_EQ(Listing(), std::set<std::string>{PlayerPrefs::kFileName});
  EXPECT_TRUE(fs::is_directory(file()));
}

TEST_F(PlayerPrefsTest, AReadOnlyFileIsRefused) {
  if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  OpenOrFail()->SetInt("x", 1);
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = ReadBytes(file());
  auto result = PlayerPrefs::Open(m_dir.string());
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("read-only"), std::string::npos) << result.error;
  EXPECT_EQ(ReadBytes(file()), before);
}

// ---- crash safety ---------------------------------------------------------------------------

// The blob written for counter value `n`: 4 KB of its decimal digits, so a torn or stale
// blob is recognisable.
std::string BlobFor(int64_t n) {
  const std::string unit = fmt::format("{0:016d}", n);
  std::string blob;
  while (blob.size() < 4096) blob += unit;
  return blob;
}

// Returns the counter value the blob was written for, or -1 when it is not a whole blob.
int64_t CounterOfBlob(const std::string& blob) {
  if (blob.size() != 4096) return -1;
  const std::string unit = blob.substr(0, 16);
  for (size_t i = 0; i < blob.size(); i += 16) {
    if (blob.compare(i, 16, unit) != 0) return -1;
  }
  return std::strtoll(unit.c_str(), nullptr, 10);
}

// The child: continue the counter from what is stored, writing the blob then the counter,
// each its own transaction, and report every completed counter write on the pipe.
[[noreturn]] void RunWriter(const std::string& dir, int reportFd) {
  auto result = PlayerPrefs::Open(dir);
  if (!result) _exit(2);
  PlayerPrefs& prefs = *result.prefs;
  for (int64_t n = prefs.GetInt("counter", 0) + 1;; ++n) {
    if (!prefs.SetString("blob", BlobFor(n))) _exit(3);
    if (!prefs.SetInt("counter", n)) _exit(3);
    if (write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
  }
}

TEST_F(PlayerPrefsTest, AKilledWriterLeavesTheLastCompletedWrite) {
  std::mt19937 random(12345);
  int64_t stored = 0;  // the counter found after the previous kill
  int killsAfterWrites = 0;
  constexpr int kTrials = 24;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(m_dir.string(), fds[1]);
    }
    close(fds[1]);

    // Read the reports while waiting a random moment (sometimes none: killed while opening).
    int64_t lastReported = stored;
    std::string pending;
    auto drain = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return false;
      char buffer[4096];
      const ssize_t got = read(fds[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      pending.append(buffer, static_cast<size_t>(got));
      while (pending.size() >= sizeof(int64_t)) {
        std::memcpy(&lastReported, pending.data(), sizeof(int64_t));
        pending.erase(0, sizeof(int64_t));
      }
      return true;
    };
    // Every fourth writer is killed at a random moment from its start, which may fall while
    // it opens the database; the others after their first completed write, so that most kills
    // land among writes however slowly the machine runs.
    const bool fromStart = trial % 4 == 0;
    if (!fromStart) {
      while (lastReported == stored && drain(5000)) {
      }
    }
    const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(std::uniform_int_distribution<int>(
                                                               0, fromStart ? 30000 : 10000)(random));
    while (std::chrono::steady_clock::now() < killAt) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(killAt - std::chrono::steady_clock::now());
      if (!drain(static_cast<int>(left.count()))) break;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    while (drain(0)) {
    }
    close(fds[0]);
    if (lastReported > stored) ++killsAfterWrites;

    ASSERT_EQ(RawQuery(file(), "PRAGMA integrity_check"), "ok");
    auto opened = PlayerPrefs::Open(m_dir.string());
    ASSERT_TRUE(opened) << opened.error;
    const int64_t counter = opened.prefs->GetInt("counter", 0);
    // The one write that may have completed without being reported is the next counter.
    EXPECT_GE(counter, lastReported);
    EXPECT_LE(counter, lastReported + 1);
    const std::string blob = opened.prefs->GetString("blob");
    if (counter > 0 || !blob.empty()) {
      // The blob is written just before its counter, so it is for `counter` or the one after.
      const int64_t blobCounter = CounterOfBlob(blob);
      EXPECT_TRUE(blobCounter == counter || blobCounter == counter + 1)
          << "blob for " << blobCounter << ", counter " << counter << ", size " << blob.size();
    }
    stored = counter;
  }
  EXPECT_GE(killsAfterWrites, kTrials * 3 / 4);
}

TEST_F(PlayerPrefsTest, WritesTogetherLandTogetherOrNotAtAll) {
  auto writer = OpenOrFail();
  auto reader = OpenOrFail();
  ASSERT_TRUE(writer && reader);
  writer->SetInt("progress", 4);
  writer->SetInt("pending", 0);

  // Until the end of the call another connection still reads the old values; a nested call
  // joins the outer transaction.
  int64_t seenInside = -1;
  EXPECT_TRUE(writer->WriteTogether([&] {
    writer->SetInt("progress", 5);
    EXPECT_TRUE(writer->WriteTogether([&] { writer->SetInt("pending", 120); }));
    seenInside = reader->GetInt("progress");
  }));
  EXPECT_EQ(seenInside, 4);
  EXPECT_EQ(reader->GetInt("progress"), 5);
  EXPECT_EQ(reader->GetInt("pending"), 120);

  // A process killed in the middle leaves neither of its writes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto opened = PlayerPrefs::Open(m_dir.string());
    if (!opened) _exit(2);
    opened.prefs->WriteTogether([&] {
      opened.prefs->SetInt("progress", 7);
      opened.prefs->SetInt("pending", 300);
      raise(SIGKILL);
    });
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto reopened = OpenOrFail();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetInt("progress"), 5);
  EXPECT_EQ(reopened->GetInt("pending"), 120);
}

TEST_F(PlayerPrefsTest, AStrictIntegerReadTellsAbsentIntegerAndOtherKinds) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetInt("int", 1000000000000);
  prefs->SetFloat("float", 2.5F);
  prefs->SetString("string", "7");
  prefs.reset();
  // Rows written by another program: an integer row holding NULL or text.
  RawExec(file(), "INSERT INTO prefs(key, type, value) VALUES('null', 1, NULL), ('text', 1, 'many')");
  prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  using Status = PlayerPrefs::IntReading::Status;
  const struct {
    const char* key;
    Status status;
  } cases[] = {{"absent", Status::Absent},     {"int", Status::Integer},     {"float", Status::NotInteger},
               {"string", Status::NotInteger}, {"null", Status::NotInteger}, {"text", Status::NotInteger}};
  for (const auto& c : cases) EXPECT_EQ(prefs->ReadInt(c.key).status, c.status) << c.key;
  EXPECT_EQ(prefs->ReadInt("int").value, 1000000000000);
}

TEST_F(PlayerPrefsTest, ACopyKeepsTypeAndValueAndTheFirstCopyWins) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetFloat("progress", 2.5F);
  EXPECT_TRUE(prefs->CopyOnce("progress", "progress.unreadable"));
  prefs->SetString("progress", "later");
  EXPECT_TRUE(prefs->CopyOnce("progress", "progress.unreadable"));
  EXPECT_EQ(prefs->GetType("progress.unreadable"), PrefType::Float);
  EXPECT_EQ(prefs->GetFloat("progress.unreadable"), 2.5F);
  EXPECT_FALSE(prefs->CopyOnce("absent", "absent.unreadable"));
  EXPECT_FALSE(prefs->HasKey("absent.unreadable"));
}

TEST_F(PlayerPrefsTest, RefusedWritesFailAndUndoTheirTransaction) {
  auto prefs = OpenOrFail();
  ASSERT_TRUE(prefs);
  prefs->SetInt("first", 1);
  RefusedWrites refused(prefs->path());
  ASSERT_TRUE(refused.Refuse("second"));
  EXPECT_FALSE(prefs->SetInt("second", 2));
  EXPECT_FALSE(prefs->WriteTogether([&] {
    prefs->SetInt("first", 10);
    prefs->SetInt("second", 20);
  }));
  EXPECT_EQ(prefs->GetInt("first"), 1);
  EXPECT_FALSE(prefs->HasKey("second"));
  ASSERT_TRUE(refused.Allow("second"));
  EXPECT_TRUE(prefs->SetInt("second", 2));
}

// A store that may not grow says so: the file size limit (as `ulimit -f` sets it, with its
// signal ignored the way the application ignores it) is a full disk, alone or inside a
// transaction; a refusal of another kind is not; a write that lands clears the reason. The
// limit is set in a child process so that it stays there.
TEST_F(PlayerPrefsTest, AWriteRefusedForWantOfRoomIsADiskFull) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int failures = 0;
    const auto check = [&](bool ok, const char* what) {
      if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
      }
    };
    signal(SIGXFSZ, SIG_IGN);
    auto opened = PlayerPrefs::Open(m_dir.string());
    check(static_cast<bool>(opened), "open");
    if (!opened) _exit(2);
    PlayerPrefs& prefs = *opened.prefs;
    check(prefs.SetString("small", "x") && prefs.lastWriteFailure() == WriteFailure::None, "a first write");
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit unlimited = limit;
    limit.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string large(1 << 20, 'y');
    check(!prefs.SetString("large", large), "a write past the limit fails");
    check(prefs.lastWriteFailure() == WriteFailure::DiskFull, "... as a full disk");
    check(!prefs.WriteTogether([&] { prefs.SetString("large", large); }), "a transaction past the limit fails");
    check(prefs.lastWriteFailure() == WriteFailure::DiskFull, "... as a full disk");
    setrlimit(RLIMIT_FSIZE, &unlimited);
    check(prefs.SetString("large", large) && prefs.lastWriteFailure() == WriteFailure::None, "room again");
    RefusedWrites refused(prefs.path());
    refused.Refuse("refused");
    check(!prefs.SetString("refused", "z") && prefs.lastWriteFailure() == WriteFailure::Other, "a refused write");
    _exit(failures == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the failures above";
}

}  // namespace
}  // namespace engine
