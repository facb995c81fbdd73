/*
 * Stores events in an SQLite table and mirrors each stored row as a JSON line in a file per
 * back-end. Open prepares the database and then brings the export files up to date from it, so the
 * table is the source and the files follow. Append commits first and exports second; Pending and
 * MarkUploaded serve the upload side through the uploaded flag. The prepared statements are shared
 * members, so each use resets its statement, binds, steps and resets again, and two uses of one
 * statement must not overlap.
 */
#include "game/services/analytics/analytics_queue.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace game {

namespace {

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  // The message is allocated by SQLite, so it is copied before being freed. It may be null, in
  // which case the connection's own text is used, and freeing null does nothing.
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  // SQLite returns null for an SQL NULL, and building a std::string from null is undefined, hence
  // the check.
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// The id in the last complete line of an export file (0 when there is none). A last line a
// kill cut short is cut off the file, so that the next line starts on a line of its own.
int64_t LastExportedId(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // A missing or empty file gives 0, which is below every id in the table, so CatchUpExports then
  // writes all rows of that back-end.
  if (ec || size == 0) return 0;
  std::ifstream in(path, std::ios::binary);
  // Export lines are short; the tail holds the last complete one unless an event carries
  // very large parameters, in which case more of the file is read.
  for (uintmax_t window = uintmax_t{64} * 1024;; window *= 4) {
    // Reads just the end of the file: for 100 KiB the first window starts at 36 KiB, and the next,
    // at 256 KiB, covers the whole file from 0.
    const uintmax_t start = size > window ? size - window : 0;
    std::string tail(static_cast<size_t>(size - start), '\0');
    in.seekg(static_cast<std::streamoff>(start));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const size_t lastNewline = tail.rfind('\n');
    if (lastNewline == std::string::npos) {
      if (start > 0) continue;
      in.close();
      std::filesystem::resize_file(path, 0, ec);
      return 0;
    }
    if (lastNewline + 1 != tail.size()) {
      in.close();
      std::filesystem::resize_file(path, start + lastNewline + 1, ec);
    }
    // When the newline is at index 0, subtracting 1 would wrap round and make rfind search the
    // whole text, finding that same newline again.
    const size_t previous = lastNewline == 0 ? std::string::npos : tail.rfind('\n', lastNewline - 1);
    if (previous == std::string::npos && start > 0) continue;
    // For the tail "a\nb\n" the last newline is at 3 and the previous one at 1, so the line starts
    // at 2 and is "b".
    const size_t lineStart = previous == std::string::npos ? 0 : previous + 1;
    // Parsing without exceptions gives a discarded value for broken text, which then fails the
    // is_object test.
    const auto line = nlohmann::json::parse(tail.substr(lineStart, lastNewline - lineStart), nullptr, false);
    if (line.is_object() && line.contains("id") && line["id"].is_number_integer()) return line["id"].get<int64_t>();
    return 0;
  }
}

}  // namespace

nlohmann::ordered_json AnalyticsQueue::Row::ToJson() const {
  nlohmann::ordered_json j;
  // LastExportedId reads this key back from the export file, so its name and integer type have to
  // match there.
  j["id"] = id;
  j["backend"] = backend;
  j["name"] = name;
  j["parameters"] = parameters;
  j["timestamp"] = timestampMs;
  return j;
}

AnalyticsQueue::OpenResult AnalyticsQueue::Open(const std::string& directory) {
  OpenResult result;
  std::error_code ec;
  // Creates the data directory as well as the export folder inside it; folders that already exist
  // are not an error.
  std::filesystem::create_directories(std::filesystem::path(directory) / kExportFolder, ec);
  if (ec) {
    result.error = fmt::format("cannot create {0}/{1}: {2}", directory, kExportFolder, ec.message());
    return result;
  }
  const std::string file = (std::filesystem::path(directory) / kFileName).string();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    result.error = fmt::format("cannot open {0}: {1}", file, db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands out a handle even when opening fails, and it has to be closed. The
    // error text belongs to that handle, so it is fetched first.
    sqlite3_close(db);
    return result;
  }
  // From here the queue owns the handle, so the failure return below closes it through the
  // destructor.
  std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(db, directory));
  std::string error;
  // WAL with NORMAL synchronisation: a commit is durable against a killed process (the
  // case that matters for an app the system may end at any moment) without an fsync per
  // event; only a power loss may lose the last few.
  if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", error) ||
      !Exec(db,
            "CREATE TABLE IF NOT EXISTS events ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " backend TEXT NOT NULL,"
            " name TEXT NOT NULL,"
            " parameters TEXT NOT NULL,"
            " timestamp_ms INTEGER NOT NULL,"
            " uploaded INTEGER NOT NULL DEFAULT 0);"
            "CREATE INDEX IF NOT EXISTS events_pending ON events(uploaded, id);",
            error) ||
      !queue->Prepare(error)) {
    result.error = fmt::format("cannot use {0}: {1}", file, error);
    return result;
  }
  // Runs after Prepare because it uses m_rowsOf, and before the queue is handed out, so older rows
  // reach the files ahead of new ones.
  queue->CatchUpExports();
  result.queue = std::move(queue);
  return result;
}

AnalyticsQueue::AnalyticsQueue(sqlite3* db, std::string directory) : m_db(db), m_directory(std::move(directory)) {}

AnalyticsQueue::~AnalyticsQueue() {
  for (auto& [backend, file] : m_exports) std::fclose(file);
  // Statements go before the connection, since sqlite3_close refuses to close while any are left.
  // Finalizing null does nothing, which covers a Prepare that stopped halfway.
  for (sqlite3_stmt* s : {m_insert, m_pending, m_pendingCount, m_mark, m_rowsAll, m_rowsOf}) sqlite3_finalize(s);
  sqlite3_close(m_db);
}

bool AnalyticsQueue::Prepare(std::string& error) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&m_insert, "INSERT INTO events(backend, name, parameters, timestamp_ms) VALUES(?, ?, ?, ?)"},
      {&m_pending,
       "SELECT id, backend, name, parameters, timestamp_ms, uploaded FROM events WHERE uploaded = 0 ORDER BY id "
       "LIMIT ?"},
      {&m_pendingCount, "SELECT COUNT(*) FROM events WHERE uploaded = 0"},
      {&m_mark, "UPDATE events SET uploaded = 1 WHERE id = ?"},
      {&m_rowsAll, "SELECT id, backend, name, parameters, timestamp_ms, uploaded FROM events ORDER BY id"},
      {&m_rowsOf,
       "SELECT id, backend, name, parameters, timestamp_ms, uploaded FROM events WHERE backend = ? AND id > ? "
       "ORDER BY id"},
  };
  // Compiling a statement needs its table to exist, so Open creates the schema before calling
  // this.
  for (const auto& [stmt, sql] : statements) {
    if (sqlite3_prepare_v2(m_db, sql, -1, stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(m_db);
      return false;
    }
  }
  return true;
}

std::string AnalyticsQueue::ExportPath(const std::string& backend) const {
  return (std::filesystem::path(m_directory) / kExportFolder / (backend + ".jsonl")).string();
}

int64_t AnalyticsQueue::Append(const std::string& backend, const std::string& name,
                               const nlohmann::ordered_json& parameters, int64_t timestampMs) {
  Row row;
  row.backend = backend;
  row.name = name;
  // Anything but an object is stored as an empty one, so the parameters column holds a JSON object
  // for each appended event.
  row.parameters = parameters.is_object() ? parameters : nlohmann::ordered_json::object();
  row.timestampMs = timestampMs;
  // Invalid UTF-8 is replaced; the default handler would throw and the event would be lost.
  const std::string text = row.parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // A lone INSERT outside an explicit transaction is its own transaction: committed when
  // sqlite3_step returns.
  sqlite3_reset(m_insert);
  sqlite3_bind_text(m_insert, 1, backend.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(m_insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(m_insert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(m_insert, 4, timestampMs);
  const int rc = sqlite3_step(m_insert);
  sqlite3_reset(m_insert);
  if (rc != SQLITE_DONE) {
    engine::log::Error("analytics: event \"{0}\" for {1} was not stored: {2}", name, backend, sqlite3_errmsg(m_db));
    return 0;
  }
  // Read straight after the insert, because another insert on this connection would change it.
  row.id = sqlite3_last_insert_rowid(m_db);
  ++m_revision;
  // The row is already committed, so if the process dies before the line is written,
  // CatchUpExports adds it at the next Open.
  Export(row);
  return row.id;
}

void AnalyticsQueue::Export(const Row& row) {
  // Refers to the map entry itself, so the opened file stays cached for later rows. A new entry
  // starts as null.
  std::FILE*& file = m_exports[row.backend];
  if (!file) file = std::fopen(ExportPath(row.backend).c_str(), "ab");
  if (!file) {
    engine::log::Warning("analytics: cannot open {0} for export", ExportPath(row.backend));
    // Removes the null entry, so that the destructor does not pass null to fclose; the next row
    // for this back-end tries to open the file again.
    m_exports.erase(row.backend);
    return;
  }
  const std::string line = row.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::fwrite(line.data(), 1, line.size(), file);
  // Handing the line to the system is enough for it to outlive a killed process.
  std::fflush(file);
}

void AnalyticsQueue::CatchUpExports() {
  std::vector<std::string> backends;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db, "SELECT DISTINCT backend FROM events", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) backends.push_back(ColumnText(stmt, 0));
  }
  sqlite3_finalize(stmt);
  for (const std::string& backend : backends) {
    // Has to come before Export opens the file for appending, as it may shorten the file. If the
    // last exported id is 7, the query below returns the rows from 8 on.
    const int64_t last = LastExportedId(ExportPath(backend));
    sqlite3_reset(m_rowsOf);
    sqlite3_bind_text(m_rowsOf, 1, backend.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(m_rowsOf, 2, last);
    for (const Row& row : Query(m_rowsOf)) Export(row);
  }
}

std::vector<AnalyticsQueue::Row> AnalyticsQueue::Query(sqlite3_stmt* stmt) const {
  std::vector<Row> rows;
  // Expects a statement that is reset and bound, with its six columns in the order read here. All
  // rows are collected before the reset, so callers can work on them without a statement still
  // open.
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    Row row;
    row.id = sqlite3_column_int64(stmt, 0);
    row.backend = ColumnText(stmt, 1);
    row.name = ColumnText(stmt, 2);
    row.parameters = nlohmann::ordered_json::parse(ColumnText(stmt, 3), nullptr, false);
    // Stored text that does not parse becomes an empty object, and the row is still returned.
    if (row.parameters.is_discarded()) row.parameters = nlohmann::ordered_json::object();
    row.timestampMs = sqlite3_column_int64(stmt, 4);
    row.uploaded = sqlite3_column_int(stmt, 5) != 0;
    rows.push_back(std::move(row));
  }
  sqlite3_reset(stmt);
  return rows;
}

std::vector<AnalyticsQueue::Row> AnalyticsQueue::Pending(size_t limit) const {
  sqlite3_reset(m_pending);
  // A limit of 0 returns no rows.
  sqlite3_bind_int64(m_pending, 1, static_cast<int64_t>(limit));
  return Query(m_pending);
}

int64_t AnalyticsQueue::PendingCount() const {
  sqlite3_reset(m_pendingCount);
  const int64_t count = sqlite3_step(m_pendingCount) == SQLITE_ROW ? sqlite3_column_int64(m_pendingCount, 0) : 0;
  sqlite3_reset(m_pendingCount);
  return count;
}

bool AnalyticsQueue::MarkUploaded(const std::vector<int64_t>& ids) {
  std::string error;
  // Takes the write lock at the start, so a competing writer shows up here and not halfway through
  // the updates.
  if (!Exec(m_db, "BEGIN IMMEDIATE", error)) {
    engine::log::Error("analytics: cannot mark uploaded events: {0}", error);
    return false;
  }
  bool ok = true;
  for (int64_t id : ids) {
    sqlite3_reset(m_mark);
    sqlite3_bind_int64(m_mark, 1, id);
    // An id that is not in the table updates nothing and still counts as done; the loop goes on
    // after a failure but remembers it.
    ok = sqlite3_step(m_mark) == SQLITE_DONE && ok;
    sqlite3_reset(m_mark);
  }
  // COMMIT is tried only if each update worked. Otherwise the rollback leaves all the ids pending,
  // so marking is all or nothing.
  if (!ok || !Exec(m_db, "COMMIT", error)) {
    engine::log::Error("analytics: cannot mark uploaded events: {0}", ok ? error : sqlite3_errmsg(m_db));
    Exec(m_db, "ROLLBACK", error);
    return false;
  }
  return true;
}

std::vector<AnalyticsQueue::Row> AnalyticsQueue::Rows(const std::string& backend) const {
  if (backend.empty()) {
    sqlite3_reset(m_rowsAll);
    return Query(m_rowsAll);
  }
  sqlite3_reset(m_rowsOf);
  sqlite3_bind_text(m_rowsOf, 1, backend.c_str(), -1, SQLITE_TRANSIENT);
  // AUTOINCREMENT ids start at 1 here, so "id > 0" lets every row of the back-end through the
  // statement that CatchUpExports uses with a real lower bound.
  sqlite3_bind_int64(m_rowsOf, 2, 0);
  return Query(m_rowsOf);
}

}  // namespace game
