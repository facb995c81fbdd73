#pragma once

#include "engine/di/installer.h"

namespace engine {
class ContentLibrary;
class Object;
class World;
}  // namespace engine

namespace game {

/// Binds the ads services, with the settings of the "config/ads" asset (defaults when the
/// library is null or the asset is missing or broken, which is logged):
///  - OmbrixAdsConfig, the shared pacing configuration (remote configuration updates it);
///  - OmbrixAdsData, the outside identifiers;
///  - TestAdNetwork, bound also as IAdsSdk: the ads network the controller talks to.
/// The analytics sink IAdsAnalytics is bound by the analytics installer; AdManager reads it
/// when injected, so install analytics before creating the ads object.
class AdsInstaller : public engine::Installer {
 public:
  AdsInstaller(engine::World& world, engine::ContentLibrary* content) : m_world(world), m_content(content) {}
  void InstallBindings(engine::Container& container) override;

  /// The run's ads object ("Ads", kept across scene loads) with AdManager,
  /// OmbrixAdsManager and attribution (AppsFlyerMan), injected from the world's container.
  static engine::Object* CreateAdsObject(engine::World& world);

 private:
  engine::World& m_world;
  engine::ContentLibrary* m_content;
};

}  // namespace game
