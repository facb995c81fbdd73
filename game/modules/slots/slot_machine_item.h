#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/modules/slots/slot_machine_config.h"

namespace game {

/// One face on a slot machine's reel: a number drawn as text, as a picture, or both.
class SlotMachineItem : public engine::Component {
  DEFUSE_COMPONENT(SlotMachineItem)

 public:
  /// Shows the number (optional).
  engine::Ref<engine::TextMesh> m_text;
  /// Shows the face's picture as its texture (optional).
  engine::Ref<engine::MeshRenderer> m_icon;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_text", &SlotMachineItem::m_text)("m_icon", &SlotMachineItem::m_icon);
  }

  [[nodiscard]] int Id() const { return m_id; }
  /// Dresses the face as catalogue entry `item`; with none (a face the catalogue lacks) it
  /// stays blank. The blank face (-1) prints nothing.
  void Initialize(const SlotItem* item);

 private:
  int m_id = -1;
};

}  // namespace game
