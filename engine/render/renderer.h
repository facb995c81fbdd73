#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_queue.h"
#include "engine/core/world.h"
#include "engine/render/window.h"

namespace engine {

class Camera;
class GlProgram;
class TextCache;
class TextureCache;

struct RendererOptions {
  WindowOptions window;
  /// The 3D pass is drawn at this fraction of the window's size into a texture and
  /// stretched over the window by one rectangle (nearest samples: at 0.5 every pass pixel
  /// becomes a 2x2 block, and bilinear sampling costs a software GPU more than the smaller
  /// pass saves); the UI is always drawn at full size over it. The lever for slow GPUs.
  float renderScale = 1.0F;
  /// Lighting per pixel instead of per vertex. Per-vertex lighting costs a fraction of the
  /// fill on a software GPU and is the default; the primitives are finely enough
  /// subdivided that it looks the same at phone sizes.
  bool perPixelLighting = false;
  /// Light every lit surface receives regardless of the lights.
  Color ambientLight{0.35F, 0.35F, 0.38F, 1.0F};
  std::string contentDirectory = "content";
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

/// Draws the world into its window, once per frame in the world's render step:
///   1. every enabled camera in depth order into its viewport, with its clear flags and
///      culling mask: opaque meshes front to back, then transparent meshes and 3D texts
///      back to front, then (for the main camera) the particles of the DrawQueue as
///      camera-facing quads;
///   2. the UI: every canvas of the DrawQueue by sorting order, its items in order;
///   3. the frame is presented (window swap) at the end of Render.
/// The frame is drawn straight into the window (a copy of a whole frame costs as much fill
/// as a large mesh on a software GPU); Screenshot draws the last frame again off screen.
///
/// Exists only in window mode; headless worlds have no renderer and everything else works
/// the same. Needs its GL context current on the calling thread (the main thread).
class Renderer : public WorldSystem {
 public:
  /// Opens the window, adds the renderer and a DrawQueue to the world and sets the world's
  /// screen to the drawable size. nullptr (logged) when there is no display or GL ES 3.
  static Renderer* Create(World& world, const RendererOptions& options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(World& world) override;

  [[nodiscard]] Window& window() { return *m_window; }
  void SetContentDirectory(const std::string& dir);
  void SetRenderScale(float scale);
  /// Lighting per pixel (true) or per vertex; takes effect from the next frame.
  void SetPerPixelLighting(bool perPixel);
  [[nodiscard]] bool perPixelLighting() const { return m_options.perPixelLighting; }
  [[nodiscard]] float renderScale() const { return m_options.renderScale; }
  void SetAmbientLight(Color color) { m_options.ambientLight = color; }

  /// Writes the last rendered frame, at window size, as a PNG: it is drawn again off
  /// screen from the world as it is now and the UI and particles that frame drew, which
  /// between frames is exactly the presented picture. False (logged) when no frame has
  /// been rendered yet or the file cannot be written.
  bool Screenshot(const std::string& path);
  /// Pixel size of one unwrapped line of UI text, as the renderer will draw it.
  [[nodiscard]] Vec2 MeasureText(const std::string& text, float fontSize, bool bold);

  /// Draw calls issued by the last frame (tools and benchmarks).
  [[nodiscard]] int drawCalls() const { return m_drawCalls; }

 private:
  struct Impl;
  Renderer() = default;
  bool Init(World& world, const RendererOptions& options);

  RendererOptions m_options;
  World* m_world = nullptr;  // the world this renderer is a system of
  std::unique_ptr<Window> m_window;
  std::unique_ptr<Impl> m_impl;
  int m_drawCalls = 0;
};

}  // namespace engine
