/*
 * Turns the text of remote values into typed fields and back. TrySet looks a field up by key and
 * runs its apply operation, which calls one of the parse rules here on a copy, then the validation
 * hook, and assigns last. Reasons travel as strings throughout, and an empty one means success.
 * Each marker pairs a parse rule with a writer whose text that rule can read, because the manager
 * stores written values as fallbacks. Values in JSON form pass through ParseDocument first.
 */
#include "game/app/remote/firebase_config.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/json_text.h"
#include "engine/core/text.h"
#include "game/app/remote/firebase_manager.h"

namespace game {
using engine::text::EqualsIgnoringCase;
using engine::text::Quoted;
using engine::text::Trim;

void FirebaseConfig::UpdateConfig(FirebaseManager& manager) {
  // The manager does the work: it walks this object's fields and applies a value or a fallback to
  // each. Until the manager is ready the call changes nothing.
  manager.MapConfig(*this);
}

// Searches in declaration order, so the first of two fields with the same key wins. The pointer
// refers into m_fields, and declaring another field can invalidate it.
const RemoteField* FirebaseConfig::FindField(std::string_view remoteKey) const {
  for (const auto& f : m_fields) {
    if (f.key == remoteKey) return &f;
  }
  return nullptr;
}

std::string FirebaseConfig::TrySet(std::string_view remoteKey, std::string_view value) {
  const RemoteField* field = FindField(remoteKey);
  if (!field) return "no remote field answers to " + Quoted(remoteKey);
  return field->apply(value);
}

bool FirebaseConfig::SetJSON(std::string_view remoteKey, std::string_view value) {
  return TrySet(remoteKey, value).empty();
}

std::string FirebaseConfig::GetConfigJSON() const {
  std::string text;
  for (const auto& f : m_fields) text += f.key + " - " + f.valueText() + " \n";
  return text;
}

// ---- parse rules -------------------------------------------------------------------------

std::string FirebaseConfig::ParseBool(std::string_view text, bool& out) {
  // Surrounding blanks are ignored, but numeric forms such as "1" are refused, and `out` is
  // written only on a match.
  const std::string_view t = Trim(text);
  if (EqualsIgnoringCase(t, "true")) {
    out = true;
    return {};
  }
  if (EqualsIgnoringCase(t, "false")) {
    out = false;
    return {};
  }
  return Quoted(text) + " is not True or False";
}

std::string FirebaseConfig::ParseInt(std::string_view text, int& out) {
  std::string_view t = Trim(text);
  // std::from_chars takes no leading plus sign, so it is dropped here: "+7" is read as 7.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The whole text must be used up: "4.5" stops at the point and is refused. This test also comes
  // before the range test on purpose: for "2147483648" `end` reaches the end of the text, so the
  // reason given below is the size and not the form.
  if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size()) {
    return Quoted(text) + " is not an integer";
  }
  if (ec == std::errc::result_out_of_range) return Quoted(text) + " does not fit in 32 bits";
  out = value;
  return {};
}

std::string FirebaseConfig::ParseFloat(std::string_view text, float& out) {
  // std::strtof needs a terminated string, which a string_view does not promise, hence the copy.
  const std::string t(Trim(text));
  if (t.empty()) return Quoted(text) + " is not a number";
  char* end = nullptr;
  // strtof leaves errno alone on success, so a stale ERANGE from an earlier call would refuse a
  // good number.
  errno = 0;
  const float value = std::strtof(t.c_str(), &end);
  if (end != t.c_str() + t.size()) return Quoted(text) + " is not a number";
  // Infinity, NaN and overflowing literals would poison every computation that uses them.
  if (errno == ERANGE || !std::isfinite(value)) return Quoted(text) + " is not a finite single-precision number";
  out = value;
  return {};
}

std::string FirebaseConfig::ParseString(std::string_view text, std::string& out) {
  if (text.empty()) return "the text is empty";
  // Blanks are not trimmed here, unlike in the other rules, since they may belong to the text.
  // Quotes are removed at both ends only; those in the middle stay.
  std::string_view t = text;
  while (!t.empty() && t.front() == '"') t.remove_prefix(1);
  while (!t.empty() && t.back() == '"') t.remove_suffix(1);
  // Nothing but quotes is as empty as no text at all.
  if (t.empty()) return Quoted(text) + " holds nothing but quotes";
  // Texts end up on screen and in JSON documents: bytes that are no text are refused.
  if (!engine::IsValidUtf8(t)) return "the text is not UTF-8";
  out = std::string(t);
  return {};
}

std::string FirebaseConfig::ParseIntList(std::string_view text, std::vector<int>& out) {
  engine::Json doc;
  if (std::string why = ParseDocument(text, doc); !why.empty()) return why;
  if (!doc.is_array()) return "expected a JSON array of integers, found " + engine::detail::JsonTypeName(doc);
  // Elements are gathered in a local list, so a bad one leaves `out` whole: [1, "2"] fails at "/1"
  // after 1 was already read.
  std::vector<int> values;
  values.reserve(doc.size());
  for (size_t i = 0; i < doc.size(); ++i) {
    const engine::Json& v = doc[i];
    if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
        v.get<int64_t>() > std::numeric_limits<int>::max()) {
      return "/" + std::to_string(i) + ": expected a 32-bit integer, found " + v.dump();
    }
    values.push_back(v.get<int>());
  }
  out = std::move(values);
  return {};
}

// Shared first step of the JSON-based rules: it refuses blank text, bad syntax and null, and hands
// over the document only when none of these applies.
std::string FirebaseConfig::ParseDocument(std::string_view text, engine::Json& out) {
  if (Trim(text).empty()) return "the text is blank";
  std::string why;
  engine::Json doc = engine::ParseOutsideJson(text, &why);
  // The parser's own reason is passed on only when it speaks of nesting; other syntax errors get
  // one fixed text.
  if (doc.is_discarded()) return why.find("nested") != std::string::npos ? "the text is " + why : "the text is not JSON";
  // A JSON null is a value that means nothing; it is refused like a missing one.
  if (doc.is_null()) return "the value is null";
  out = std::move(doc);
  return {};
}

// ---- markers -----------------------------------------------------------------------------

FirebaseConfig::FieldBuilder<bool> FirebaseConfig::RemoteBoolField(std::string key, bool& field) {
  return Declare<bool>(std::move(key), RemoteFieldKind::Bool, field, &ParseBool,
                       [](const bool& v) { return std::string(v ? "true" : "false"); });
}

FirebaseConfig::FieldBuilder<int> FirebaseConfig::RemoteIntField(std::string key, int& field) {
  return Declare<int>(std::move(key), RemoteFieldKind::Int, field, &ParseInt,
                      [](const int& v) { return std::to_string(v); });
}

FirebaseConfig::FieldBuilder<float> FirebaseConfig::RemoteFloatField(std::string key, float& field) {
  // Written as JSON, so a whole number keeps its decimal point: -3 becomes "-3.0", which
  // ParseFloat reads back as -3.
  return Declare<float>(std::move(key), RemoteFieldKind::Float, field, &ParseFloat,
                        [](const float& v) { return engine::Json(v).dump(); });
}

FirebaseConfig::FieldBuilder<std::string> FirebaseConfig::RemoteStringField(std::string key, std::string& field) {
  // The written text carries JSON quotes, as in "base", and ParseString strips them when the text
  // comes back as a fallback.
  return Declare<std::string>(std::move(key), RemoteFieldKind::String, field, &ParseString,
                              [](const std::string& v) { return engine::Json(v).dump(); });
}

FirebaseConfig::FieldBuilder<std::vector<int>> FirebaseConfig::RemoteIntListField(std::string key,
                                                                                  std::vector<int>& field) {
  return Declare<std::vector<int>>(std::move(key), RemoteFieldKind::IntList, field, &ParseIntList,
                                   [](const std::vector<int>& v) { return engine::Json(v).dump(); });
}

// ---- JSON read context -------------------------------------------------------------------

void FirebaseConfig::JsonReadContext::DeferReference(const std::string& text,
                                                     std::function<void(engine::Object*, engine::Component*)>,
                                                     const std::string&) {
  // The binding callback is dropped, and the recorded error makes ParseJSON refuse the whole
  // value.
  Error("a remote value cannot refer to scene objects (" + text + ")");
}

engine::Object* FirebaseConfig::JsonReadContext::LoadTemplate(const std::string& resourcePath) {
  Error("a remote value cannot refer to templates (" + resourcePath + ")");
  return nullptr;
}

// Only the first problem is kept, with the path where it arose, or "/" at the root. ParseJSON
// checks firstError even when the read itself succeeds, so a call here is enough to refuse a
// value.
void FirebaseConfig::JsonReadContext::Error(const std::string& message) {
  if (firstError.empty()) firstError = (jsonPath.empty() ? std::string("/") : jsonPath) + ": " + message;
}

}  // namespace game
