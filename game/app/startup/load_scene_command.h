#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "game/app/commands/abstract_command.h"
#include "game/app/startup/scene_loading_settings.h"

namespace engine {
class Container;
}

namespace game {

/// Loads one scene by name and mode and completes once that scene has been announced as
/// loaded. Several loaders load scenes at the same time, so a notification for any other
/// scene is ignored: only the command's own scene ends it. A scene that cannot be built
/// completes the command with false (the world has logged why).
class LoadSceneCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    explicit Factory(engine::World& world) : m_world(world) {}
    /// Takes the World from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<LoadSceneCommand> Create(const SceneLoadingSettings& settings) const;

   private:
    engine::World& m_world;
  };

  LoadSceneCommand(engine::World& world, SceneLoadingSettings settings);
  ~LoadSceneCommand() override;

  void Execute() override;

  [[nodiscard]] const SceneLoadingSettings& settings() const { return m_settings; }

 private:
  void OnSceneLoaded(engine::Scene& scene);
  void CheckFailed();
  void Finish(bool success);

  engine::World& m_world;
  SceneLoadingSettings m_settings;
  std::shared_ptr<engine::AsyncOperation> m_operation;
  engine::EventToken m_loadedToken = 0;
  engine::TimerId m_watch = 0;
  bool m_finished = false;
  // Expires with the command, which stops the per-frame failure check.
  std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

}  // namespace game
