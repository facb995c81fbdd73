#pragma once
// Serialised fields. Every component class (and every plain data struct used inside one)
// lists its serialised fields once, in a static DescribeFields; the same table fills the
// fields from content, copies them when an object tree is instantiated (remapping
// references inside the copy) and reports them to tools.
//
//   struct Wire : engine::Component {
//     DEFUSE_COMPONENT(Wire)
//     float length = 1;
//     engine::Ref<engine::Object> lamp;
//     template <typename T> static void DescribeFields(T& t) { t("length", &Wire::length)("lamp", &Wire::lamp); }
//   };
//   DEFUSE_COMPONENT_TYPE(Wire)   // in wire.cpp
//
// Value forms in content: numbers, bools, strings, [x, y, z] vectors, quaternions as
// [x, y, z, w] or Euler degrees [x, y, z], colours as "#rrggbb(aa)" or [r, g, b, a],
// enums by name (with DEFUSE_ENUM_NAMES) or number, lists, nested structs as objects,
// object references as "#path/in/file", component references as "#path:Type" (or a bare
// "#path" to take the first component of the type there), templates as "@resource/path".

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Component;
using Json = nlohmann::json;

/// What a reader needs from the loader: deferred reference binding and error reports.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// Binds an in-file reference ("#a/b" or "#a/b:Type") once the whole file is built.
  virtual void DeferReference(const std::string& text, std::function<void(Object*, Component*)> bind,
                              const std::string& componentType) = 0;
  /// Returns the loaded template for "@path" (nullptr after reporting an error).
  virtual Object* LoadTemplate(const std::string& resourcePath) = 0;
  /// Reports an error at the current JSON path.
  virtual void Error(const std::string& message) = 0;

  /// The JSON path being read, kept up to date by the readers ("/objects/0/components/1/speed").
  std::string jsonPath;

  struct PathScope {
    PathScope(ReadContext& c, const std::string& part) : ctx(c), saved(c.jsonPath) { c.jsonPath += "/" + part; }
    ~PathScope() { ctx.jsonPath = saved; }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;
    ReadContext& ctx;
    std::string saved;
  };
};

/// Maps originals to copies while an object tree is instantiated.
class CopyContext {
 public:
  virtual ~CopyContext() = default;
  /// The copy of `original` when it is inside the copied tree, else `original` itself.
  [[nodiscard]] virtual Object* Map(Object* original) const = 0;
  [[nodiscard]] virtual Component* Map(Component* original) const = 0;
};

/// Optional name table for enums read from content by name.
template <typename E>
struct EnumNames {
  static constexpr bool kDefined = false;
};

#define DEFUSE_ENUM_NAMES(E, ...)                                                \
  template <>                                                                    \
  struct engine::EnumNames<E> {                                                  \
    static constexpr bool kDefined = true;                                       \
    static const std::vector<std::pair<const char*, E>>& Table() {               \
      static const std::vector<std::pair<const char*, E>> table = {__VA_ARGS__}; \
      return table;                                                              \
    }                                                                            \
  }

template <typename T, typename Enable = void>
struct Serializer;

// ---------------------------------------------------------------------------------------
// Field tables

/// A field of a class C, type-erased.
template <typename C>
struct FieldInfo {
  std::string name;
  std::function<bool(C&, const Json&, ReadContext&)> read;
  std::function<Json(const C&)> write;
  std::function<void(const C&, C&)> copy;
  std::function<void(C&, const CopyContext&)> remap;
};

template <typename C>
class FieldTable {
 public:
  template <typename M, typename Owner>
  FieldTable& operator()(const char* name, M Owner::*member) {
    M C::*m = member;
    FieldInfo<C> f;
    f.name = name;
    f.read = [m](C& obj, const Json& j, ReadContext& ctx) { return Serializer<M>::Read(j, obj.*m, ctx); };
    f.write = [m](const C& obj) { return Serializer<M>::Write(obj.*m); };
    f.copy = [m](const C& src, C& dst) { dst.*m = src.*m; };
    f.remap = [m](C& obj, const CopyContext& ctx) { Serializer<M>::Remap(obj.*m, ctx); };
    m_fields.push_back(std::move(f));
    return *this;
  }
  [[nodiscard]] const std::vector<FieldInfo<C>>& fields() const { return m_fields; }
  [[nodiscard]] const FieldInfo<C>* Find(const std::string& name) const {
    for (const auto& f : m_fields) {
      if (f.name == name) return &f;
    }
    return nullptr;
  }

 private:
  std::vector<FieldInfo<C>> m_fields;
};

/// A plain struct (or component) with a static DescribeFields(table).
template <typename T>
concept Reflected = std::is_class_v<T> && requires(FieldTable<T>& t) {
  T::DescribeFields(t);
};

template <typename C>
const FieldTable<C>& FieldsOf() {
  static const FieldTable<C> table = [] {
    FieldTable<C> t;
    if constexpr (requires { C::DescribeFields(t); }) C::DescribeFields(t);
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------------------
// Serializers for value types

namespace detail {
std::string JsonTypeName(const Json& j);
bool ReadVecN(const Json& j, float* out, int n, ReadContext& ctx);
}  // namespace detail

template <typename T>
struct Serializer<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
  static bool Read(const Json& j, T& out, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) {
        ctx.Error("expected a boolean, found " + detail::JsonTypeName(j));
        return false;
      }
      out = j.get<bool>();
    } else {
      if (!j.is_number()) {
        ctx.Error("expected a number, found " + detail::JsonTypeName(j));
        return false;
      }
      if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer() && !j.is_number_unsigned()) {
          ctx.Error("expected a whole number, found " + j.dump());
          return false;
        }
      }
      out = j.get<T>();
    }
    return true;
  }
  static Json Write(const T& v) { return v; }
  static void Remap(T&, const CopyContext&) {}
};

template <>
struct Serializer<std::string> {
  static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
    if (!j.is_string()) {
      ctx.Error("expected a string, found " + detail::JsonTypeName(j));
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
  static void Remap(std::string&, const CopyContext&) {}
};

template <typename E>
struct Serializer<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Json& j, E& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
      out = static_cast<E>(j.get<long long>());
      return true;
    }
    if constexpr (EnumNames<E>::kDefined) {
      if (j.is_string()) {
        const auto text = j.get<std::string>();
        for (const auto& [name, value] : EnumNames<E>::Table()) {
          if (text == name) {
            out = value;
            return true;
          }
        }
        ctx.Error("unknown enum value \"" + text + "\"");
        return false;
      }
    }
    ctx.Error("expected an enum value, found " + detail::JsonTypeName(j));
    return false;
  }
  static Json Write(const E& v) {
    if constexpr (EnumNames<E>::kDefined) {
      for (const auto& [name, value] : EnumNames<E>::Table()) {
        if (value == v) return name;
      }
    }
    return static_cast<long long>(v);
  }
  static void Remap(E&, const CopyContext&) {}
};

template <int N>
struct Serializer<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(const Json& j, V& out, ReadContext& ctx) { return detail::ReadVecN(j, &out[0], N, ctx); }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
  static void Remap(V&, const CopyContext&) {}
};

template <>
struct Serializer<Quat> {
  static bool Read(const Json& j, Quat& out, ReadContext& ctx);
  static Json Write(const Quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
  static void Remap(Quat&, const CopyContext&) {}
};

template <>
struct Serializer<Color> {
  static bool Read(const Json& j, Color& out, ReadContext& ctx);
  static Json Write(const Color& c) { return c.ToHex(); }
  static void Remap(Color&, const CopyContext&) {}
};

template <>
struct Serializer<Rect> {
  static bool Read(const Json& j, Rect& out, ReadContext& ctx);
  static Json Write(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
  static void Remap(Rect&, const CopyContext&) {}
};

template <typename T>
struct Serializer<std::vector<T>> {
  static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error("expected a list, found " + detail::JsonTypeName(j));
      return false;
    }
    std::vector<T> result(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::PathScope scope(ctx, std::to_string(i));
      ok = Serializer<T>::Read(j[i], result[i], ctx) && ok;
    }
    // References bind later into the elements, so the vector must not move afterwards.
    out = std::move(result);
    return ok;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Serializer<T>::Write(e));
    return a;
  }
  static void Remap(std::vector<T>& v, const CopyContext& ctx) {
    for (auto& e : v) Serializer<T>::Remap(e, ctx);
  }
};

template <typename T>
struct Serializer<std::optional<T>> {
  static bool Read(const Json& j, std::optional<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    // Read in place: a reference inside binds to the stored value later.
    out.emplace();
    if (!Serializer<T>::Read(j, *out, ctx)) {
      out.reset();
      return false;
    }
    return true;
  }
  static Json Write(const std::optional<T>& v) { return v ? Serializer<T>::Write(*v) : Json(nullptr); }
  static void Remap(std::optional<T>& v, const CopyContext& ctx) {
    if (v) Serializer<T>::Remap(*v, ctx);
  }
};

template <typename T>
struct Serializer<std::map<std::string, T>> {
  static bool Read(const Json& j, std::map<std::string, T>& out, ReadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error("expected an object, found " + detail::JsonTypeName(j));
      return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      ReadContext::PathScope scope(ctx, it.key());
      ok = Serializer<T>::Read(it.value(), out[it.key()], ctx) && ok;
    }
    return ok;
  }
  static Json Write(const std::map<std::string, T>& v) {
    Json o = Json::object();
    for (const auto& [k, e] : v) o[k] = Serializer<T>::Write(e);
    return o;
  }
  static void Remap(std::map<std::string, T>& v, const CopyContext& ctx) {
    for (auto& [k, e] : v) Serializer<T>::Remap(e, ctx);
  }
};

/// Raw JSON fields are kept as they are (for data the component interprets itself).
template <>
struct Serializer<Json> {
  static bool Read(const Json& j, Json& out, ReadContext&) {
    out = j;
    return true;
  }
  static Json Write(const Json& v) { return v; }
  static void Remap(Json&, const CopyContext&) {}
};

/// Reads every field of a reflected struct or component from a JSON object.
/// Unknown keys are errors; missing keys keep their defaults.
template <typename C>
bool ReadFields(const Json& j, C& obj, ReadContext& ctx, const char* const* ignoredKeys = nullptr) {
  if (!j.is_object()) {
    ctx.Error("expected an object, found " + detail::JsonTypeName(j));
    return false;
  }
  const auto& table = FieldsOf<C>();
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ignored = false;
    for (const char* const* k = ignoredKeys; k && *k; ++k) ignored = ignored || it.key() == *k;
    if (ignored) continue;
    ReadContext::PathScope scope(ctx, it.key());
    const FieldInfo<C>* f = table.Find(it.key());
    if (!f) {
      ctx.Error("unknown field \"" + it.key() + "\"");
      ok = false;
      continue;
    }
    ok = f->read(obj, it.value(), ctx) && ok;
  }
  return ok;
}

template <typename C>
Json WriteFields(const C& obj) {
  Json o = Json::object();
  for (const auto& f : FieldsOf<C>().fields()) o[f.name] = f.write(obj);
  return o;
}

template <Reflected T>
struct Serializer<T> {
  static bool Read(const Json& j, T& out, ReadContext& ctx) { return ReadFields(j, out, ctx); }
  static Json Write(const T& v) { return WriteFields(v); }
  static void Remap(T& v, const CopyContext& ctx) {
    for (const auto& f : FieldsOf<T>().fields()) f.remap(v, ctx);
  }
};

// References are declared in object.h / component.h (Serializer<Ref<T>>).

}  // namespace engine
