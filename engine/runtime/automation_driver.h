#pragma once
// The automation driver: one JSON object per line in, exactly one JSON object per line
// out, always with "ok". It is how tests, bots and QA scripts play the game. Commands
// are registered by name, so the game adds its own (state, prefs, ads …) beside the
// engine's. See docs/automation.md for the protocol.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace engine {

class World;
class Object;

/// Thrown by a command handler to answer {"ok": false, "error": message}.
struct AutomationError {
  std::string message;
};

class AutomationDriver {
 public:
  /// Receives the request's arguments; returns the answer's members ("ok" is added).
  using Handler = std::function<Json(const Json& request)>;

  /// The most frames one command may advance (about 4.6 hours of play at 60 frames a
  /// second); `seconds` are bounded by the same number of frames.
  static constexpr int64_t kMaxFrames = 1'000'000;
  /// Screen coordinates further than this from the origin are refused (pixels).
  static constexpr double kMaxCoordinate = 1'000'000.0;

  explicit AutomationDriver(World& world);

  void Register(const std::string& name, Handler handler);
  [[nodiscard]] bool Has(const std::string& name) const { return m_handlers.count(name) > 0; }

  /// Handles one input line and returns the one-line answer (without a newline).
  std::string HandleLine(const std::string& line);

  [[nodiscard]] bool quitRequested() const { return m_quit; }

  // Hooks that the application fills once the corresponding systems exist.
  /// Where a player would touch the object on screen (pixels, lower-left origin).
  std::function<std::optional<Vec2>(Object&)> screenPointOf;
  /// Writes a PNG of the last presented frame; returns an error text or "".
  std::function<std::string(const std::string& path)> screenshot;
  /// Advances one frame (the application renders and presents it in window mode).
  std::function<void()> stepFrame;

  // Helpers for game commands.
  [[nodiscard]] Object* ResolveObject(const Json& request, const char* key = "object") const;
  [[nodiscard]] Vec2 ResolvePoint(const Json& request, const char* objectKey, const char* pointKey) const;
  [[nodiscard]] Json DescribeObject(Object& object) const;

 private:
  void RegisterEngineCommands();
  void StepFrames(int frames);

  World& m_world;
  std::map<std::string, Handler> m_handlers;
  bool m_quit = false;
};

}  // namespace engine
