/*
 * Chains smaller commands into one start-up run: the profile command is queued first, then one
 * scene command per settings entry, and the sequence's outcome is passed on as this command's own.
 * The factories are held by reference, so they must outlive the commands built from them.
 */
#include "game/app/startup/init_app_command.h"

#include "engine/di/container.h"

namespace game {

InitAppCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<SequenceCommand::Factory>(), container.Resolve<LoadUserCommand::Factory>(),
              container.Resolve<LoadSceneCommand::Factory>()) {}

std::shared_ptr<InitAppCommand> InitAppCommand::Factory::Create(std::vector<SceneLoadingSettings> scenes) const {
  return std::make_shared<InitAppCommand>(m_sequenceFactory.Create(), m_loadUserFactory, m_loadSceneFactory,
                                          std::move(scenes));
}

InitAppCommand::InitAppCommand(std::shared_ptr<SequenceCommand> sequence,
                               const LoadUserCommand::Factory& loadUserFactory,
                               const LoadSceneCommand::Factory& loadSceneFactory,
                               std::vector<SceneLoadingSettings> scenes)
    : m_sequence(std::move(sequence)),
      m_loadUserFactory(loadUserFactory),
      m_loadSceneFactory(loadSceneFactory),
      m_scenes(std::move(scenes)) {}

InitAppCommand::~InitAppCommand() {
  if (m_sequence) m_sequence->UnsubscribeCompleted(m_sequenceToken);
}

void InitAppCommand::Execute() {
  const auto keepAlive = weak_from_this().lock();
  m_sequence->Add(m_loadUserFactory.Create());
  for (const SceneLoadingSettings& scene : m_scenes) m_sequence->Add(m_loadSceneFactory.Create(scene));
  // Subscribed before the sequence runs, because with no scenes it can finish inside Execute.
  m_sequenceToken = m_sequence->SubscribeCompleted([this](ICommand&, bool success) {
    const auto self = weak_from_this().lock();
    // Leaves the member null, so the destructor does not unsubscribe again, while the local keeps
    // the sequence alive during its own callback.
    const std::shared_ptr<SequenceCommand> finished = std::move(m_sequence);
    finished->UnsubscribeCompleted(m_sequenceToken);
    OnCompleted(success);
  });
  // The handler may empty the member during the call, so a second owner is held.
  const std::shared_ptr<SequenceCommand> sequence = m_sequence;
  sequence->Execute();
}

}  // namespace game
