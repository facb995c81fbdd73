#include "engine/storage/refused_writes.h"

#include <sqlite3.h>

#include <functional>

#include "engine/core/log.h"

namespace engine {

namespace {

// Trigger names are made from a hash of the key, so that any key text can be refused.
std::string TriggerName(const std::string& key, const char* what) {
  return fmt::format("refuse_{0}_{1:x}", what, std::hash<std::string>{}(key));
}

std::string Literal(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted + "'";
}

}  // namespace

RefusedWrites::RefusedWrites(const std::string& file) {
  if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    log::Error("RefusedWrites: cannot open {0}", file);
  }
  sqlite3_busy_timeout(m_db, 2000);
}

RefusedWrites::~RefusedWrites() {
  sqlite3_close(m_db);
}

bool RefusedWrites::Exec(const std::string& sql) {
  char* message = nullptr;
  const bool ok = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (!ok) log::Error("RefusedWrites: {0}", message ? message : "failed");
  sqlite3_free(message);
  return ok;
}

bool RefusedWrites::Refuse(const std::string& key) {
  const std::string k = Literal(key);
  return Exec(
      fmt::format("CREATE TRIGGER IF NOT EXISTS {0} BEFORE INSERT ON prefs WHEN NEW.key = {2} "
                  "BEGIN SELECT RAISE(ABORT, 'write refused'); END;"
                  "CREATE TRIGGER IF NOT EXISTS {1} BEFORE DELETE ON prefs WHEN OLD.key = {2} "
                  "BEGIN SELECT RAISE(ABORT, 'write refused'); END;",
                  TriggerName(key, "insert"), TriggerName(key, "delete"), k));
}

bool RefusedWrites::Allow(const std::string& key) {
  return Exec(fmt::format("DROP TRIGGER IF EXISTS {0}; DROP TRIGGER IF EXISTS {1};", TriggerName(key, "insert"),
                          TriggerName(key, "delete")));
}

}  // namespace engine
