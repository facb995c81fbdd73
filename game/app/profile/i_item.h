#pragma once

#include <string>

#include "engine/reactive/reactive_property.h"
#include "game/app/profile/stored_json.h"

namespace game {

/// Something the player owns: a currency balance, a workshop character, a chest. Items
/// live in the profile's lists, which hold them by this interface; the stored document
/// tags each one with its class ("$type") so that it reads back into the same class.
class IItem {
 public:
  IItem() = default;
  IItem(const IItem&) = delete;
  IItem& operator=(const IItem&) = delete;
  virtual ~IItem() = default;

  [[nodiscard]] virtual const std::string& Id() const = 0;
  virtual void SetId(std::string id) = 0;
  /// The amount or count.
  [[nodiscard]] virtual double Value() const = 0;
  virtual void SetValue(double value) = 0;
  /// Mirrors Value for displays that follow it.
  [[nodiscard]] virtual const engine::ReactiveProperty<double>& ReactiveValue() const = 0;

  /// The class's "$type" tag in the stored document.
  [[nodiscard]] virtual const char* TypeTag() const = 0;
  /// Writes the members (everything but "$type") into `object`.
  virtual void WriteMembers(StoredJson& object) const = 0;
  /// Reads the members from a stored object; false with a reason on a member of the wrong
  /// shape.
  virtual bool ReadMembers(const StoredJson& object, std::string& error) = 0;
  [[nodiscard]] virtual std::string ToString() const = 0;
};

}  // namespace game
