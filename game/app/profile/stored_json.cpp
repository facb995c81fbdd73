/*
 * Parses stored documents, reads typed members out of them and turns values back into text. The
 * member readers look a member up with FindMember, report a wrong kind or range through Fail, and
 * assign `out` only after the checks have passed. ParseStored refuses oversized or too deeply
 * nested text before the JSON parser runs.
 */
#include "game/app/profile/stored_json.h"

#include "engine/core/json_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <vector>

namespace game {

namespace {

// Returns false in every case, so a reader can set the reason and leave in one statement.
bool Fail(std::string& error, const char* key, const char* expected) {
  error = fmt::format("\"{0}\" must be {1}", key, expected);
  return false;
}

template <typename I>
bool ReadInteger(const StoredJson& object, const char* key, I& out, std::string& error) {
  const StoredJson* member = FindMember(object, key);
  if (!member) return true;
  // The parser holds 5 as unsigned and -5 as signed. Unsigned values are compared as uint64_t,
  // because 18446744073709551615 cast to int64_t would become -1 and pass as in range. This test
  // must come first, as is_number_integer is also true for unsigned values.
  if (member->is_number_unsigned()) {
    const auto v = member->get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return Fail(error, key, "a whole number in range");
    out = static_cast<I>(v);
    return true;
  }
  // A number written as 5.0 is held as floating point and is refused here, though its value is
  // whole.
  if (!member->is_number_integer()) return Fail(error, key, "a whole number");
  const auto v = member->get<int64_t>();
  if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
      v > static_cast<int64_t>(std::numeric_limits<I>::max())) {
    return Fail(error, key, "a whole number in range");
  }
  out = static_cast<I>(v);
  return true;
}

bool ReadReal(const StoredJson& object, const char* key, double& out, std::string& error) {
  const StoredJson* member = FindMember(object, key);
  if (!member) return true;
  if (!member->is_number()) return Fail(error, key, "a number");
  const auto v = member->get<double>();
  // JSON text cannot spell NaN, but a document built in memory can hold one, since FloatJson
  // passes such values on.
  if (!std::isfinite(v)) return Fail(error, key, "a finite number");
  out = v;
  return true;
}

}  // namespace

std::optional<StoredJson> ParseStored(const std::string& text, std::string& error) {
  if (text.size() > kMaxStoredDocumentBytes) {
    error = fmt::format("it is {0} bytes, more than the {1} a stored document may hold", text.size(),
                        kMaxStoredDocumentBytes);
    return std::nullopt;
  }
  // Documents nest a few levels; a deeper one is refused before anything walks it.
  if (std::string why = engine::JsonNestingProblem(text); !why.empty()) {
    error = "it is " + why;
    return std::nullopt;
  }
  // The member names seen so far in each object being parsed, innermost last.
  std::vector<std::set<std::string>> names;
  std::string duplicate;
  // Looks for repeated names during parsing, because the finished document no longer shows them.
  // Each object has its own set, so {"a":{"x":1},"b":{"x":2}} passes while {"x":1,"x":2} records
  // "x". Returning true keeps every parsed value in the document.
  const StoredJson::parser_callback_t watch = [&](int, StoredJson::parse_event_t event, StoredJson& parsed) {
    switch (event) {
      case StoredJson::parse_event_t::object_start:
        names.emplace_back();
        break;
      case StoredJson::parse_event_t::object_end:
        if (!names.empty()) names.pop_back();
        break;
      case StoredJson::parse_event_t::key:
        if (!names.empty() && !names.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
          duplicate = parsed.get<std::string>();
        }
        break;
      default:
        break;
    }
    return true;
  };
  StoredJson document = StoredJson::parse(text, watch, /*allow_exceptions=*/false);
  // With exceptions off, malformed text comes back as a discarded value, so this test must precede
  // any use of the document.
  if (document.is_discarded()) {
    error = fmt::format("it is not valid JSON ({0} bytes)", text.size());
    return std::nullopt;
  }
  if (!duplicate.empty()) {
    error = fmt::format("the member \"{0}\" is given twice in one object", duplicate);
    return std::nullopt;
  }
  return document;
}

const StoredJson* FindMember(const StoredJson& object, const char* key) {
  // On a value that is not an object, find gives end(), so its members read as absent.
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

bool ReadMember(const StoredJson& object, const char* key, std::string& out, std::string& error) {
  const StoredJson* member = FindMember(object, key);
  if (!member) return true;
  if (!member->is_string()) return Fail(error, key, "a string");
  out = member->get<std::string>();
  return true;
}

bool ReadMember(const StoredJson& object, const char* key, bool& out, std::string& error) {
  const StoredJson* member = FindMember(object, key);
  if (!member) return true;
  if (!member->is_boolean()) return Fail(error, key, "true or false");
  out = member->get<bool>();
  return true;
}

bool ReadMember(const StoredJson& object, const char* key, int& out, std::string& error) {
  return ReadInteger(object, key, out, error);
}

bool ReadMember(const StoredJson& object, const char* key, int64_t& out, std::string& error) {
  return ReadInteger(object, key, out, error);
}

bool ReadMember(const StoredJson& object, const char* key, float& out, std::string& error) {
  // Starts from `out` so that an absent member, for which ReadReal leaves v alone, writes the same
  // value back.
  double v = out;
  if (!ReadReal(object, key, v, error)) return false;
  // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is refused
  // before the cast.
  if (std::abs(v) > std::numeric_limits<float>::max()) return Fail(error, key, "a number in range");
  out = static_cast<float>(v);
  return true;
}

bool ReadMember(const StoredJson& object, const char* key, double& out, std::string& error) {
  return ReadReal(object, key, out, error);
}

StoredJson ObservableJson(StoredJson value) {
  StoredJson o = StoredJson::object();
  o["Value"] = std::move(value);
  o["HasValue"] = true;
  return o;
}

StoredJson FloatJson(float value) {
  // Has no digits to shorten. DumpStored writes such a value as null, which a later read treats as
  // absent.
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[32];
  // Gives the shortest text for the float, "0.1" for 0.1F, which strtod turns into the double that
  // prints as 0.1. to_chars adds no terminator, and a float's shortest form, about 15 characters
  // at most, leaves room for the one strtod needs.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

std::string DumpStored(const StoredJson& document) {
  return document.dump(2, ' ', false, StoredJson::error_handler_t::replace);
}

}  // namespace game
