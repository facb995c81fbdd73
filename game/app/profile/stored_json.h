#pragma once
// Reading and writing the members of stored documents. Documents keep their members in the
// order they were written (ordered_json), so a saved profile reads top to bottom in the
// order of the model.
//
// Reading is strict about shape and lenient about presence, the way the stored format has
// always been read: a member that is absent or null keeps the value the object already had,
// a member that is present must have the right kind of value, or the whole document is
// refused. Members nobody knows are skipped, so that a document written by a later version
// with more members still loads.

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

using StoredJson = nlohmann::ordered_json;

/// The largest stored document read or written, in bytes. Profiles are a few kilobytes; a
/// document past this bound is damage or tampering, and saving it once a second would cost
/// more than a frame.
inline constexpr std::size_t kMaxStoredDocumentBytes = 1024 * 1024;

/// Parses a stored document strictly: text longer than kMaxStoredDocumentBytes, text that is
/// not JSON, and an object that names one member twice (which would silently keep only the
/// last of them) are refused with the reason in `error`.
[[nodiscard]] std::optional<StoredJson> ParseStored(const std::string& text, std::string& error);

/// The member `key` of `object`, or nullptr when it is absent or null.
[[nodiscard]] const StoredJson* FindMember(const StoredJson& object, const char* key);

// Each returns false, with a reason naming the member in `error`, when the member is
// present with a value of the wrong kind or out of range; `out` is then left as it was.
bool ReadMember(const StoredJson& object, const char* key, std::string& out, std::string& error);
bool ReadMember(const StoredJson& object, const char* key, bool& out, std::string& error);
bool ReadMember(const StoredJson& object, const char* key, int& out, std::string& error);
bool ReadMember(const StoredJson& object, const char* key, int64_t& out, std::string& error);
bool ReadMember(const StoredJson& object, const char* key, float& out, std::string& error);
bool ReadMember(const StoredJson& object, const char* key, double& out, std::string& error);

/// Observable members are stored as {"Value": v, "HasValue": true}. Reads the inner value
/// into `out` when there is one; the object around it must have that shape.
template <typename T>
bool ReadObservableMember(const StoredJson& object, const char* key, T& out, std::string& error) {
  const StoredJson* member = FindMember(object, key);
  if (!member) return true;
  if (!member->is_object()) {
    error = fmt::format("\"{0}\" must be an object", key);
    return false;
  }
  bool hasValue = true;
  if (!ReadMember(*member, "HasValue", hasValue, error)) return false;
  T value = out;
  if (!ReadMember(*member, "Value", value, error)) return false;
  if (hasValue) out = value;
  return true;
}

/// The stored form of an observable member.
[[nodiscard]] StoredJson ObservableJson(StoredJson value);

/// A float written with the fewest digits that read back to the same float ("0.1", not
/// "0.10000000149011612").
[[nodiscard]] StoredJson FloatJson(float value);

/// The document as stored: indented by two spaces; text that is not valid UTF-8 is written
/// with replacement characters rather than failing the save.
[[nodiscard]] std::string DumpStored(const StoredJson& document);

}  // namespace game
