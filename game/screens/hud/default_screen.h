#pragma once

#include <vector>

#include "engine/core/object.h"

namespace game {

/// The common part of the menu and the in-game screen: a set of UI nodes shown and hidden
/// together.
class DefaultScreen : public engine::Component {
  DEFUSE_COMPONENT(DefaultScreen)
 public:
  engine::Ref<engine::Object> camera;
  /// Kept for content that names it; nothing reads it.
  engine::Ref<engine::Object> mainScreen;
  std::vector<engine::Ref<engine::Object>> m_ScreenElementsTransforms;

  template <typename T>
  static void DescribeFields(T& t) {
    t("camera", &DefaultScreen::camera)("mainScreen", &DefaultScreen::mainScreen)(
        "m_ScreenElementsTransforms", &DefaultScreen::m_ScreenElementsTransforms);
  }

  void EnableScreen();
  void DisableScreen();
  /// Whether the screen's nodes are shown (all of them, and at least one exists).
  [[nodiscard]] bool IsScreenEnabled() const;

 private:
  void SetElementsActive(bool active);
};

}  // namespace game
