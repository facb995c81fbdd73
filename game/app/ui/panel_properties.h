#pragma once

#include "game/app/ui/i_view_properties.h"

namespace game {

/// What ShowPanel passes when the caller gives nothing.
class PanelProperties : public IViewProperties {};

}  // namespace game
