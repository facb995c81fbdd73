#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/app/startup/loading_mode.h"
#include "game/app/startup/scene_loading_settings.h"

namespace game {

/// A feature loader of the loading scene: it starts one feature's work (its init command
/// and its scenes). The loading controller runs the additive loaders at start-up and any
/// loader later on request by name.
class Loading : public engine::Component {
 public:
  /// The type under which content refers to any loader (not registered: a loader is
  /// always one of its concrete kinds).
  static const engine::ComponentType& StaticType();

  std::string m_name;
  LoadingMode m_loadingMode = LoadingMode::Additive;
  std::vector<SceneLoadingSettings> m_scenes;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_name", &Loading::m_name)("m_loadingMode", &Loading::m_loadingMode)("m_scenes", &Loading::m_scenes);
  }

  [[nodiscard]] const std::string& Name() const { return m_name; }

  /// Starts the feature's work; it goes on asynchronously.
  virtual void Run() = 0;
  /// Runs the loader; at start-up (`onStart`) only when its mode is Additive.
  void Load(bool onStart);

  /// Raised by kinds that can tell when their work has finished, with its success. The
  /// loading controller listens to it to notice a start-up that failed.
  engine::Event<Loading&, bool> onRunCompleted;
};

}  // namespace game
