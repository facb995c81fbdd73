/*
 * Registers the struct of outside identifiers as an asset type.
 */
#include "game/services/ads/ombrix_ads_data.h"

#include "engine/content/asset_registry.h"

namespace game {

DEFUSE_ASSET_TYPE(OmbrixAdsData)

}  // namespace game
