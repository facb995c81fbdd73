#include "game/app/profile/item.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

Item::Item(std::string id, double value) : m_Id(std::move(id)), m_Value(value), m_ReactiveValue(value) {}

double Item::SaturatingSum(double value, double change) {
  return std::clamp(value + change, -kMaxValue, kMaxValue);
}

void Item::SetValue(double value) {
  m_ReactiveValue.SetValue(value);
  m_Value = value;
}

void Item::WriteMembers(StoredJson& object) const {
  object["Id"] = m_Id;
  object["Value"] = m_Value;
  object["ReactiveValue"] = ObservableJson(m_ReactiveValue.Value());
}

bool Item::ReadMembers(const StoredJson& object, std::string& error) {
  std::string id = m_Id;
  double value = m_Value;
  // The mirror is stored too, but Value is the balance: the mirror is only checked for
  // shape and then set from Value.
  double mirror = value;
  if (!ReadMember(object, "Id", id, error) || !ReadMember(object, "Value", value, error) ||
      !ReadObservableMember(object, "ReactiveValue", mirror, error)) {
    return false;
  }
  // Negative balances are allowed (spending may overdraw); beyond the bound the number is
  // no balance play could have made.
  if (std::abs(value) > kMaxValue) {
    error = fmt::format("\"Value\" must lie within ±{0}, found {1}", kMaxValue, value);
    return false;
  }
  m_Id = std::move(id);
  SetValue(value);
  return true;
}

std::string Item::ToString() const {
  // The class name is the last part of the tag's qualified name ("…Workshop.CharacterItem, module").
  const std::string tag = TypeTag();
  const std::string qualified = tag.substr(0, tag.find(','));
  const std::string name = qualified.substr(qualified.rfind('.') + 1);
  return fmt::format("[{0} Id={1} Value={2}]", name, m_Id, m_Value);
}

}  // namespace game
