#pragma once

#include "game/app/profile/abstract_currency.h"

namespace game {

/// "Coins": the soft currency, earned in levels and spent in the workshop.
class CoinsCurrency : public AbstractCurrency {
 public:
  static constexpr const char* kTypeTag = "Model.Item.Currency.CoinsCurrency, ombrix-meta";
  static constexpr const char* kId = "Coins";

  CoinsCurrency() : AbstractCurrency(kId, 0) {}
  explicit CoinsCurrency(double value) : AbstractCurrency(kId, value) {}

  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }
  [[nodiscard]] std::string ToString() const override;
};

}  // namespace game
