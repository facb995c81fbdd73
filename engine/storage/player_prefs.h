#pragma once
// PlayerPrefs: the game's small stored values (integers, floats and strings by key) in one
// SQLite file. Every Set and Delete is its own transaction, committed before it returns, so a
// crash or a kill at any moment leaves the last completed write readable and never a half
// written one.
//
// Threading: a PlayerPrefs belongs to the main thread. Reads and writes are made there (the
// frame loop); nothing here locks. Work on other threads that needs storage keeps its own
// database (the analytics queue does).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Why the latest write that failed was refused.
enum class WriteFailure {
  None = 0,      // the latest write succeeded
  DiskFull = 1,  // no room: the disk, a quota, the process's file size limit, or the store's page limit
  Other = 2,     // anything else (a damaged file, a lock, a refused value)
};

/// The type a key was last written with.
enum class PrefType {
  None = 0,    // no such key
  Int = 1,     // SetInt
  Float = 2,   // SetFloat
  String = 3,  // SetString
};

class PlayerPrefs {
 public:
  /// The database file's name inside the data directory.
  static constexpr const char* kFileName = "prefs.sqlite3";

  /// Either an open PlayerPrefs or the reason it could not be opened (the message names
  /// the file and what SQLite said).
  struct OpenResult {
    std::unique_ptr<PlayerPrefs> prefs;
    std::string error;
    explicit operator bool() const { return prefs != nullptr; }
  };

  /// Opens (creating when absent) `directory`/prefs.sqlite3; the directory is created too.
  /// A file that is not a SQLite database, fails its integrity check or holds tables that
  /// are not ours is refused and left byte for byte as it was: no repair, no truncation, and
  /// no side files (journal, WAL, shared memory) are left behind by the failed attempt.
  static OpenResult Open(const std::string& directory);
  /// A private database that lives in memory only (tests and tools).
  static OpenResult OpenInMemory();

  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // Reads return `defaultValue` when the key is absent or was written with another type.
  [[nodiscard]] int64_t GetInt(const std::string& key, int64_t defaultValue = 0) const;
  [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0F) const;
  [[nodiscard]] std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
  [[nodiscard]] bool HasKey(const std::string& key) const;

  /// What a strict integer read found under a key.
  struct IntReading {
    enum class Status {
      Absent,      // no such key
      Integer,     // an integer, in `value`
      NotInteger,  // a float, a string, or an integer row whose value is not an integer (NULL, text)
    };
    Status status = Status::Absent;
    int64_t value = 0;
  };
  /// Reads `key` without defaults, so that a caller can tell an absent key from a value of
  /// another kind.
  [[nodiscard]] IntReading ReadInt(const std::string& key) const;
  [[nodiscard]] PrefType GetType(const std::string& key) const;
  /// Every stored key, sorted (tooling).
  [[nodiscard]] std::vector<std::string> Keys() const;

  // Writes replace whatever the key held, whatever its type. They return false (and log the
  // SQLite error) when the write could not be committed; the previous value then stays.
  bool SetInt(const std::string& key, int64_t value);
  bool SetFloat(const std::string& key, float value);  // NaN is refused
  bool SetString(const std::string& key, const std::string& value);
  bool DeleteKey(const std::string& key);
  /// Copies the stored row under `from` (type and value, byte for byte) to `to`, unless `to`
  /// already holds something: the first copy is kept. True when `to` holds a copy of `from`
  /// afterwards (made now or earlier); false when `from` is absent or the write failed.
  bool CopyOnce(const std::string& from, const std::string& to);
  bool DeleteAll();

  /// Runs `writes` (Set and Delete calls on this object) as one transaction: afterwards
  /// either all of them are stored or, when one failed or the process died on the way,
  /// none. Readers in other connections see the old values until the end. A call made
  /// inside another joins the outer transaction. Returns false (the writes undone) when any
  /// write failed.
  bool WriteTogether(const std::function<void()>& writes);

  /// Why the latest write (Set, Delete, CopyOnce or a whole WriteTogether) failed, or None
  /// when it succeeded; callers tell the player "disk full" only when it is so.
  [[nodiscard]] WriteFailure lastWriteFailure() const { return m_lastFailure; }

  /// Kept for callers that save explicitly at checkpoints: every write is already committed
  /// when it returns, so there is nothing left to flush and this always succeeds.
  bool Save() { return true; }

  /// The database file, or ":memory:".
  [[nodiscard]] const std::string& path() const { return m_path; }

 private:
  enum Statement { kSelect, kUpsert, kDelete, kDeleteAll, kKeys, kCopyOnce, kStatementCount };

  PlayerPrefs(sqlite3* db, std::string path);
  static OpenResult OpenAt(const std::string& file, bool inMemory);
  bool Prepare(std::string& error);
  bool Write(const std::string& key, sqlite3_stmt* stmt);
  void NoteFailure();
  [[nodiscard]] sqlite3_stmt* Select(const std::string& key) const;

  sqlite3* m_db = nullptr;
  std::string m_path;
  int m_transactionDepth = 0;
  bool m_transactionFailed = false;
  WriteFailure m_lastFailure = WriteFailure::None;
  sqlite3_stmt* m_statements[kStatementCount] = {};
};

}  // namespace engine
