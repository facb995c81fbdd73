#pragma once

#include <memory>
#include <vector>

#include "engine/core/draw_queue.h"
#include "engine/render/gl_program.h"
#include "engine/render/quad_batch.h"

namespace engine {

class TextCache;
class TextureCache;

/// Draws the UI canvases of a frame over the 3D picture, in window pixels: canvases by
/// sorting order (equal orders keep their queue order), items in list order. Solid and
/// rounded quads, sprites, horizontal/vertical/radial fills, text laid out in its item's
/// rectangle (wrapped to its width, aligned per its anchor) and scissor clipping.
/// Needs a current GL context.
class UiPass {
 public:
  /// False (logged) when the program does not build.
  bool Init();
  /// Draws into the bound frame buffer (viewport already set to the window); returns the
  /// number of draw calls.
  int Draw(const std::vector<UiDrawList>& canvases, int width, int height, TextureCache& textures, TextCache& texts);

 private:
  struct Prepared {
    int quad = -1;
    int mode = 0;
    unsigned texture = 0;
    Vec2 size{0.0F};
    const UiDrawItem* item = nullptr;
  };

  GlProgram m_program;
  // Texts, the bulk of the UI's pixels, go through a program that does nothing else.
  GlProgram m_textProgram;
  std::unique_ptr<QuadBatch> m_quads;
  int m_mvp = -1, m_mode = -1, m_size = -1, m_radius = -1, m_fill = -1, m_fillAmount = -1;
  int m_textMvp = -1;
  // Kept between frames so that laying out a frame allocates nothing.
  std::vector<const UiDrawList*> m_lists;
  std::vector<Prepared> m_prepared;
};

}  // namespace engine
