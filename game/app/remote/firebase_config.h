#pragma once
// Base of every configuration object whose fields can be replaced by remote configuration.
// A derived object declares its remote fields once, in its constructor, with the marker
// that fits the field's type:
//
//   struct AdsTuning : FirebaseConfig {
//     int interval = 30;
//     AdsTuning() {
//       RemoteIntField("ads_inter_interval", interval).Validate([](const int& v) {
//         return v > 0 ? "" : "the interval must be positive";
//       });
//     }
//   };
//
// Every marker parses into a temporary, runs the field's validation hook (if any) on the
// parsed value and sets the field only when both pass, so a text that parses but means
// nothing usable (an empty list, a countdown of zero) is refused like one that does not
// parse. The declared fields refer to the object itself, which is why a configuration
// object can be neither copied nor moved.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/serialize.h"
#include "game/app/remote/remote_field.h"

namespace game {

class FirebaseManager;

class FirebaseConfig {
 public:
  FirebaseConfig() = default;
  virtual ~FirebaseConfig() = default;
  FirebaseConfig(const FirebaseConfig&) = delete;
  FirebaseConfig& operator=(const FirebaseConfig&) = delete;

  /// What a marker returns: lets the declaration add a validation hook to its field.
  template <typename V>
  class FieldBuilder {
   public:
    explicit FieldBuilder(std::shared_ptr<std::function<std::string(const V&)>> check) : m_check(std::move(check)) {}
    /// `check` returns "" when the parsed value is usable, else why it is not.
    FieldBuilder& Validate(std::function<std::string(const V&)> check) {
      *m_check = std::move(check);
      return *this;
    }

   private:
    std::shared_ptr<std::function<std::string(const V&)>> m_check;
  };

  /// Maps this object's remote fields through the running remote configuration service.
  void UpdateConfig(FirebaseManager& manager);

  /// Parses `value` with the marker of the field carrying `remoteKey` and sets the field on
  /// success. False (field unchanged) for an unknown key or a refused text.
  bool SetJSON(std::string_view remoteKey, std::string_view value);
  /// Like SetJSON, with the reason of a refusal ("" on success).
  std::string TrySet(std::string_view remoteKey, std::string_view value);

  /// One line per remote field: the key, " - ", the value's text, " \n" (debug views).
  [[nodiscard]] std::string GetConfigJSON() const;

  [[nodiscard]] const std::vector<RemoteField>& RemoteFields() const { return m_fields; }
  [[nodiscard]] const RemoteField* FindField(std::string_view remoteKey) const;

  // ---- parse rules, usable on their own ------------------------------------------------
  // Each returns "" on success (and writes `out`), else the reason (and leaves `out`).
  static std::string ParseBool(std::string_view text, bool& out);
  static std::string ParseInt(std::string_view text, int& out);
  static std::string ParseFloat(std::string_view text, float& out);
  static std::string ParseString(std::string_view text, std::string& out);
  static std::string ParseIntList(std::string_view text, std::vector<int>& out);
  /// JSON text read with the field serialiser of T; blank text and syntax errors fail.
  template <typename T>
  static std::string ParseJSON(std::string_view text, T& out);
  /// The exact name of a member of E's name table (DEFUSE_ENUM_NAMES).
  template <typename E>
  static std::string ParseEnum(std::string_view text, E& out);

 protected:
  // ---- markers -------------------------------------------------------------------------
  FieldBuilder<bool> RemoteBoolField(std::string key, bool& field);
  FieldBuilder<int> RemoteIntField(std::string key, int& field);
  FieldBuilder<float> RemoteFloatField(std::string key, float& field);
  FieldBuilder<std::string> RemoteStringField(std::string key, std::string& field);
  FieldBuilder<std::vector<int>> RemoteIntListField(std::string key, std::vector<int>& field);
  template <typename T>
  FieldBuilder<T> RemoteJSONField(std::string key, T& field) {
    return Declare<T>(std::move(key), RemoteFieldKind::JSON, field, &ParseJSON<T>,
                      [](const T& v) { return engine::Serializer<T>::Write(v).dump(); });
  }
  template <typename E>
  FieldBuilder<E> RemoteEnumField(std::string key, E& field) {
    static_assert(engine::EnumNames<E>::kDefined, "an enum field needs DEFUSE_ENUM_NAMES");
    // The bare member name is kept, not its JSON string, so that the recorded text
    // passes the exact-name rule when it is used as the fallback.
    return Declare<E>(std::move(key), RemoteFieldKind::Enum, field, &ParseEnum<E>, [](const E& v) {
      for (const auto& [name, member] : engine::EnumNames<E>::Table()) {
        if (member == v) return std::string(name);
      }
      return std::string();
    });
  }

  /// A field whose apply and text operations are supplied whole (adapters over objects
  /// that parse their own fields).
  void DeclareField(RemoteField field) { m_fields.push_back(std::move(field)); }

 private:
  /// Collects the first problem reported while a JSON value is read.
  class JsonReadContext : public engine::ReadContext {
   public:
    void DeferReference(const std::string& text, std::function<void(engine::Object*, engine::Component*)> bind,
                        const std::string& componentType) override;
    engine::Object* LoadTemplate(const std::string& resourcePath) override;
    void Error(const std::string& message) override;
    std::string firstError;
  };
  static std::string ParseDocument(std::string_view text, engine::Json& out);

  template <typename V>
  FieldBuilder<V> Declare(std::string key, RemoteFieldKind kind, V& field, std::string (*parse)(std::string_view, V&),
                          std::function<std::string(const V&)> write) {
    auto check = std::make_shared<std::function<std::string(const V&)>>();
    RemoteField f;
    f.key = std::move(key);
    f.kind = kind;
    f.apply = [&field, parse, check](std::string_view text) {
      V parsed = field;
      if (std::string why = parse(text, parsed); !why.empty()) return why;
      if (*check) {
        if (std::string why = (*check)(parsed); !why.empty()) return why;
      }
      field = std::move(parsed);
      return std::string();
    };
    f.valueText = [&field, write = std::move(write)] { return write(field); };
    m_fields.push_back(std::move(f));
    return FieldBuilder<V>(check);
  }

  std::vector<RemoteField> m_fields;
};

template <typename T>
std::string FirebaseConfig::ParseJSON(std::string_view text, T& out) {
  engine::Json doc;
  if (std::string why = ParseDocument(text, doc); !why.empty()) return why;
  T value = out;
  JsonReadContext ctx;
  if (!engine::Serializer<T>::Read(doc, value, ctx) || !ctx.firstError.empty()) {
    return ctx.firstError.empty() ? std::string("the value does not have the field's shape") : ctx.firstError;
  }
  out = std::move(value);
  return {};
}

template <typename E>
std::string FirebaseConfig::ParseEnum(std::string_view text, E& out) {
  for (const auto& [name, member] : engine::EnumNames<E>::Table()) {
    if (text == name) {
      out = member;
      return {};
    }
  }
  return "\"" + std::string(text) + "\" names no member";
}

}  // namespace game
