#pragma once

#include "game/app/profile/abstract_currency.h"

namespace game {

/// "Keys": chest keys picked up on bombs, capped at MaxValue (set from the chest
/// configuration).
class KeysCurrency : public AbstractCurrency {
 public:
  static constexpr const char* kTypeTag = "Model.Item.Currency.KeysCurrency, ombrix-lootbox";
  static constexpr const char* kId = "Keys";

  KeysCurrency() : AbstractCurrency(kId, 0) {}
  explicit KeysCurrency(double value, int maxValue = 0) : AbstractCurrency(kId, value), MaxValue(maxValue) {}

  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }
  void WriteMembers(StoredJson& object) const override;
  bool ReadMembers(const StoredJson& object, std::string& error) override;

  int MaxValue = 0;
};

}  // namespace game
