#pragma once

#include <string>
#include <utility>

#include "game/app/ui/panel_properties.h"

namespace game {

/// Opens (or refreshes) the notification panel with a message.
class NotificationPanelProperties : public PanelProperties {
 public:
  NotificationPanelProperties() = default;
  explicit NotificationPanelProperties(std::string message) : Message(std::move(message)) {}
  std::string Message;
};

}  // namespace game
