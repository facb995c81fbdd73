#pragma once

#include <functional>
#include <utility>

#include "game/app/ui/panel_properties.h"

namespace game {

/// Opens the social-follow panel. Exactly one of the two callbacks runs, once: the follow
/// choice, or the close choice (also when the panel goes away without a choice).
class FollowInstagramPanelProperties : public PanelProperties {
 public:
  FollowInstagramPanelProperties() = default;
  FollowInstagramPanelProperties(std::function<void()> onClose, std::function<void()> onFollow)
      : OnCloseAction(std::move(onClose)), OnFollowction(std::move(onFollow)) {}

  std::function<void()> OnCloseAction;
  std::function<void()> OnFollowction;
};

}  // namespace game
