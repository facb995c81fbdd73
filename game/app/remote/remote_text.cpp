/*
 * Turns remote text into booleans, integers and JSON documents, with a readable reason on failure.
 * The header's templates build on ParseDocument, then read the document through Context, whose
 * recorded error makes ReadValue fail even if the serialiser reports success.
 */
#include "game/app/remote/remote_text.h"

#include <cctype>
#include <charconv>

#include "engine/core/json_text.h"
#include "engine/core/text.h"

namespace game {
using engine::text::EqualsIgnoringCase;
using engine::text::Quoted;
using engine::text::Trim;

RemoteText::Result RemoteText::ParseBool(std::string_view text, bool& out) {
  const std::string_view t = Trim(text);
  if (EqualsIgnoringCase(t, "true")) {
    out = true;
    return Result::Ok();
  }
  if (EqualsIgnoringCase(t, "false")) {
    out = false;
    return Result::Ok();
  }
  return Result::Fail("expected True or False, found " + Quoted(text));
}

RemoteText::Result RemoteText::ParseInt(std::string_view text, int& out) {
  // "+8" loses its plus and reads as 8, but "+-8" keeps it and is refused instead of passing as
  // -8.
  std::string_view t = Trim(text);
  // from_chars takes a minus sign but not a plus sign.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end test refuses partly numeric text: "8.5" stops at the point and "12abc" at the letter.
  if (t.empty() || ec == std::errc::invalid_argument || end != t.data() + t.size()) {
    return Result::Fail("expected a whole number, found " + Quoted(text));
  }
  // On overflow from_chars still moves past all the digits, so "2147483648" passes the test above
  // and gets this more exact reason.
  if (ec == std::errc::result_out_of_range) return Result::Fail("number out of the 32-bit range: " + Quoted(text));
  out = value;
  return Result::Ok();
}

RemoteText::Result RemoteText::ParseDocument(std::string_view text, engine::Json& out) {
  if (Trim(text).empty()) return Result::Fail("empty value");
  std::string why;
  out = engine::ParseOutsideJson(text, &why);
  if (out.is_discarded()) return Result::Fail("malformed JSON: " + why);
  return Result::Ok();
}

void RemoteText::Context::DeferReference(const std::string& text,
                                         std::function<void(engine::Object*, engine::Component*)> /*bind*/,
                                         const std::string& /*componentType*/) {
  Error("a remote value cannot refer to objects (" + text + ")");
}

engine::Object* RemoteText::Context::LoadTemplate(const std::string& resourcePath) {
  Error("a remote value cannot refer to templates (@" + resourcePath + ")");
  return nullptr;
}

void RemoteText::Context::Error(const std::string& message) {
  // Later errors are dropped, as they may only follow from the first. A problem at path "/0" is
  // recorded as "/0: " and the message.
  if (firstError.empty()) firstError = At(jsonPath) + message;
}

}  // namespace game
