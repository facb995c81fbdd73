#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/rewards/gifts_resources.h"

namespace game {

/// Every gift catalogue the game has registered, each under the resource path it was
/// loaded from. The two lists run in parallel: index i of one belongs to index i of the
/// other. Lookups go over the catalogues in registration order. Nothing persists.
class GiftsResourcesManager {
 public:
  [[nodiscard]] const std::vector<std::string>& GiftsResourcesPathes() const { return m_GiftsResourcesPathes; }
  [[nodiscard]] const std::vector<std::shared_ptr<GiftsResources>>& GiftsResourcesConfigs() const {
    return m_GiftsResourcesConfigs;
  }

  /// Registers a catalogue; a path that is already registered keeps its first catalogue.
  void AddGiftsResources(const std::string& path, std::shared_ptr<GiftsResources> giftsResources);
  /// False when the path is not registered.
  bool RemoveGiftsResources(const std::string& path);

  /// The first icon found over the registered catalogues.
  [[nodiscard]] std::optional<std::string> GetItemIconSprite(const std::string& itemId) const;
  [[nodiscard]] std::optional<std::string> GetItemSmallIconSprite(const std::string& itemId) const;
  [[nodiscard]] std::optional<std::string> GetItemModelPath(const std::string& itemId) const;
  [[nodiscard]] std::optional<std::string> GetItemModelForUIPath(const std::string& itemId) const;

 private:
  std::vector<std::string> m_GiftsResourcesPathes;
  std::vector<std::shared_ptr<GiftsResources>> m_GiftsResourcesConfigs;
};

}  // namespace game
