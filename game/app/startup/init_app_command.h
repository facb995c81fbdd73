#pragma once

#include <memory>
#include <vector>

#include "game/app/commands/abstract_command.h"
#include "game/app/commands/sequence_command.h"
#include "game/app/profile/load_user_command.h"
#include "game/app/startup/load_scene_command.h"
#include "game/app/startup/scene_loading_settings.h"

namespace engine {
class Container;
}

namespace game {

/// The meta start-up: loads (or creates) the profile, then loads the game scenes one after
/// another in list order, so no game scene ever sees an unfilled profile. Completes with
/// the result of that sequence; a profile that cannot be read stops it before any scene.
class InitAppCommand : public AbstractCommand {
 public:
  class Factory {
   public:
    Factory(const SequenceCommand::Factory& sequenceFactory, const LoadUserCommand::Factory& loadUserFactory,
            const LoadSceneCommand::Factory& loadSceneFactory)
        : m_sequenceFactory(sequenceFactory),
          m_loadUserFactory(loadUserFactory),
          m_loadSceneFactory(loadSceneFactory) {}
    /// Takes the three factories from the container.
    explicit Factory(engine::Container& container);
    [[nodiscard]] std::shared_ptr<InitAppCommand> Create(std::vector<SceneLoadingSettings> scenes) const;

   private:
    const SequenceCommand::Factory& m_sequenceFactory;
    const LoadUserCommand::Factory& m_loadUserFactory;
    const LoadSceneCommand::Factory& m_loadSceneFactory;
  };

  InitAppCommand(std::shared_ptr<SequenceCommand> sequence, const LoadUserCommand::Factory& loadUserFactory,
                 const LoadSceneCommand::Factory& loadSceneFactory, std::vector<SceneLoadingSettings> scenes);
  ~InitAppCommand() override;

  void Execute() override;

 private:
  std::shared_ptr<SequenceCommand> m_sequence;
  const LoadUserCommand::Factory& m_loadUserFactory;
  const LoadSceneCommand::Factory& m_loadSceneFactory;
  std::vector<SceneLoadingSettings> m_scenes;
  CompletedToken m_sequenceToken = 0;
};

}  // namespace game
