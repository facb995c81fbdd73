#pragma once

#include "game/app/ui/abstract_view.h"

namespace game {

/// A modal screen: placed under UIManager's windows layer, behind the dimming fade. It adds
/// nothing to AbstractView but its kind, and serves as is for windows without behaviour.
class WindowView : public AbstractView {
  DEFUSE_COMPONENT(WindowView)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    AbstractView::DescribeFields(t);
  }
  [[nodiscard]] bool IsWindow() const override { return true; }
};

}  // namespace game
