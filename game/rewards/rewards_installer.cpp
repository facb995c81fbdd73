#include "game/rewards/rewards_installer.h"

#include <memory>
#include <string>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/remote/remote_config_adapter.h"
#include "game/rewards/gift_catalogue_asset.h"
#include "game/rewards/gifts_config.h"
#include "game/rewards/gifts_resources.h"

namespace game {

void RewardsInstaller::InstallBindings(engine::Container& container) {
  engine::ContentLibrary& content = container.Resolve<engine::ContentLibrary>();
  GiftCatalogueAsset catalogue;
  if (!content.LoadAsset("config/gifts", catalogue)) engine::log::Warning("\"config/gifts\" unreadable: no gifts");
  std::vector<std::string> problems;
  std::shared_ptr<GiftsResources> resources = catalogue.Build(problems);
  for (const std::string& problem : problems) engine::log::Error("config/gifts{0}: left out", problem);
  container.BindSingle<GiftsResources>(resources);

  auto gifts = std::make_shared<GiftsConfig>();
  if (!content.LoadAsset("config/gifts_config", *gifts)) {
    engine::log::Warning("\"config/gifts_config\" unreadable: the built-in values stay");
  }
  if (std::string why = GiftsConfig::CheckEntries(gifts->postLevelsGifts); !why.empty()) {
    engine::log::Error("config/gifts_config postLevelsGifts{0}: no level offers gifts", why);
    gifts->postLevelsGifts.clear();
  }
  std::erase_if(gifts->m_gifts, [&](const std::string& name) {
    if (resources->GetGiftConfig(name)) return false;
    engine::log::Error("config/gifts_config: the cycle names \"{0}\", which the gift catalogue lacks; left out", name);
    return true;
  });
  container.BindSingle<GiftsConfig>(std::move(gifts));
}

void RewardsInstaller::RegisterRemote(FirebaseConfigsManager& manager, engine::Container& container) {
  RemoteConfigAdapter::Rules rules;
  rules.kinds[GiftsConfig::kGiftShowAfterRandomLevelKey] = RemoteFieldKind::Int;
  RemoteConfigAdapter::Register(manager, "config/gifts_config", container.Resolve<GiftsConfig>(), rules);
}

}  // namespace game
