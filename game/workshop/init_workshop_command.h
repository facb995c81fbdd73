#pragma once

#include <memory>
#include <vector>

#include "game/app/commands/abstract_command.h"
#include "game/app/commands/sequence_command.h"
#include "game/app/startup/load_scene_command.h"
#include "game/app/startup/scene_loading_settings.h"
#include "game/workshop/load_workshop_command.h"

namespace engine {
class Container;
}

namespace game {

/// The workshop's start-up: loads (or creates) the record, then loads the workshop's
/// scenes one after another in list order. Completes with the sequence's result; a record
/// that cannot be read stops it before any scene, so no room opens over it.
class InitWorkshopCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(const SequenceCommand::Factory& sequence, const LoadWorkshopCommand::Factory& load,
            const LoadSceneCommand::Factory& loadScene)
        : m_sequence(sequence), m_load(load), m_loadScene(loadScene) {}
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<InitWorkshopCommand> Create(std::vector<SceneLoadingSettings> scenes) const;

   private:
    const SequenceCommand::Factory& m_sequence;
    const LoadWorkshopCommand::Factory& m_load;
    const LoadSceneCommand::Factory& m_loadScene;
  };

  InitWorkshopCommand(std::shared_ptr<SequenceCommand> sequence, const LoadWorkshopCommand::Factory& load,
                      const LoadSceneCommand::Factory& loadScene, std::vector<SceneLoadingSettings> scenes);
  ~InitWorkshopCommand() override;

  void Execute() override;

 private:
  std::shared_ptr<SequenceCommand> m_sequence;
  const LoadWorkshopCommand::Factory& m_load;
  const LoadSceneCommand::Factory& m_loadScene;
  std::vector<SceneLoadingSettings> m_scenes;
  CompletedToken m_sequenceToken = 0;
};

}  // namespace game
