#pragma once
// Tests only: makes the stored preferences refuse chosen writes, the way a full disk or a
// broken file refuses them, so that callers' failure paths can be played.

#include <string>

struct sqlite3;

namespace engine {

/// A second connection to a preferences file that installs triggers refusing every write
/// (insert, replace, delete) of chosen keys. The refusals stay until Allow or destruction.
class RefusedWrites {
 public:
  /// `file` is PlayerPrefs::path() of a database on disk.
  explicit RefusedWrites(const std::string& file);
  ~RefusedWrites();
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;

  /// From now on every write of `key` fails.
  bool Refuse(const std::string& key);
  /// Writes of `key` succeed again.
  bool Allow(const std::string& key);

 private:
  bool Exec(const std::string& sql);

  sqlite3* m_db = nullptr;
};

}  // namespace engine
