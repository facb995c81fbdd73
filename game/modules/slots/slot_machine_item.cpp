/*
 * Turns a catalogue entry into the face's text and texture, clearing both when there is no entry
 * to show.
 */
#include "game/modules/slots/slot_machine_item.h"

#include <string>

namespace game {

DEFUSE_COMPONENT_TYPE(SlotMachineItem)

void SlotMachineItem::Initialize(const SlotItem* item) {
  m_id = item ? item->Id : -1;
  if (engine::TextMesh* text = m_text.get()) text->text = item && item->Id >= 0 ? std::to_string(item->Id) : "";
  if (engine::MeshRenderer* icon = m_icon.get()) icon->material.texture = item ? item->Icon : "";
}

}  // namespace game
