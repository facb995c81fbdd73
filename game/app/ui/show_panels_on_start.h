#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/di/container.h"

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

  /// The scene's UIManager binds itself when it is injected, which may be after this one.
  void Inject(engine::Container& container) override;
  void Start() override;

 private:
  engine::ServiceRef<UIManager> m_boundManager;
};

}  // namespace game
