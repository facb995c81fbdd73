#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/serialize.h"
#include "game/modules/parking/parking_jam_item_type.h"

namespace game {

class ParkingJamItem;

/// One block of a board as a bomb authors it: the cells it covers (V × 100 + H, in
/// authoring order), its type and how it lies. `m_item` is the block built for it when
/// the board is laid out.
struct ParkingJamItemSettings {
  int m_id = 0;
  ParkingJamItemType m_type = ParkingJamItemType::Red;
  Align m_align = Align::Vertical;
  std::vector<int> m_items;
  engine::Ref<ParkingJamItem> m_item;

  [[nodiscard]] ParkingJamItem* Item() const { return m_item.get(); }
  [[nodiscard]] ParkingJamItemType Type() const { return m_type; }
  [[nodiscard]] Align ItemAlign() const { return m_align; }
  [[nodiscard]] const std::vector<int>& Items() const { return m_items; }

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_id", &ParkingJamItemSettings::m_id)("m_type", &ParkingJamItemSettings::m_type)(
        "m_align", &ParkingJamItemSettings::m_align)("m_items", &ParkingJamItemSettings::m_items);
  }
};

}  // namespace game
