#pragma once

#include "game/app/ui/abstract_view.h"

namespace game {

/// An overlay (coin counter, banner): placed under UIManager's panels layer and never
/// dimmed. It adds nothing to AbstractView but its kind.
class PanelView : public AbstractView {
  DEFUSE_COMPONENT(PanelView)

 public:
  template <typename T>
  static void DescribeFields(T& t) {
    AbstractView::DescribeFields(t);
  }
};

}  // namespace game
