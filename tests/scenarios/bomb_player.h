#pragma once
// Test helper: the scenario player (game/player/scenario_player.h) as a test fixture. Each
// expectation the player finds broken fails the test (a fatal one as an ASSERT would), and
// the fixture's calls play the game the test launched last.
#include <memory>
#include <string>

#include "game/player/card_matching.h"
#include "game/player/scenario_player.h"
#include "tests/scenarios/game_session.h"

namespace scenarios {

using engine::Json;
using game::player::Matches;
using game::player::Upper;

/// The game played like a player plays it: cards read, modules found by what they look
/// like and worked, result screens and the map passed through their buttons.
class BombPlayer : public scenarios::GameSession {
 protected:
  using Reward = game::player::ScenarioPlayer::Reward;

  // A fatal report is recorded as an ASSERT's failure, so that HasFatalFailure() and
  // ASSERT_NO_FATAL_FAILURE see it.
  BombPlayer() {
    m_player.SetReport([](bool fatal, const std::string& message) {
      GTEST_MESSAGE_(message.c_str(), fatal ? ::testing::TestPartResult::kFatalFailure
                                            : ::testing::TestPartResult::kNonFatalFailure);
    });
  }

  void Launch() {
    app = GameSession::Launch(7);
    Send({{"cmd", "tick"}, {"seconds", 8.0}});
    ASSERT_TRUE(State().contains("level")) << "the game scene runs a level";
  }

  /// The player, playing the game launched last.
  game::player::ScenarioPlayer& Player() {
    m_player.Bind(*app);
    return m_player;
  }

  Json Send(const Json& request) { return Player().Send(request); }
  Json State() { return Player().State(); }
  Json Level() { return Player().Level(); }
  void CloseInstructions() { Player().CloseInstructions(); }
  void CloseAd() { Player().CloseAd(); }
  std::string ModuleFor(const Json& card, const Json& level) { return Player().ModuleFor(card, level); }
  static std::string Decoy(const Json& level) { return game::player::ScenarioPlayer::Decoy(level); }
  [[nodiscard]] Json ModuleState(const std::string& path) { return Player().ModuleState(path); }
  bool OpenCrate(const Json& level) { return Player().OpenCrate(level); }
  std::string Readout(const std::string& path) { return Player().Readout(path); }
  void Follow(const Json& step, const Json& card) { Player().Follow(step, card); }
  void TurnBomb(const std::string& direction) { Player().TurnBomb(direction); }
  void Work(const std::string& path, const Json& card) { Player().Work(path, card); }
  bool DefuseBomb() { return Player().DefuseBomb(); }
  int TutorialStage() { return Player().TutorialStage(); }
  bool FollowTutorial() { return Player().FollowTutorial(); }
  bool DefuseLevel() { return Player().DefuseLevel(); }
  template <typename Ready>
  bool TickUntil(Ready ready, double seconds) {
    return Player().TickUntil(ready, seconds);
  }
  bool TapResultButton(const std::string& name) { return Player().TapResultButton(name); }
  void CollectReward(Reward choice) { Player().CollectReward(choice); }
  void PassMap() { Player().PassMap(); }
  int PlayLevel() { return Player().PlayLevel(); }
  void StartClock() { Player().StartClock(); }
  void RunOutOfTime() { Player().RunOutOfTime(); }
  [[nodiscard]] double Coins() { return Player().Coins(); }
  [[nodiscard]] int Progress() { return Player().Progress(); }

  std::unique_ptr<engine::Application> app;

 private:
  game::player::ScenarioPlayer m_player{};
};

}  // namespace scenarios
