/*
 * A currency item whose id is fixed to "Crystals", so that callers supply just the balance, which
 * is 0 when none is given.
 */
#pragma once

#include "game/app/profile/abstract_currency.h"

namespace game {

/// "Crystals": the hard currency.
class CrystalsCurrency : public AbstractCurrency {
 public:
  static constexpr const char* kTypeTag = "Model.Item.Currency.CrystalsCurrency, ombrix-meta";
  static constexpr const char* kId = "Crystals";

  CrystalsCurrency() : AbstractCurrency(kId, 0) {}
  explicit CrystalsCurrency(double value) : AbstractCurrency(kId, value) {}

  [[nodiscard]] const char* TypeTag() const override { return kTypeTag; }
};

}  // namespace game
