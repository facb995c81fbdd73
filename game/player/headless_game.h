#pragma once
// The whole game started headless with its automation driver, over a content folder and a
// data folder, on its loading scene: what the scenario player plays.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/runtime/application.h"

namespace game::player {

struct HeadlessGameOptions {
  std::string contentDirectory;
  /// The game creates it itself, as on a first launch.
  std::string dataDirectory;
  /// The game's seed; 0 lets the game pick one.
  uint64_t seed = 0;
};

/// The started game, or null when it did not start.
std::unique_ptr<engine::Application> LaunchHeadlessGame(const HeadlessGameOptions& options);

}  // namespace game::player
