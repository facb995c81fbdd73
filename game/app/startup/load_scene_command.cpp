/*
 * Requests a scene and then waits for one of two signals: an announcement carrying the requested
 * name, or a repeating timer that finds the operation done without success. Both lead to Finish,
 * which drops the subscription and the timer before it reports the result.
 */
#include "game/app/startup/load_scene_command.h"

#include "engine/core/log.h"
#include "engine/di/container.h"

namespace game {

namespace {
// Short enough that the world's timer step calls the check once in every frame.
constexpr double kEveryFrame = 1e-6;
}  // namespace

LoadSceneCommand::Factory::Factory(engine::Container& container) : Factory(container.Resolve<engine::World>()) {}

std::shared_ptr<LoadSceneCommand> LoadSceneCommand::Factory::Create(const SceneLoadingSettings& settings) const {
  return std::make_shared<LoadSceneCommand>(m_world, settings);
}

LoadSceneCommand::LoadSceneCommand(engine::World& world, SceneLoadingSettings settings)
    : m_world(world), m_settings(std::move(settings)) {}

LoadSceneCommand::~LoadSceneCommand() {
  // Both ids are zero before Execute and after Finish, so this cleans up a command dropped in
  // mid-load.
  if (m_loadedToken != 0) m_world.sceneLoaded.Remove(m_loadedToken);
  if (m_watch != 0) m_world.CancelTimer(m_watch);
}

void LoadSceneCommand::Execute() {
  // Listening starts before the request, so the announcement cannot slip past.
  m_loadedToken =
      m_world.sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
  m_operation = m_world.LoadSceneAsync(m_settings.m_name, m_settings.EngineMode());
  m_watch = m_world.AddTimer(
      0.0, kEveryFrame, true, [this] { CheckFailed(); }, m_alive);
}

void LoadSceneCommand::OnSceneLoaded(engine::Scene& scene) {
  if (scene.name() != m_settings.m_name) return;
  Finish(true);
}

void LoadSceneCommand::CheckFailed() {
  // A scene that could not be built is never announced; its operation says so instead.
  if (m_operation && m_operation->isDone && !m_operation->succeeded) {
    engine::log::Error("Scene \"{0}\" could not be loaded.", m_settings.m_name);
    Finish(false);
  }
}

void LoadSceneCommand::Finish(bool success) {
  if (m_finished) return;
  m_finished = true;
  // A subscriber may release the last owner during OnCompleted; this lock holds the command until
  // Finish returns.
  const auto keepAlive = weak_from_this().lock();
  m_world.sceneLoaded.Remove(m_loadedToken);
  m_loadedToken = 0;
  m_world.CancelTimer(m_watch);
  m_watch = 0;
  OnCompleted(success);
}

}  // namespace game
