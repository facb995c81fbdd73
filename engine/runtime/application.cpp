#include "engine/runtime/application.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <queue>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/content/content_library.h"
#include "engine/core/log.h"
#include "engine/core/log_file.h"
#include "engine/core/world.h"
#include "engine/device/default_data_directory.h"
#include "engine/di/container.h"
#include "engine/physics/physics_world.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/runtime/automation_driver.h"
#include "engine/runtime/content_location.h"
#include "engine/runtime/render_quality.h"
#include "engine/runtime/screen_point.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/storage_unavailable.h"
#include "engine/tween/tweener.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point g_processStart = Clock::now();
constexpr float kFixedStep = 1.0F / 60.0F;

/// Whether `path` now holds the start of a PNG file.
bool IsPngFile(const std::string& path) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::ifstream in(path, std::ios::binary);
  char head[8] = {};
  if (!in.read(head, sizeof head)) return false;
  return std::equal(std::begin(head), std::end(head), std::begin(kSignature),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

// Set by SIGINT and SIGTERM; the loops look at it between frames.
std::atomic<bool> g_stopSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the stop flag is written from a signal handler");

extern "C" void OnStopSignal(int /*signal*/) {
  g_stopSignalled.store(true);
}

}  // namespace

Application::Application(ApplicationOptions options) : m_options(std::move(options)) {}

Application::~Application() {
  // The content library detaches itself from the world; then the world goes (its components
  // may still use the services below while they are destroyed); then the services.
  m_automation.reset();
  m_content.reset();
  m_world.reset();
  m_container.reset();
  m_prefs.reset();
  log::CloseFile();
}

bool Application::Init() {
  const ContentLocation::Result content = ContentLocation::Find(m_options.contentDirectory, m_options.contentSearch,
                                                                ContentLocation::ExecutableDirectory());
  if (!content) {
    log::Error("{0}", ContentLocation::Describe(content));
    return false;
  }
  m_options.contentDirectory = content.directory;
  // Headless runs (tests, CI, servers) have no listener: mix to the silent driver at once
  // instead of probing sound hardware first.
  if (m_options.headless && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // A file grown past the process's size limit (ulimit -f) would end the game with
  // SIGXFSZ in the middle of a save; ignored, the write fails with EFBIG instead and the
  // store reports it like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  m_world = std::make_unique<World>();
  World& w = *m_world;
  if (m_options.seedGiven) w.random().Seed(m_options.seed);
  w.time().targetFrameRate = m_options.fps;
  // Real time counts from the process start; in automation it then advances by the fixed
  // ticks like every other clock.
  w.time().realtimeSinceStartup = std::chrono::duration<double>(Clock::now() - g_processStart).count();

  m_container = std::make_unique<Container>();
  w.SetContainer(m_container.get());
  m_container->BindSingle<World>(w);

  // Order matters: input-driven systems first, the UI's draw lists before the renderer.
  w.AddSystem(std::make_unique<PhysicsWorld>());
  AudioSystem::Of(w);
  Tweener::Of(w);
  w.AddSystem(std::make_unique<UiSystem>());
  EventSystem::Of(w);

  m_dataDirectory = m_options.dataDirectory.empty() ? DefaultDataDirectory() : m_options.dataDirectory;
  auto opened = PlayerPrefs::Open(m_dataDirectory);
  if (opened) {
    // The log goes beside the progress (the data directory now exists), never next to the
    // executable or into the working directory.
    const std::string logFile = (std::filesystem::path(m_dataDirectory) / kLogFileName).string();
    if (const std::string error = log::OpenFile(logFile); !error.empty()) {
      log::Warning("No log file {0}: {1}", logFile, error);
    }
    m_prefs = std::move(opened.prefs);
    m_container->BindSingle<PlayerPrefs>(*m_prefs);
  } else {
    m_prefsError = opened.error;
    log::Error("Stored preferences unavailable: {}", opened.error);
    m_storageUnavailable = std::make_unique<StorageUnavailable>(
        StorageUnavailable{m_dataDirectory, opened.error, [this] { RequestQuit(); }});
    m_container->BindSingle<StorageUnavailable>(*m_storageUnavailable);
  }

  if (!m_options.headless) {
    RendererOptions ro;
    ro.window.width = m_options.width;
    ro.window.height = m_options.height;
    ro.window.hidden = m_options.hiddenWindow;
    ro.renderScale = m_options.renderScale;
    ro.contentDirectory = m_options.contentDirectory;
    if (!m_options.fontSearch.empty()) {
      const ContentLocation::Result fonts =
          ContentLocation::Find({}, m_options.fontSearch, ContentLocation::ExecutableDirectory());
      if (fonts) {
        ro.font = (std::filesystem::path(fonts.directory) / "DejaVuSans.ttf").string();
        ro.boldFont = (std::filesystem::path(fonts.directory) / "DejaVuSans-Bold.ttf").string();
        log::Info("Fonts from {0}", fonts.directory);
      }
    }
    m_renderer = Renderer::Create(w, ro);
    if (!m_renderer) {
      log::Error("No window could be opened (no display?). Run with --headless to play without one.");
      return false;
    }
  }
  if (m_renderer) SetUpRenderQuality();

  m_content = std::make_unique<ContentLibrary>(w, m_options.contentDirectory);
  m_content->InstallSceneBuilder();
  m_container->BindSingle<ContentLibrary>(*m_content);

  m_automation = std::make_unique<AutomationDriver>(w);
  m_automation->screenPointOf = [this](Object& o) { return ScreenPointOf(*m_world, o); };
  m_automation->stepFrame = [this] { StepFrame(kFixedStep); };
  if (m_renderer) {
    m_automation->screenshot = [this](const std::string& path) -> std::string {
      // The image library reports success even when the device refuses the bytes (a full
      // disk, /dev/full): the file must read back as a PNG.
      if (!m_renderer->Screenshot(path) || !IsPngFile(path)) return "the screenshot could not be written to " + path;
      return std::string();
    };
  }

  onStart.Invoke(*this);
  // The first scene is built now, so that the first frame already runs it.
  if (!m_options.scene.empty() && !w.LoadScene(m_options.scene)) {
    log::Error("The first scene \"{}\" could not be loaded", m_options.scene);
  }
  return true;
}

void Application::SetUpRenderQuality() {
  // Whatever is stored, a scale given on the command line wins and stays.
  if (m_options.renderScaleGiven) return;
  int level = kDefaultRenderQuality;
  bool fixed = false;
  if (m_prefs) {
    const auto stored = m_prefs->ReadInt(kRenderQualityKey);
    if (stored.status == PlayerPrefs::IntReading::Status::Integer && stored.value >= 0 &&
        stored.value < static_cast<int64_t>(kRenderQualityLevels.size())) {
      level = static_cast<int>(stored.value);
    } else if (stored.status != PlayerPrefs::IntReading::Status::Absent) {
      log::Warning("Stored \"{}\" is not a level 0…{}: ignored, the default is used",
                   kRenderQualityKey, kRenderQualityLevels.size() - 1);
    }
    const auto fixedReading = m_prefs->ReadInt(kRenderQualityFixedKey);
    if (fixedReading.status == PlayerPrefs::IntReading::Status::Integer &&
        (fixedReading.value == 0 || fixedReading.value == 1)) {
      fixed = fixedReading.value == 1;
    } else if (fixedReading.status != PlayerPrefs::IntReading::Status::Absent) {
      log::Warning("Stored \"{}\" is neither 0 nor 1: ignored, the quality is chosen automatically",
                   kRenderQualityFixedKey);
    }
  }
  ApplyRenderQuality(level);
  if (!fixed) m_governor = std::make_unique<RenderQualityGovernor>(level, RenderQualityGovernor::Settings{});
}

void Application::ApplyRenderQuality(int level) {
  m_renderQuality = level;
  const RenderQualityLevel& q = kRenderQualityLevels.at(static_cast<size_t>(level));
  m_renderer->SetRenderScale(q.renderScale);
  m_renderer->SetPerPixelLighting(q.perPixelLighting);
}

void Application::StepFrame(float deltaTime) {
  World& w = *m_world;
  if (m_renderer && !m_renderer->window().PollEvents(w)) m_quit = true;
  w.Frame(deltaTime);
  if (!m_firstFrameReported && m_options.reportFirstFrame) {
    m_firstFrameReported = true;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
    std::printf("first-frame %.1f\n", ms);
    std::fflush(stdout);
  }
  if (m_options.maxFrames >= 0 && static_cast<int64_t>(w.time().frameCount) >= m_options.maxFrames) m_quit = true;
}

int Application::Run() {
  // Installed here, after the window's own set-up, so that both modes stop the same way.
  g_stopSignalled = false;
  auto* previousInt = std::signal(SIGINT, OnStopSignal);
  auto* previousTerm = std::signal(SIGTERM, OnStopSignal);
  if (m_options.automation) {
    RunAutomation();
  } else {
    RunRealtime();
  }
  if (g_stopSignalled) {
    // Stopped from outside: the game gets the pause an operating system gives an app it is
    // about to end, so it stores what it keeps at a pause; the stores then close as usual.
    log::Info("Stopping on a signal");
    if (!m_world->applicationPaused()) m_world->SetApplicationPaused(true);
  }
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  return 0;
}

bool Application::StopRequested() const {
  return m_quit || g_stopSignalled;
}

void Application::RunRealtime() {
  const auto frameTime = std::chrono::duration<double>(1.0 / std::max(1, m_options.fps));
  auto last = Clock::now();
  while (!StopRequested()) {
    const auto start = Clock::now();
    float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    if (m_world->time().frameCount == 0) dt = kFixedStep;
    // A long stall (debugger, window drag) must not make the game jump ahead.
    dt = std::min(dt, 0.1F);
    StepFrame(dt);
    const auto spent = Clock::now() - start;
    if (m_governor && m_world->time().frameCount > 1) {
      const double frameSeconds = std::max<double>(dt, std::chrono::duration<double>(spent).count());
      if (auto changed = m_governor->AddFrame(std::chrono::duration<double>(spent).count(), frameSeconds)) {
        ApplyRenderQuality(*changed);
        log::Info("Drawing quality {} (render scale {}, lighting per {})", *changed,
                  kRenderQualityLevels.at(static_cast<size_t>(*changed)).renderScale,
                  kRenderQualityLevels.at(static_cast<size_t>(*changed)).perPixelLighting ? "pixel" : "vertex");
        if (m_prefs) m_prefs->SetInt(kRenderQualityKey, *changed);
      }
    }
    if (spent < frameTime) std::this_thread::sleep_for(frameTime - spent);
  }
}

void Application::RunAutomation() {
  // stdin is read on its own thread so that the window keeps answering the system while a
  // script thinks; the world still only moves on "tick".
  struct Inbox {
    std::mutex mutex;
    std::queue<std::string> lines;
    bool eof = false;
  };
  auto inbox = std::make_shared<Inbox>();
  std::thread reader([inbox] {
    std::string line;
    while (std::getline(std::cin, line)) {
      std::lock_guard lock(inbox->mutex);
      inbox->lines.push(line);
    }
    std::lock_guard lock(inbox->mutex);
    inbox->eof = true;
  });
  reader.detach();  // getline cannot be interrupted; the shared inbox outlives this loop

  while (!StopRequested() && !m_automation->quitRequested()) {
    std::optional<std::string> line;
    bool done = false;
    {
      std::lock_guard lock(inbox->mutex);
      if (!inbox->lines.empty()) {
        line = inbox->lines.front();
        inbox->lines.pop();
      } else {
        done = inbox->eof;
      }
    }
    if (line) {
      const std::string answer = m_automation->HandleLine(*line);
      std::fwrite(answer.data(), 1, answer.size(), stdout);
      std::fputc('\n', stdout);
      std::fflush(stdout);
      continue;
    }
    if (done) break;
    if (m_renderer && !m_renderer->window().PollEvents(*m_world)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace engine
