#pragma once

#include <string>

#include "game/app/profile/i_item.h"

namespace game {

/// The common item: an id and a value, with the value mirrored by an observable.
class Item : public IItem {
 public:
  Item() = default;
  Item(std::string id, double value);

  /// The largest value an item holds, as a balance or a count, either way from zero. Every
  /// whole number up to it is exact in a double and in 64 bits, and it is far beyond what
  /// play can earn; a stored value beyond it makes the document unreadable.
  static constexpr double kMaxValue = 1.0e15;
  /// `value` + `change`, held within ±kMaxValue.
  [[nodiscard]] static double SaturatingSum(double value, double change);

  [[nodiscard]] const std::string& Id() const override { return m_Id; }
  void SetId(std::string id) override { m_Id = std::move(id); }
  [[nodiscard]] double Value() const override { return m_Value; }
  /// The mirror is updated before the stored number, so that subscribers of ReactiveValue
  /// hear of every change.
  void SetValue(double value) override;
  [[nodiscard]] const engine::ReactiveProperty<double>& ReactiveValue() const override { return m_ReactiveValue; }

  void WriteMembers(StoredJson& object) const override;
  bool ReadMembers(const StoredJson& object, std::string& error) override;
  [[nodiscard]] std::string ToString() const override;

 private:
  std::string m_Id;
  double m_Value = 0;
  engine::ReactiveProperty<double> m_ReactiveValue;
};

}  // namespace game
