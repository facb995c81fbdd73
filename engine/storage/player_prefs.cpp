#include "engine/storage/player_prefs.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace {

// Bumped when the table layout changes; a file written by a newer build is refused rather
// than misread.
constexpr int kSchemaVersion = 1;

// SQLite may create these beside the database while it is open.
constexpr std::array<const char*, 3> kSideFileSuffixes = {"-wal", "-shm", "-journal"};

// A disk with less room than this left is full for a write that failed: a save, its log
// and a checkpoint need a few pages each.
constexpr uint64_t kNearlyFullBytes = 1024 * 1024;

std::string Quote(const std::string& path) {
  return "'" + path + "'";
}

// Runs SQL that returns no rows we need.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Runs a statement and collects the first column of every row as text.
bool QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows, std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// The integrity check's findings in one line: the first problem and how many followed.
std::string DescribeDamage(const std::vector<std::string>& rows) {
  std::vector<std::string> problems;
  for (const std::string& row : rows) {
    size_t start = 0;
    while (start <= row.size()) {
      const size_t end = std::min(row.find('\n', start), row.size());
      const std::string line = row.substr(start, end - start);
      if (!line.empty() && line.rfind("***", 0) != 0) problems.push_back(line);
      start = end + 1;
    }
  }
  if (problems.empty()) return "damaged database (the integrity check failed)";
  std::string text = "damaged database (integrity check: " + problems.front();
  if (problems.size() > 1) text += fmt::format(", and {0} more problems", problems.size() - 1);
  return text + ")";
}

// A database we may use is either empty (a new file) or has exactly our prefs table.
// Anything else belongs to someone else or is damaged, and is not touched.
bool CheckSchema(sqlite3* db, bool& fresh, std::string& error) {
  std::vector<std::string> tables;
  if (!QueryColumn(db, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%'", tables,
                   error)) {
    return false;
  }
  std::vector<std::string> version;
  if (!QueryColumn(db, "PRAGMA user_version", version, error)) return false;
  const int schemaVersion = version.empty() ? 0 : std::atoi(version[0].c_str());
  if (schemaVersion > kSchemaVersion) {
    error = fmt::format("written by a newer version (schema {0}, this build reads {1})", schemaVersion, kSchemaVersion);
    return false;
  }
  fresh = tables.empty();
  if (fresh) return true;
  if (std::find(tables.begin(), tables.end(), "prefs") == tables.end()) {
    error = "not a preferences database (it has tables but no 'prefs' table)";
    return false;
  }

  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  struct Column {
    const char* name;
    const char* type;
    bool primaryKey;
  };
  static constexpr Column kExpected[] = {{"key", "TEXT", true}, {"type", "INTEGER", false}, {"value", "", false}};
  size_t count = 0;
  bool matches = true;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* t = sqlite3_column_text(stmt, column);
      return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    if (count < std::size(kExpected)) {
      const Column& want = kExpected[count];
      matches = matches && text(1) == want.name && text(2) == want.type &&
                (sqlite3_column_int(stmt, 5) != 0) == want.primaryKey;
    }
    ++count;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return false;
  }
  if (!matches || count != std::size(kExpected)) {
    error = "the 'prefs' table has unexpected columns (expected key TEXT PRIMARY KEY, type INTEGER, value)";
    return false;
  }
  return true;
}

}  // namespace

PlayerPrefs::PlayerPrefs(sqlite3* db, std::string path) : m_db(db), m_path(std::move(path)) {}

PlayerPrefs::~PlayerPrefs() {
  for (sqlite3_stmt*& stmt : m_statements) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  // Closing checkpoints the write-ahead log into the main file and removes it.
  sqlite3_close(m_db);
}

PlayerPrefs::OpenResult PlayerPrefs::Open(const std::string& directory) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  const std::string file = (dir / kFileName).string();
  fs::create_directories(dir, ec);
  if (ec) {
    return {nullptr,
            fmt::format("Cannot open preferences {0}: cannot create the directory: {1}", Quote(file), ec.message())};
  }
  return OpenAt(file, false);
}

PlayerPrefs::OpenResult PlayerPrefs::OpenInMemory() {
  return OpenAt(":memory:", true);
}

PlayerPrefs::OpenResult PlayerPrefs::OpenAt(const std::string& file, bool inMemory) {
  namespace fs = std::filesystem;
  // Remember which files existed, so that a failed open can take away exactly what it made.
  std::error_code ec;
  std::vector<std::string> created;
  if (!inMemory) {
    if (!fs::exists(file, ec)) created.push_back(file);
    for (const char* suffix : kSideFileSuffixes) {
      const std::string side = file + suffix;
      if (!fs::exists(side, ec)) created.push_back(side);
    }
  }

  sqlite3* db = nullptr;
  std::string error;
  auto fail = [&](const std::string& what) {
    if (db) {
      sqlite3_close(db);
      db = nullptr;
    }
    for (const std::string& path : created) fs::remove(path, ec);
    return OpenResult{nullptr, fmt::format("Cannot open preferences {0}: {1}", Quote(file), what)};
  };

  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    return fail(db ? sqlite3_errmsg(db) : "out of memory");
  }
  // SQLite quietly falls back to reading when the file may not be written; every later
  // write would then fail, so say so now.
  if (sqlite3_db_readonly(db, "main") == 1) return fail("the file cannot be written (read-only)");
  sqlite3_extended_result_codes(db, 1);
  // Until the file has passed its checks, closing must not checkpoint a left-over log into
  // it: a refused file stays exactly as it was found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // A second copy of the game holding a write lock gets a moment before writes fail.
  sqlite3_busy_timeout(db, 2000);

  std::vector<std::string> check;
  if (!QueryColumn(db, "PRAGMA quick_check(20)", check, error)) return fail(error + " (integrity check)");
  if (check.size() != 1 || check[0] != "ok") return fail(DescribeDamage(check));
  bool fresh = false;
  if (!CheckSchema(db, fresh, error)) return fail(error);

  if (!inMemory) {
    std::vector<std::string> mode;
    if (!QueryColumn(db, "PRAGMA journal_mode=WAL", mode, error)) return fail(error);
    if (mode.empty() || mode[0] != "wal") return fail("cannot switch to write-ahead logging");
  }
  // With a write-ahead log, NORMAL keeps every commit atomic and durable across a crash of
  // the process; only a power loss may forget the latest commits, never corrupt the file.
  if (!Exec(db, "PRAGMA synchronous=NORMAL", error)) return fail(error);
  if (fresh) {
    const std::string create = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER, value);"
        "PRAGMA user_version={0};"
        "COMMIT;",
        kSchemaVersion);
    if (!Exec(db, create.c_str(), error)) {
      Exec(db, "ROLLBACK", error);
      return fail(error);
    }
  }

  std::unique_ptr<PlayerPrefs> prefs(new PlayerPrefs(db, file));
  if (!prefs->Prepare(error)) {
    prefs->m_db = nullptr;  // `fail` closes it after the statements are finalised
    for (sqlite3_stmt*& stmt : prefs->m_statements) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
    }
    return fail(error);
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {std::move(prefs), {}};
}

bool PlayerPrefs::Prepare(std::string& error) {
  static constexpr const char* kSql[kStatementCount] = {
      "SELECT type, value FROM prefs WHERE key = ?1",
      "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
      "DELETE FROM prefs WHERE key = ?1",
      "DELETE FROM prefs",
      "SELECT key FROM prefs ORDER BY key",
      "INSERT OR IGNORE INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1",
  };
  for (int i = 0; i < kStatementCount; ++i) {
    if (sqlite3_prepare_v3(m_db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &m_statements[i], nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(m_db);
      return false;
    }
  }
  return true;
}

sqlite3_stmt* PlayerPrefs::Select(const std::string& key) const {
  sqlite3_stmt* stmt = m_statements[kSelect];
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return stmt;
  if (rc != SQLITE_DONE) log::Error("PlayerPrefs: reading \"{0}\" failed: {1}", key, sqlite3_errmsg(m_db));
  sqlite3_reset(stmt);
  return nullptr;
}

PrefType PlayerPrefs::GetType(const std::string& key) const {
  sqlite3_stmt* stmt = Select(key);
  if (!stmt) return PrefType::None;
  const int type = sqlite3_column_int(stmt, 0);
  sqlite3_reset(stmt);
  return (type >= 1 && type <= 3) ? static_cast<PrefType>(type) : PrefType::None;
}

bool PlayerPrefs::HasKey(const std::string& key) const {
  return GetType(key) != PrefType::None;
}

int64_t PlayerPrefs::GetInt(const std::string& key, int64_t defaultValue) const {
  sqlite3_stmt* stmt = Select(key);
  if (!stmt) return defaultValue;
  const int64_t value =
      sqlite3_column_int(stmt, 0) == static_cast<int>(PrefType::Int) ? sqlite3_column_int64(stmt, 1) : defaultValue;
  sqlite3_reset(stmt);
  return value;
}

PlayerPrefs::IntReading PlayerPrefs::ReadInt(const std::string& key) const {
  sqlite3_stmt* stmt = Select(key);
  if (!stmt) return {};
  IntReading reading;
  if (sqlite3_column_int(stmt, 0) == static_cast<int>(PrefType::Int) &&
      sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
    reading = {IntReading::Status::Integer, sqlite3_column_int64(stmt, 1)};
  } else {
    reading.status = IntReading::Status::NotInteger;
  }
  sqlite3_reset(stmt);
  return reading;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
  sqlite3_stmt* stmt = Select(key);
  if (!stmt) return defaultValue;
  const float value = sqlite3_column_int(stmt, 0) == static_cast<int>(PrefType::Float)
                          ? static_cast<float>(sqlite3_column_double(stmt, 1))
                          : defaultValue;
  sqlite3_reset(stmt);
  return value;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  sqlite3_stmt* stmt = Select(key);
  if (!stmt) return defaultValue;
  std::string value = defaultValue;
  if (sqlite3_column_int(stmt, 0) == static_cast<int>(PrefType::String)) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
    value.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1)));
  }
  sqlite3_reset(stmt);
  return value;
}

std::vector<std::string> PlayerPrefs::Keys() const {
  std::vector<std::string> keys;
  sqlite3_stmt* stmt = m_statements[kKeys];
  sqlite3_reset(stmt);
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
    keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  }
  if (rc != SQLITE_DONE) log::Error("PlayerPrefs: listing keys failed: {0}", sqlite3_errmsg(m_db));
  sqlite3_reset(stmt);
  return keys;
}

void PlayerPrefs::NoteFailure() {
  const int code = sqlite3_extended_errcode(m_db);
  bool noRoom = (code & 0xff) == SQLITE_FULL;
  // A file that may not grow — a quota, or the process's size limit (`ulimit -f`) — fails
  // the write as an I/O error, and by then SQLite no longer knows the system's reason. For
  // the player it is a full disk when the limit is set or the disk is nearly out of room.
  if (!noRoom && (code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_FSYNC || code == SQLITE_IOERR_TRUNCATE)) {
    rlimit limit{};
    const bool sizeLimited = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    struct statvfs disk {};
    const std::string folder = std::filesystem::path(m_path).parent_path().string();
    const bool nearlyFull = statvfs(folder.empty() ? "." : folder.c_str(), &disk) == 0 &&
                            static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize < kNearlyFullBytes;
    noRoom = sizeLimited || nearlyFull;
  }
  const WriteFailure failure = noRoom ? WriteFailure::DiskFull : WriteFailure::Other;
  // Inside a transaction the first refusal is the reason; the rollback after it adds none.
  if (m_transactionDepth == 0 || m_lastFailure == WriteFailure::None) m_lastFailure = failure;
}

bool PlayerPrefs::Write(const std::string& key, sqlite3_stmt* stmt) {
  // Outside WriteTogether the statement runs in autocommit mode: it is its own transaction,
  // committed (or rolled back whole) before step returns.
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE) {
    log::Error("PlayerPrefs: writing \"{0}\" failed: {1}", key, sqlite3_errmsg(m_db));
    NoteFailure();
    if (m_transactionDepth > 0) m_transactionFailed = true;
  } else if (m_transactionDepth == 0) {
    m_lastFailure = WriteFailure::None;
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

bool PlayerPrefs::SetInt(const std::string& key, int64_t value) {
  sqlite3_stmt* stmt = m_statements[kUpsert];
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, static_cast<int>(PrefType::Int));
  sqlite3_bind_int64(stmt, 3, value);
  return Write(key, stmt);
}

bool PlayerPrefs::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL, which would read back as 0; refusing it keeps reads honest.
  if (std::isnan(value)) {
    log::Error("PlayerPrefs: refusing to store NaN under \"{0}\"", key);
    return false;
  }
  sqlite3_stmt* stmt = m_statements[kUpsert];
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, static_cast<int>(PrefType::Float));
  sqlite3_bind_double(stmt, 3, static_cast<double>(value));
  return Write(key, stmt);
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  sqlite3_stmt* stmt = m_statements[kUpsert];
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int(stmt, 2, static_cast<int>(PrefType::String));
  sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  return Write(key, stmt);
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
  sqlite3_stmt* stmt = m_statements[kDelete];
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Write(key, stmt);
}

bool PlayerPrefs::CopyOnce(const std::string& from, const std::string& to) {
  if (!HasKey(from)) return false;
  sqlite3_stmt* stmt = m_statements[kCopyOnce];
  sqlite3_reset(stmt);
  sqlite3_bind_text(stmt, 1, from.data(), static_cast<int>(from.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 2, to.data(), static_cast<int>(to.size()), SQLITE_STATIC);
  return Write(to, stmt) && HasKey(to);
}

bool PlayerPrefs::WriteTogether(const std::function<void()>& writes) {
  if (m_transactionDepth > 0) {
    ++m_transactionDepth;
    writes();
    --m_transactionDepth;
    return !m_transactionFailed;
  }
  std::string error;
  m_lastFailure = WriteFailure::None;
  if (!Exec(m_db, "BEGIN IMMEDIATE;", error)) {
    log::Error("PlayerPrefs: cannot start a transaction: {0}", error);
    NoteFailure();
    return false;
  }
  m_transactionDepth = 1;
  m_transactionFailed = false;
  try {
    writes();
  } catch (...) {
    m_transactionDepth = 0;
    m_transactionFailed = false;
    std::string ignored;
    Exec(m_db, "ROLLBACK;", ignored);
    throw;
  }
  m_transactionDepth = 0;
  if (!m_transactionFailed && Exec(m_db, "COMMIT;", error)) {
    m_lastFailure = WriteFailure::None;
    return true;
  }
  if (!m_transactionFailed) {
    log::Error("PlayerPrefs: committing writes failed: {0}", error);
    NoteFailure();
  }
  if (m_lastFailure == WriteFailure::None) m_lastFailure = WriteFailure::Other;  // undone by the caller
  std::string ignored;
  Exec(m_db, "ROLLBACK;", ignored);
  m_transactionFailed = false;
  return false;
}

bool PlayerPrefs::DeleteAll() {
  return Write("*", m_statements[kDeleteAll]);
}

}  // namespace engine
