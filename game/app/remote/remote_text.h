#pragma once
// Parsers for the text forms in which remote configuration delivers values: plain
// booleans and integers, and JSON documents shaped like a configuration field. Every
// parser writes its output only on success, so a caller that parses straight into a
// field keeps the old value when the text is rejected; the result says why it was.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/serialize.h"

namespace game {

class RemoteText {
 public:
  /// Success, or failure with a reason a person can act on.
  struct Result {
    bool ok = true;
    std::string error;

    static Result Ok() { return {}; }
    static Result Fail(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
  };

  /// "True"/"False" in any letter case, surrounding white space ignored.
  static Result ParseBool(std::string_view text, bool& out);
  /// A 32-bit signed integer in decimal, an optional sign, surrounding white space ignored.
  static Result ParseInt(std::string_view text, int& out);
  /// Parses JSON text; blank text and syntax errors fail.
  static Result ParseDocument(std::string_view text, engine::Json& out);

  /// A JSON array of objects, each holding every field of T by its field name. A member
  /// missing from an entry fails rather than silently taking a default, and so does an
  /// unknown member: a misspelt key in a remote value is a mistake worth reporting.
  template <engine::Reflected T>
  static Result ParseList(std::string_view text, std::vector<T>& out) {
    engine::Json doc;
    if (Result r = ParseDocument(text, doc); !r) return r;
    if (!doc.is_array()) return Result::Fail("expected a JSON array, found " + engine::detail::JsonTypeName(doc));
    std::vector<T> items(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
      if (Result r = ReadComplete(doc[i], items[i], "/" + std::to_string(i)); !r) return r;
    }
    out = std::move(items);
    return Result::Ok();
  }

  /// A JSON object holding every field of T, with the same rules as a list entry.
  template <engine::Reflected T>
  static Result ParseObject(std::string_view text, T& out) {
    engine::Json doc;
    if (Result r = ParseDocument(text, doc); !r) return r;
    T value = out;
    if (Result r = ReadComplete(doc, value, ""); !r) return r;
    out = std::move(value);
    return Result::Ok();
  }

  /// A JSON array of numbers read with the field serialiser of T (whole numbers for
  /// integer types); `null` and any other shape fail.
  template <typename T>
  static Result ParseValues(std::string_view text, std::vector<T>& out) {
    engine::Json doc;
    if (Result r = ParseDocument(text, doc); !r) return r;
    std::vector<T> values;
    if (Result r = ReadValue(doc, values, ""); !r) return r;
    out = std::move(values);
    return Result::Ok();
  }

 private:
  /// Collects the first problem reported while reading, with its JSON path. Remote values
  /// are plain data: references to objects or templates are refused.
  class Context : public engine::ReadContext {
   public:
    void DeferReference(const std::string& text, std::function<void(engine::Object*, engine::Component*)> bind,
                        const std::string& componentType) override;
    engine::Object* LoadTemplate(const std::string& resourcePath) override;
    void Error(const std::string& message) override;
    std::string firstError;
  };

  template <typename T>
  static Result ReadValue(const engine::Json& j, T& out, const std::string& path) {
    Context ctx;
    ctx.jsonPath = path;
    if (!engine::Serializer<T>::Read(j, out, ctx) || !ctx.firstError.empty()) {
      return Result::Fail(ctx.firstError.empty() ? "value rejected" : ctx.firstError);
    }
    return Result::Ok();
  }

  template <engine::Reflected T>
  static Result ReadComplete(const engine::Json& j, T& out, const std::string& path) {
    if (!j.is_object()) {
      return Result::Fail(At(path) + "expected an object, found " + engine::detail::JsonTypeName(j));
    }
    for (const auto& field : engine::FieldsOf<T>().fields()) {
      if (!j.contains(field.name)) return Result::Fail(At(path) + "missing member \"" + field.name + "\"");
    }
    return ReadValue(j, out, path);
  }

  static std::string At(const std::string& path) { return (path.empty() ? std::string("/") : path) + ": "; }
};

}  // namespace game
