#pragma once
// The durable local queue behind every analytics back-end: one SQLite database
// (`analytics.sqlite3` in the data directory) holding every event each back-end accepted,
// and, per back-end, a JSON-lines export `analytics/<backend>.jsonl` beside it.
//
// An event is committed in its own transaction before Append returns, so a process killed
// right after the call still has it on disk; the export line is written after the commit and
// any line a kill cut short is rebuilt from the database the next time the queue opens.
// Rows stay in the database and are only marked once an upload has been acknowledged.
//
// Threading: the queue belongs to the main thread, like the stored preferences; uploads read
// a batch here and hand only the text to the HTTP worker.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace game {

class AnalyticsQueue {
 public:
  static constexpr const char* kFileName = "analytics.sqlite3";
  /// The folder of the JSON-lines exports, inside the data directory.
  static constexpr const char* kExportFolder = "analytics";

  struct OpenResult {
    std::unique_ptr<AnalyticsQueue> queue;
    std::string error;
    explicit operator bool() const { return queue != nullptr; }
  };

  struct Row {
    int64_t id = 0;
    std::string backend;
    std::string name;
    nlohmann::ordered_json parameters;
    int64_t timestampMs = 0;
    bool uploaded = false;
    /// The row as one JSON object (the export line and the upload item).
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
  };

  /// Opens (creating when absent) `directory`/analytics.sqlite3 and the export folder, then
  /// brings each export file up to date with the database.
  static OpenResult Open(const std::string& directory);

  ~AnalyticsQueue();
  AnalyticsQueue(const AnalyticsQueue&) = delete;
  AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

  /// Commits one event for `backend` and appends its export line. Returns the row's id, or
  /// 0 when the commit failed (logged; nothing was exported then).
  int64_t Append(const std::string& backend, const std::string& name, const nlohmann::ordered_json& parameters,
                 int64_t timestampMs);

  /// Up to `limit` rows not yet uploaded, oldest first.
  [[nodiscard]] std::vector<Row> Pending(size_t limit) const;
  [[nodiscard]] int64_t PendingCount() const;
  /// Marks the rows uploaded, all in one transaction. False when it could not commit.
  bool MarkUploaded(const std::vector<int64_t>& ids);
  /// Every row of `backend` (every row when empty), oldest first; for tests and tools.
  [[nodiscard]] std::vector<Row> Rows(const std::string& backend = {}) const;

  /// Grows by one with every committed event, so that readers can tell cheaply whether
  /// anything new arrived since they last looked.
  [[nodiscard]] uint64_t revision() const { return m_revision; }
  [[nodiscard]] const std::string& directory() const { return m_directory; }
  [[nodiscard]] std::string ExportPath(const std::string& backend) const;

 private:
  AnalyticsQueue(sqlite3* db, std::string directory);
  bool Prepare(std::string& error);
  void CatchUpExports();
  void Export(const Row& row);
  std::vector<Row> Query(sqlite3_stmt* stmt) const;

  sqlite3* m_db = nullptr;
  std::string m_directory;
  sqlite3_stmt* m_insert = nullptr;
  sqlite3_stmt* m_pending = nullptr;
  sqlite3_stmt* m_pendingCount = nullptr;
  sqlite3_stmt* m_mark = nullptr;
  sqlite3_stmt* m_rowsAll = nullptr;
  sqlite3_stmt* m_rowsOf = nullptr;
  std::map<std::string, std::FILE*> m_exports;
  uint64_t m_revision = 0;
};

}  // namespace game
