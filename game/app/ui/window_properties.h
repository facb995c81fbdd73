#pragma once

#include "game/app/ui/i_view_properties.h"

namespace game {

/// What ShowWindow passes when the caller gives nothing.
class WindowProperties : public IViewProperties {};

}  // namespace game
