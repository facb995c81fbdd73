#pragma once
// Names of the data-asset types (configuration objects), so that a content file can say
// which type it holds ("$asset": "LevelConfig") and the validator can check it without
// knowing the game. Register a type once, in its .cpp:
//
//   DEFUSE_ASSET_TYPE(LevelConfig)
//
// Libraries holding registrations are linked whole (defuse_link_whole), like components.

#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/serialize.h"

namespace engine {

class AssetRegistry {
 public:
  /// Keys of an asset file that are not fields of its type.
  static constexpr const char* kIgnoredKeys[] = {"$asset", nullptr};

  struct Entry {
    std::string name;
    std::type_index type;
    /// Reads a file's fields into a default instance, reporting problems through the context.
    std::function<bool(const Json&, ReadContext&)> validate;
  };

  static AssetRegistry& Instance();
  void Add(Entry entry);
  [[nodiscard]] const Entry* Find(const std::string& name) const;
  [[nodiscard]] const Entry* Find(std::type_index type) const;
  [[nodiscard]] std::vector<std::string> Names() const;

  /// The registered name of T, or "" when T was never registered.
  template <typename T>
  [[nodiscard]] std::string NameOf() const {
    const Entry* e = Find(std::type_index(typeid(T)));
    return e ? e->name : std::string();
  }

  template <Reflected T>
  static Entry MakeEntry(const char* name) {
    return Entry{name, std::type_index(typeid(T)), [](const Json& j, ReadContext& ctx) {
                   T value{};
                   return ReadFields(j, value, ctx, kIgnoredKeys);
                 }};
  }

 private:
  std::vector<Entry> m_entries;
};

namespace detail {
struct AssetRegistrar {
  explicit AssetRegistrar(AssetRegistry::Entry entry) { AssetRegistry::Instance().Add(std::move(entry)); }
};
}  // namespace detail

#define DEFUSE_ASSET_CONCAT_INNER(a, b) a##b
#define DEFUSE_ASSET_CONCAT(a, b) DEFUSE_ASSET_CONCAT_INNER(a, b)
#define DEFUSE_ASSET_TYPE(T) DEFUSE_ASSET_TYPE_NAMED(T, #T)
#define DEFUSE_ASSET_TYPE_NAMED(T, NAME)                                                                             \
  namespace {                                                                                                        \
  const ::engine::detail::AssetRegistrar DEFUSE_ASSET_CONCAT(g_asset_registrar_,                                     \
                                                             __COUNTER__){::engine::AssetRegistry::MakeEntry<T>(NAME)}; \
  }

}  // namespace engine
