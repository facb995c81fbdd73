#pragma once
// The running game process: one world with every engine system, the content library, the
// stored preferences, and the main loop — in a window (SDL2 + GLES 3) or headless. The game
// layer installs itself through onStart before the first frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace engine {

class World;
class Container;
class ContentLibrary;
class PlayerPrefs;
struct StorageUnavailable;
class Renderer;
class AutomationDriver;
class RenderQualityGovernor;

struct ApplicationOptions {
  bool headless = false;
  bool automation = false;
  /// Stored preferences directory; empty: the platform's preferences path.
  std::string dataDirectory;
  /// The content folder; empty: the first of contentSearch that exists.
  std::string contentDirectory;
  /// Where the program's content may lie, relative to the executable's folder (or absolute).
  std::vector<std::string> contentSearch;
  /// Folders that may hold the text faces (DejaVuSans.ttf, DejaVuSans-Bold.ttf), relative to
  /// the executable's folder or absolute; the first that exists is taken, else the system's.
  std::vector<std::string> fontSearch;
  uint64_t seed = 0;
  bool seedGiven = false;
  /// Frames per second of the real-time loop (window and headless without automation).
  int fps = 60;
  int width = 540;
  int height = 960;
  /// Window hidden (tests and benchmarks under Xvfb).
  bool hiddenWindow = false;
  float renderScale = 1.0F;
  /// The render scale was given (command line, benchmarks): the drawing quality is then fixed
  /// and not chosen from frame times (engine/runtime/render_quality.h).
  bool renderScaleGiven = false;
  /// First scene to load; the game may load its own instead in onStart.
  std::string scene;
  /// Stop after this many frames (< 0: run until quit).
  int64_t maxFrames = -1;
  /// Print "first-frame <ms>" on stdout once the first frame is presented (start-up timing).
  bool reportFirstFrame = false;
};

class Application {
 public:
  explicit Application(ApplicationOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// The log file kept in the data directory beside the stored preferences.
  static constexpr const char* kLogFileName = "defuse.log";

  /// Finds the content folder, then creates the world, its systems, the window (unless
  /// headless), the preferences and the content library. Returns false after logging a
  /// clear reason (for a missing content folder: every folder tried).
  bool Init();
  /// Runs until quit, the window closes, or SIGINT or SIGTERM arrives (then the world is
  /// paused before Run returns, as an app is before the system ends it); returns the process
  /// exit code.
  int Run();
  /// One frame: events (window), the world's frame with a fixed or real delta, presentation.
  void StepFrame(float deltaTime);

  [[nodiscard]] World& world() { return *m_world; }
  [[nodiscard]] Container& container() { return *m_container; }
  [[nodiscard]] ContentLibrary& content() { return *m_content; }
  /// Null when the preferences database could not be opened (the reason was logged).
  [[nodiscard]] PlayerPrefs* prefs() { return m_prefs.get(); }
  [[nodiscard]] Renderer* renderer() { return m_renderer; }
  [[nodiscard]] AutomationDriver& automation() { return *m_automation; }
  /// After Init, contentDirectory is the folder in use.
  [[nodiscard]] const ApplicationOptions& options() const { return m_options; }
  [[nodiscard]] const std::string& prefsError() const { return m_prefsError; }
  /// The drawing quality level in use (engine/runtime/render_quality.h) and whether the
  /// governor may still change it (a window, and neither the player nor the command line
  /// fixed it).
  [[nodiscard]] int renderQuality() const { return m_renderQuality; }
  [[nodiscard]] bool renderQualityAutomatic() const { return m_governor != nullptr; }
  /// Where the game keeps its files (preferences, queues, reports): --data or the platform's.
  [[nodiscard]] const std::string& dataDirectory() const { return m_dataDirectory; }
  void RequestQuit() { m_quit = true; }
  /// Whether the game has been asked to end (RequestQuit, a closed window, the frame limit).
  [[nodiscard]] bool quitRequested() const { return m_quit; }

  /// Raised once after Init, before the first frame: the game binds its services and loads
  /// its first scene here.
  Event<Application&> onStart;

 private:
  void RunAutomation();
  void RunRealtime();
  [[nodiscard]] bool StopRequested() const;

  ApplicationOptions m_options;
  std::unique_ptr<World> m_world;
  std::unique_ptr<Container> m_container;
  std::unique_ptr<ContentLibrary> m_content;
  std::unique_ptr<PlayerPrefs> m_prefs;
  std::unique_ptr<AutomationDriver> m_automation;
  std::string m_prefsError;
  std::unique_ptr<StorageUnavailable> m_storageUnavailable;
  std::string m_dataDirectory;
  Renderer* m_renderer = nullptr;
  bool m_quit = false;
  void SetUpRenderQuality();
  void ApplyRenderQuality(int level);
  bool m_firstFrameReported = false;
  int m_renderQuality = -1;
  std::unique_ptr<RenderQualityGovernor> m_governor;
};

}  // namespace engine
