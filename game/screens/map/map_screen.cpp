#include "game/screens/map/map_screen.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/object.h"
#include "engine/di/container.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/levels/controller/i_level_session.h"

namespace game {

namespace {
constexpr int64_t kMaxLevelNumber = std::numeric_limits<int>::max();
}  // namespace

DEFUSE_COMPONENT_TYPE(MapScreen)

void MapScreen::Inject(engine::Container& container) {
  m_prefs = container.Optional<engine::PlayerPrefs>();
}

void MapScreen::ShowMap(bool isWin, bool isLose, std::function<void()> onPlay) {
  m_onPlay = std::move(onPlay);
  object().SetActive(true);
  if (engine::Text* level = m_levelText.get()) level->text = LevelCaption(NextLevelNumber());
  if (engine::Text* result = m_resultText.get()) result->text = ResultCaption(isWin, isLose);
  // Keyed on this screen, so a map opened before every level keeps a single handler.
  if (engine::Button* play = m_playButton.get()) play->onClick.AddUnique(this, [this] { OnPlayClicked(); });
}

void MapScreen::HideMap() {
  object().SetActive(false);
}

bool MapScreen::IsMapShown() const {
  return object().activeInHierarchy();
}

int MapScreen::NextLevelNumber() const {
  if (!m_prefs) return 1;
  // The level controller keeps the stored progress within its range; a value it could not
  // replace is at least not wrapped here.
  const int64_t progress =
      std::clamp<int64_t>(m_prefs->GetInt(ILevelSession::kPlayerOverallProgressKey, 0), 0, kMaxLevelNumber - 1);
  return static_cast<int>(progress) + 1;
}

std::string MapScreen::LevelCaption(int levelNumber) {
  return "LEVEL " + std::to_string(levelNumber);
}

std::string MapScreen::ResultCaption(bool isWin, bool isLose) {
  if (isWin) return "Level complete!";
  if (isLose) return "Try again!";
  return "";
}

void MapScreen::OnPlayClicked() {
  // The action is taken out before it runs: a second click raised in the same frame (or
  // from inside the action, which may reopen this map) finds nothing left to start.
  std::function<void()> play = std::move(m_onPlay);
  m_onPlay = nullptr;
  if (!play) return;
  HideMap();
  play();
}

void MapScreen::OnDestroy() {
  if (engine::Button* play = m_playButton.get()) play->onClick.RemoveOwner(this);
}

}  // namespace game
