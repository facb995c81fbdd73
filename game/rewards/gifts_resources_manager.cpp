/*
 * Keeps catalogues by path and answers icon queries by asking each in turn until one returns a
 * value. Adding and removing change both vectors together, so a position found among the paths is
 * also right for the catalogues.
 */
#include "game/rewards/gifts_resources_manager.h"

#include <algorithm>

namespace game {

void GiftsResourcesManager::AddGiftsResources(const std::string& path, std::shared_ptr<GiftsResources> giftsResources) {
  // Returning before either push keeps paths unique, which is why removal can stop at the first
  // match.
  if (std::find(m_GiftsResourcesPathes.begin(), m_GiftsResourcesPathes.end(), path) != m_GiftsResourcesPathes.end()) {
    return;
  }
  m_GiftsResourcesPathes.push_back(path);
  m_GiftsResourcesConfigs.push_back(std::move(giftsResources));
}

bool GiftsResourcesManager::RemoveGiftsResources(const std::string& path) {
  const auto it = std::find(m_GiftsResourcesPathes.begin(), m_GiftsResourcesPathes.end(), path);
  if (it == m_GiftsResourcesPathes.end()) return false;
  // The index is taken before the erase, which invalidates the iterator.
  const auto index = it - m_GiftsResourcesPathes.begin();
  m_GiftsResourcesPathes.erase(it);
  m_GiftsResourcesConfigs.erase(m_GiftsResourcesConfigs.begin() + index);
  return true;
}

std::optional<std::string> GiftsResourcesManager::GetItemIconSprite(const std::string& itemId) const {
  for (const auto& catalogue : m_GiftsResourcesConfigs) {
    // Registration does not reject a null catalogue, so lookups step over its slot.
    if (!catalogue) continue;
    if (auto sprite = catalogue->GetItemIconSprite(itemId)) return sprite;
  }
  return std::nullopt;
}

std::optional<std::string> GiftsResourcesManager::GetItemSmallIconSprite(const std::string& itemId) const {
  for (const auto& catalogue : m_GiftsResourcesConfigs) {
    if (!catalogue) continue;
    // The fallback to a large icon happens inside each catalogue, so an earlier catalogue's large
    // icon wins over a later one's small icon.
    if (auto sprite = catalogue->GetItemSmallIconSprite(itemId)) return sprite;
  }
  return std::nullopt;
}

// The model paths follow one convention whatever catalogue holds the gift, so they do not
// depend on what is registered.
std::optional<std::string> GiftsResourcesManager::GetItemModelPath(const std::string& itemId) const {
  return GiftsResources::GetItemModelPath(itemId);
}

std::optional<std::string> GiftsResourcesManager::GetItemModelForUIPath(const std::string& itemId) const {
  return GiftsResources::GetItemModelForUIPath(itemId);
}

}  // namespace game
