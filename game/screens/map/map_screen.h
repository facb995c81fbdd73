#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/controller/i_level_map.h"

namespace engine {
class Button;
class PlayerPrefs;
class Text;
}  // namespace engine

namespace game {

/// The screen between levels: it names the level about to be played, says how the last
/// one ended and offers a play button. The level controller opens it with the action that
/// starts the next level; a click on play closes the screen and runs that action once.
class MapScreen : public engine::Component, public ILevelMap {
  DEFUSE_COMPONENT(MapScreen)

 public:
  engine::Ref<engine::Button> m_playButton;
  /// "LEVEL {n}", n counted from 1.
  engine::Ref<engine::Text> m_levelText;
  /// How the last level ended; optional.
  engine::Ref<engine::Text> m_resultText;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_playButton", &MapScreen::m_playButton)("m_levelText", &MapScreen::m_levelText)("m_resultText",
                                                                                        &MapScreen::m_resultText);
  }

  // ILevelMap
  void ShowMap(bool isWin, bool isLose, std::function<void()> onPlay) override;
  void HideMap() override;
  [[nodiscard]] bool IsMapShown() const override;

  /// The 1-based number of the level the map leads to: the progress the level controller
  /// stores + 1, or 1 without stored preferences.
  [[nodiscard]] int NextLevelNumber() const;
  [[nodiscard]] static std::string LevelCaption(int levelNumber);
  [[nodiscard]] static std::string ResultCaption(bool isWin, bool isLose);

  void Inject(engine::Container& container) override;
  void OnDestroy() override;

 private:
  void OnPlayClicked();

  engine::PlayerPrefs* m_prefs = nullptr;
  std::function<void()> m_onPlay;
};

}  // namespace game
