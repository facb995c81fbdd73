#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class UIManager;

/// Opens the scene's standing panels (the coin counter in the game scene) when the scene
/// starts, through `uiManager`, or the UIManager bound in the container when the field is
/// left empty.
class ShowPanelsOnStart : public engine::Component {
  DEFUSE_COMPONENT(ShowPanelsOnStart)

 public:
  std::vector<std::string> m_panels;
  engine::Ref<UIManager> uiManager;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_panels", &ShowPanelsOnStart::m_panels)("uiManager", &ShowPanelsOnStart::uiManager);
  }

  void Inject(engine::Container& container) override { m_container = &container; }
  void Start() override;

 private:
  engine::Container* m_container = nullptr;
};

}  // namespace game
