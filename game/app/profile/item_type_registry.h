#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

class IItem;

/// The item classes a stored document may name in "$type", by their tag. Reading a profile
/// creates items only through this table, so a document can never make the game build an
/// object of a class that is not an item, nor of an item class nobody registered: an
/// unknown tag fails the whole load. The five classes of the base game are registered from
/// the start; a feature that adds an item class registers it before the profile is loaded.
class ItemTypeRegistry {
 public:
  using Create = std::function<std::shared_ptr<IItem>()>;

  static ItemTypeRegistry& Instance();

  /// Adds a class under its tag. A tag already registered is refused (false), so that a
  /// stored class can never change meaning.
  bool Register(const std::string& typeTag, Create create);
  template <typename T>
  bool Register() {
    return Register(T::kTypeTag, [] { return std::make_shared<T>(); });
  }

  /// A new default item of the class tagged `typeTag`, or null when no such class is
  /// registered.
  [[nodiscard]] std::shared_ptr<IItem> CreateItem(const std::string& typeTag) const;
  [[nodiscard]] bool Contains(const std::string& typeTag) const;
  [[nodiscard]] std::vector<std::string> Tags() const;

 private:
  ItemTypeRegistry();

  std::map<std::string, Create> m_types;
};

}  // namespace game
