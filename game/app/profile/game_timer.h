#pragma once

#include <memory>

#include "engine/core/component.h"

namespace game {

class SaveUserCommand;
class User;

/// The play-time counter of the game scene: once a second it adds the game time that has
/// passed to the profile's PlayTime and saves the profile. It runs while its object is
/// active, so the whole profile is rewritten about once a second during play.
///
/// Elapsed time is measured on the game clock at both ends (the mark is taken from game
/// time too), so a pause or a slowed time scale never makes an interval negative.
class GameTimer : public engine::Component {
  DEFUSE_COMPONENT(GameTimer)

 public:
  /// Seconds of game time between two saves.
  static constexpr double kPeriod = 1.0;

  /// The services, for scenes that set them up by hand (tests, tools).
  void Initialize(User& user, std::shared_ptr<SaveUserCommand> saveUserCommand);
  /// Takes User and a SaveUserCommand (from its factory) from the container. A container
  /// without them is a set-up error: it is logged and the counter stays idle.
  void Inject(engine::Container& container) override;

  void OnEnable() override;

 private:
  engine::Routine CountPlayTime();
  void AddElapsedAndSave();

  User* m_user = nullptr;
  std::shared_ptr<SaveUserCommand> m_saveUserCommand;
  double m_lastMark = 0;
};

}  // namespace game
