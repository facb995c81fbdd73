#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/world.h"

struct SDL_Window;

namespace engine {

struct WindowOptions {
  std::string title = "defuse";
  /// Window size in screen points. The content is laid out for a 1080x1920 portrait
  /// reference and scales to whatever size the window has.
  int width = 540;
  int height = 960;
  bool resizable = true;
  /// Never shown (tests, capture); rendering and screenshots still work.
  bool hidden = false;
  /// Wait for the display's refresh on present.
  bool vsync = true;
};

/// An SDL window with an OpenGL ES 3.0 context, and the bridge from SDL's events to the
/// world: pointer input, focus and quit. SDL's top-left origin is flipped to the engine's
/// lower-left, and window points are scaled to drawable pixels, so input positions and
/// world.screen() agree on every display.
///
/// SDL_VIDEODRIVER=offscreen gives a context without any display (through EGL).
class Window {
 public:
  /// nullptr (with the reason logged) when there is no video device or no GL ES 3 context.
  static std::unique_ptr<Window> Create(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drains SDL's event queue into the world's input and pause state and keeps
  /// world.screen() at the drawable size (safe area: the whole window). Returns false
  /// once the user has asked to quit.
  bool PollEvents(World& world);
  /// Writes the drawable size and a full safe area into world.screen().
  void UpdateScreen(World& world) const;

  [[nodiscard]] int drawableWidth() const;
  [[nodiscard]] int drawableHeight() const;
  void MakeCurrent();
  void Swap();
  [[nodiscard]] SDL_Window* handle() const { return m_window; }

 private:
  Window() = default;
  /// A small, stable finger id for an SDL touch (lowest free number, released on lift).
  int FingerId(int64_t sdlFinger, bool release);

  SDL_Window* m_window = nullptr;
  void* m_context = nullptr;
  bool m_videoInitialised = false;
  std::map<int64_t, int> m_fingers;
};

}  // namespace engine
