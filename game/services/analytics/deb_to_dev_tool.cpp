/*
 * Defines the component type of a class without behaviour.
 */
#include "game/services/analytics/deb_to_dev_tool.h"

namespace game {

DEFUSE_COMPONENT_TYPE(DebToDevTool)

}  // namespace game
