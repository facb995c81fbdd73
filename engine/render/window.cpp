/*
 * Opens an SDL window with an OpenGL ES context and translates SDL events into input and pause
 * calls on a World. Create builds the window in stages, and the destructor undoes whichever stages
 * were reached, so a failed Create cleans up by simply returning. After that, PollEvents is meant
 * to run once per frame: it converts positions to drawable pixels with a lower-left origin,
 * numbers fingers through FingerId and refreshes the screen size through UpdateScreen.
 */
#include "engine/render/window.h"

#include <SDL.h>

#include <epoxy/gl.h>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
  std::unique_ptr<Window> window(new Window());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::Warning("Window: no video device ({0})", SDL_GetError());
    return nullptr;
  }
  // Set only after SDL_InitSubSystem succeeds, so that the destructor's SDL_QuitSubSystem balances
  // it on each later return.
  window->m_videoInitialised = true;
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      options.width, options.height, flags);
  if (!window->m_window) {
    log::Warning("Window: cannot create a window ({0})", SDL_GetError());
    return nullptr;
  }
  window->m_context = SDL_GL_CreateContext(window->m_window);
  if (!window->m_context) {
    log::Warning("Window: no OpenGL ES 3.0 context ({0})", SDL_GetError());
    return nullptr;
  }
  // The swap interval and glGetString below both act on the current context.
  SDL_GL_MakeCurrent(window->m_window, window->m_context);
  // Late swap tearing where the driver has it, plain vsync otherwise.
  if (options.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  log::Info("Window: {0}x{1} drawable, {2}", window->drawableWidth(), window->drawableHeight(),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return window;
}

Window::~Window() {
  // Reverse order of creation: the context goes before its window, and the window before the video
  // subsystem. Each test covers a Create that stopped early.
  if (m_context) SDL_GL_DeleteContext(m_context);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(m_window, &w, &h);
  return h;
}

void Window::MakeCurrent() {
  SDL_GL_MakeCurrent(m_window, m_context);
}

void Window::Swap() {
  SDL_GL_SwapWindow(m_window);
}

void Window::UpdateScreen(World& world) const {
  Screen& screen = world.screen();
  screen.width = drawableWidth();
  screen.height = drawableHeight();
  screen.safeArea = Rect{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  float ddpi = 0.0F;
  // If SDL cannot report a density, screen.dpi keeps its earlier value.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(m_window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0F) {
    screen.dpi = ddpi;
  }
}

// Example: fingers A and B get 0 and 1; when A lifts, 0 is free again, so a new finger C gets 0
// while B keeps 1.
int Window::FingerId(int64_t sdlFinger, bool release) {
  auto it = m_fingers.find(sdlFinger);
  int id = 0;
  if (it != m_fingers.end()) {
    id = it->second;
  } else {
    // Tries 0, 1, 2 and so on, scanning the whole map for each candidate, and stops at the first
    // number no finger holds.
    for (bool taken = true; taken;) {
      taken = false;
      for (const auto& [key, used] : m_fingers) taken = taken || used == id;
      if (taken) ++id;
    }
    m_fingers[sdlFinger] = id;
  }
  // Erased only after the id has been read, so the lifting event still carries the number its
  // touch began with.
  if (release) m_fingers.erase(sdlFinger);
  return id;
}

bool Window::PollEvents(World& world) {
  Input& input = world.input();
  int winW = 0;
  int winH = 0;
  SDL_GetWindowSize(m_window, &winW, &winH);
  const float pw = static_cast<float>(drawableWidth());
  const float ph = static_cast<float>(drawableHeight());
  // A 540x960 window with a 1080x1920 drawable gives a scale of 2, so point (100, 200) becomes
  // pixel (200, 1920 - 400) = (200, 1520). A zero window size falls back to 1 instead of dividing
  // by zero.
  const float sx = winW > 0 ? pw / static_cast<float>(winW) : 1.0F;
  const float sy = winH > 0 ? ph / static_cast<float>(winH) : 1.0F;
  // Window points (top-left origin) to drawable pixels (lower-left origin).
  auto toScreen = [&](int x, int y) { return Vec2(static_cast<float>(x) * sx, ph - static_cast<float>(y) * sy); };
  // Buttons other than these three map to -1, which the button case below drops.
  auto button = [](Uint8 b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
  };

  bool keepRunning = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on draining the queue after a quit. The flag is local to this call, so the
        // caller has to act on the false or remember it.
        keepRunning = false;
        break;
      // Touches arrive as finger events; the mouse events SDL synthesises from them would
      // count every touch twice.
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueueMouseMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && button(e.button.button) >= 0) {
          input.QueueMouseButton(button(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                 toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEWHEEL:
        input.QueueScroll(static_cast<float>(e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger positions are normalised to the window with a top-left origin.
        const Vec2 p{e.tfinger.x * pw, (1.0F - e.tfinger.y) * ph};
        const bool up = e.type == SDL_FINGERUP;
        const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                 : up                     ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
        input.QueueTouch(FingerId(e.tfinger.fingerId, up), phase, p);
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            world.SetApplicationPaused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetApplicationPaused(false);
            break;
          // One resize can raise both events; UpdateScreen just reads the current size again, so
          // running it twice gives the same result.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen(world);
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        world.SetApplicationPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.SetApplicationPaused(false);
        break;
      default:
        break;
    }
  }
  return keepRunning;
}

}  // namespace engine
