#pragma once

#include <string>

#include "engine/core/object.h"  // Scene holds Objects and needs them complete
#include "engine/core/scene.h"
#include "game/app/startup/loading_mode.h"

namespace game {

/// One scene of a loader's list: its name and whether it replaces or joins the loaded scenes.
struct SceneLoadingSettings {
  std::string m_name;
  LoadingMode m_mode = LoadingMode::Additive;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_name", &SceneLoadingSettings::m_name)("m_mode", &SceneLoadingSettings::m_mode);
  }

  [[nodiscard]] engine::LoadSceneMode EngineMode() const {
    return m_mode == LoadingMode::Single ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive;
  }
};

}  // namespace game
