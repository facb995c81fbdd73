/*
 * Stores the cap beside the balance that the base class writes and reads.
 */
#include "game/app/profile/keys_currency.h"

namespace game {

void KeysCurrency::WriteMembers(StoredJson& object) const {
  AbstractCurrency::WriteMembers(object);
  object["MaxValue"] = MaxValue;
}

bool KeysCurrency::ReadMembers(const StoredJson& object, std::string& error) {
  // Read into a local first, so that a failure in either read leaves MaxValue unchanged.
  int maxValue = MaxValue;
  if (!ReadMember(object, "MaxValue", maxValue, error)) return false;
  if (!AbstractCurrency::ReadMembers(object, error)) return false;
  MaxValue = maxValue;
  return true;
}

}  // namespace game
