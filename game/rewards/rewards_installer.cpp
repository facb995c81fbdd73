/*
 * Loads the gift catalogue, the gift configuration and the wheel configuration, drops what does
 * not hold together, and binds the results in the container. The catalogue comes first because the
 * gift names in the other two are checked against it. Unreadable content or bad entries are logged
 * and installation goes on. RegisterRemote later attaches the two bound configurations to remote
 * values, reusing UnknownWheelGifts so that remote wheels meet the same name rule as local ones.
 */
#include "game/rewards/rewards_installer.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "game/app/remote/remote_config_adapter.h"
#include "game/rewards/gift_catalogue_asset.h"
#include "game/rewards/gifts_config.h"
#include "game/rewards/gifts_resources.h"
#include "game/rewards/wheel_gift_config.h"

namespace game {

void RewardsInstaller::InstallBindings(engine::Container& container) {
  engine::ContentLibrary& content = container.Resolve<engine::ContentLibrary>();
  GiftCatalogueAsset catalogue;
  // A failed load only logs: Build still runs, and its result is bound either way.
  if (!content.LoadAsset("config/gifts", catalogue)) engine::log::Warning("\"config/gifts\" unreadable: no gifts");
  std::vector<std::string> problems;
  std::shared_ptr<GiftsResources> resources = catalogue.Build(problems);
  for (const std::string& problem : problems) engine::log::Error("config/gifts{0}: left out", problem);
  container.BindSingle<GiftsResources>(resources);

  auto gifts = std::make_shared<GiftsConfig>();
  if (!content.LoadAsset("config/gifts_config", *gifts)) {
    engine::log::Warning("\"config/gifts_config\" unreadable: the built-in values stay");
  }
  // One bad entry empties the whole list, unlike the gift cycle below, which loses just the
  // unknown names.
  if (std::string why = GiftsConfig::CheckEntries(gifts->postLevelsGifts); !why.empty()) {
    engine::log::Error("config/gifts_config postLevelsGifts{0}: no level offers gifts", why);
    gifts->postLevelsGifts.clear();
  }
  // The predicate both logs and decides: returning true removes the name. Names are matched
  // against asset names, not gift identifiers.
  std::erase_if(gifts->m_gifts, [&](const std::string& name) {
    if (resources->GetGiftConfig(name)) return false;
    engine::log::Error("config/gifts_config: the cycle names \"{0}\", which the gift catalogue lacks; left out", name);
    return true;
  });
  container.BindSingle<GiftsConfig>(std::move(gifts));

  auto wheels = std::make_shared<WheelGiftConfig>();
  if (!content.LoadAsset("config/wheel_config", *wheels)) {
    engine::log::Warning("\"config/wheel_config\" unreadable: the built-in values stay");
  }
  std::string why = WheelGiftConfig::CheckWheels(wheels->postLevelsWheels);
  // Names are looked up only when CheckWheels has found nothing, so a single reason is logged and
  // its text follows "postLevelsWheels" directly.
  if (why.empty()) why = UnknownWheelGifts(wheels->postLevelsWheels, *resources);
  if (!why.empty()) {
    engine::log::Error("config/wheel_config postLevelsWheels{0}: no level has a wheel", why);
    wheels->postLevelsWheels.clear();
  }
  // Either count below 1 enters here, but max raises just the one that is too low: 0 and 3 become
  // 1 and 3.
  if (wheels->m_maxTurnWheelCount < 1 || wheels->m_maxTurnWheelCountFree < 1) {
    engine::log::Error("config/wheel_config: a wheel allows at least one spin; 1 is used");
    wheels->m_maxTurnWheelCount = std::max(wheels->m_maxTurnWheelCount, 1);
    wheels->m_maxTurnWheelCountFree = std::max(wheels->m_maxTurnWheelCountFree, 1);
  }
  container.BindSingle<WheelGiftConfig>(std::move(wheels));
}

// Stops at the first unknown name and returns its position as a path. If the second gift of the
// first wheel is unknown, the text begins "/0/gifts/1/gift_id names".
std::string RewardsInstaller::UnknownWheelGifts(const std::vector<PostLevelWheels>& wheels,
                                                const GiftsResources& resources) {
  for (size_t i = 0; i < wheels.size(); ++i) {
    for (size_t g = 0; g < wheels[i].gifts.size(); ++g) {
      if (!resources.GetGiftConfig(wheels[i].gifts[g].gift_id)) {
        return "/" + std::to_string(i) + "/gifts/" + std::to_string(g) + "/gift_id names \"" +
               wheels[i].gifts[g].gift_id + "\", which the gift catalogue lacks";
      }
    }
  }
  return "";
}

// Has to run after InstallBindings, since it resolves the configurations and the catalogue bound
// there.
void RewardsInstaller::RegisterRemote(FirebaseConfigsManager& manager, engine::Container& container) {
  RemoteConfigAdapter::Rules rules;
  rules.kinds[GiftsConfig::kGiftShowAfterRandomLevelKey] = RemoteFieldKind::Int;
  RemoteConfigAdapter::Register(manager, "config/gifts_config", container.Resolve<GiftsConfig>(), rules);

  RemoteConfigAdapter::Rules wheelRules;
  wheelRules.kinds[WheelGiftConfig::kSpinCountKey] = RemoteFieldKind::Int;
  wheelRules.kinds[WheelGiftConfig::kShowIntervalKey] = RemoteFieldKind::Int;
  // The check below keeps this raw pointer, so the bound catalogue has to outlive the registered
  // rule.
  const GiftsResources* resources = &container.Resolve<GiftsResources>();
  // Rebuilds just enough of the remote wheel list, the gift names, for UnknownWheelGifts to read.
  // It looks at nothing else in the value.
  wheelRules.checks[WheelGiftConfig::kPostLevelsWheelsKey] = [resources](const nlohmann::json& value) {
    std::vector<PostLevelWheels> wheels;
    for (const nlohmann::json& entry : value.is_array() ? value : nlohmann::json::array()) {
      PostLevelWheels wheel;
      // A wheel may be an object with a "gifts" array or a bare array of gifts; an object without
      // that key counts as having none.
      const nlohmann::json& gifts = entry.is_object() ? entry.value("gifts", nlohmann::json::array()) : entry;
      for (const nlohmann::json& gift : gifts.is_array() ? gifts : nlohmann::json::array()) {
        WheelGiftData data;
        if (gift.is_object() && gift.contains("gift_id") && gift["gift_id"].is_string()) {
          data.gift_id = gift["gift_id"].get<std::string>();
        }
        // Pushed even when no name could be read, so the index in the reported path still matches
        // the gift's position in the JSON.
        wheel.gifts.push_back(data);
      }
      wheels.push_back(wheel);
    }
    return UnknownWheelGifts(wheels, *resources);
  };
  RemoteConfigAdapter::Register(manager, "config/wheel_config", container.Resolve<WheelGiftConfig>(), wheelRules);
}

}  // namespace game
