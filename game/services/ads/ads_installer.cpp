/*
 * Reads the ads settings asset once and hands its parts out as shared bindings, then builds the
 * object whose components use them. InstallBindings has to run before CreateAdsObject, since the
 * components take what they need from the world's container.
 */
#include "game/services/ads/ads_installer.h"

#include <memory>

#include "engine/content/asset_registry.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/di/container.h"
#include "game/services/ads/ad_manager.h"
#include "game/services/ads/ads_settings.h"
#include "game/services/ads/apps_flyer_man.h"
#include "game/services/ads/ombrix_ads_manager.h"
#include "game/services/ads/test_ad_network.h"

namespace game {

DEFUSE_ASSET_TYPE(AdsSettings)

void AdsInstaller::InstallBindings(engine::Container& container) {
  AdsSettings settings;
  // A null library skips both the load and the error message. Neither path returns early, so the
  // bindings below are made in every case.
  if (m_content && !m_content->LoadAsset(AdsSettings::kAssetPath, settings)) {
    engine::log::Error("AdsInstaller: \"{0}\" could not be read; the ads use their defaults", AdsSettings::kAssetPath);
  }
  container.BindSingle<OmbrixAdsConfig>(std::make_shared<OmbrixAdsConfig>(settings.config));
  container.BindSingle<OmbrixAdsData>(std::make_shared<OmbrixAdsData>(settings.data));
  auto network = std::make_shared<TestAdNetwork>(m_world, settings.testNetwork);
  // Both bindings share one object, so whoever resolves TestAdNetwork drives the same network the
  // controller gets as IAdsSdk.
  container.BindSingle<TestAdNetwork>(network);
  container.BindSingle<IAdsSdk>(std::static_pointer_cast<IAdsSdk>(network));
}

engine::Object* AdsInstaller::CreateAdsObject(engine::World& world) {
  engine::Object* ads = world.CreateObject("Ads");
  world.DontDestroyOnLoad(ads);
  ads->AddComponent<AdManager>();
  ads->AddComponent<OmbrixAdsManager>();
  ads->AddComponent<AppsFlyerMan>();
  return ads;
}

}  // namespace game
