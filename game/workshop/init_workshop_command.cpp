/*
 * Puts one record load and then one load per scene on a sequence, runs it, and passes the
 * sequence's result on as its own. The factories are held by reference, so they must outlive the
 * commands made from them. A command is good for one run, since finishing gives the sequence up.
 */
#include "game/workshop/init_workshop_command.h"

#include "engine/di/container.h"

namespace game {

InitWorkshopCommand::Factory::Factory(engine::Container& container)
    : Factory(container.Resolve<SequenceCommand::Factory>(), container.Resolve<LoadWorkshopCommand::Factory>(),
              container.Resolve<LoadSceneCommand::Factory>()) {}

std::shared_ptr<InitWorkshopCommand> InitWorkshopCommand::Factory::Create(
    std::vector<SceneLoadingSettings> scenes) const {
  return std::make_shared<InitWorkshopCommand>(m_sequence.Create(), m_load, m_loadScene, std::move(scenes));
}

InitWorkshopCommand::InitWorkshopCommand(std::shared_ptr<SequenceCommand> sequence,
                                         const LoadWorkshopCommand::Factory& load,
                                         const LoadSceneCommand::Factory& loadScene,
                                         std::vector<SceneLoadingSettings> scenes)
    : m_sequence(std::move(sequence)), m_load(load), m_loadScene(loadScene), m_scenes(std::move(scenes)) {}

InitWorkshopCommand::~InitWorkshopCommand() {
  if (m_sequence) m_sequence->UnsubscribeCompleted(m_sequenceToken);
}

void InitWorkshopCommand::Execute() {
  // A listener may drop the last outside reference on completion; this one keeps the command alive
  // until Execute returns.
  const auto keepAlive = weak_from_this().lock();
  m_sequence->Add(m_load.Create());
  for (const SceneLoadingSettings& scene : m_scenes) m_sequence->Add(m_loadScene.Create(scene));
  m_sequenceToken = m_sequence->SubscribeCompleted([this](ICommand&, bool success) {
    const auto self = weak_from_this().lock();
    // Emptying m_sequence tells the destructor that there is nothing left to unsubscribe.
    const std::shared_ptr<SequenceCommand> finished = std::move(m_sequence);
    finished->UnsubscribeCompleted(m_sequenceToken);
    OnCompleted(success);
  });
  // The callback empties m_sequence, perhaps during this very call, so the call runs through its
  // own reference.
  const std::shared_ptr<SequenceCommand> sequence = m_sequence;
  sequence->Execute();
}

}  // namespace game
