#include "game/app/ui/panel_view.h"

namespace game {

DEFUSE_COMPONENT_TYPE(PanelView)

}  // namespace game
