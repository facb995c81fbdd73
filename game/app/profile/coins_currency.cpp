/*
 * Formats a coin balance as text with its id and value.
 */
#include "game/app/profile/coins_currency.h"

#include <fmt/format.h>

namespace game {

std::string CoinsCurrency::ToString() const {
  return fmt::format("[CoinsCurrency Id={0} Value={1}]", Id(), Value());
}

}  // namespace game
