#include "game/rewards/gift_item.h"

namespace game {

DEFUSE_COMPONENT_TYPE(GiftItem)

}  // namespace game
