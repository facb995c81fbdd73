/*
 * Registers BalanceAllow as an asset type; its fields are in the header.
 */
#include "game/levels/config/balance_allow.h"

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(BalanceAllow)

}  // namespace game
