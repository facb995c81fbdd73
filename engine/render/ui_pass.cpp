/*
 * Lays UI items out as quads and draws them back to front, one call per quad. Init must succeed
 * first, since it builds the two shader programs and the batch that Draw relies on. Draw then
 * makes two passes: the first turns the sorted canvases into batch quads and matching Prepared
 * records, the second walks those records in the same order and sets scissor, program, uniforms
 * and texture. Order alone decides what covers what, because depth testing is off.
 */
#include "engine/render/ui_pass.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/shader_sources.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

// Shader modes (see the quad program).
constexpr int kSolid = 0;
constexpr int kTextured = 1;
constexpr int kText = 2;

// The result goes to the shader as u_fill. Without a default label the compiler can warn about an
// enumerator that has no case; such a value would return 0, like None.
int FillCode(ImageFill fill) {
  switch (fill) {
    case ImageFill::Horizontal:
      return 1;
    case ImageFill::Vertical:
      return 2;
    case ImageFill::Radial360:
      return 3;
    case ImageFill::None:
      break;
  }
  return 0;
}

}  // namespace

bool UiPass::Init() {
  if (!m_program.Build("ui", shaders::kQuadVertex, shaders::kQuadFragment)) return false;
  m_mvp = m_program.Uniform("u_mvp");
  m_mode = m_program.Uniform("u_mode");
  m_size = m_program.Uniform("u_size");
  m_radius = m_program.Uniform("u_radius");
  m_fill = m_program.Uniform("u_fill");
  m_fillAmount = m_program.Uniform("u_fillAmount");
  m_program.Use();
  // glUniform1i writes to the program in use, hence Use() first. Unit 0 matches the GL_TEXTURE0
  // that Draw activates.
  glUniform1i(m_program.Uniform("u_texture"), 0);
  if (!m_textProgram.Build("ui text", shaders::kQuadVertex, shaders::kQuadFragment, "#define TEXT_ONLY\n"))
    return false;
  m_textMvp = m_textProgram.Uniform("u_mvp");
  m_textProgram.Use();
  glUniform1i(m_textProgram.Uniform("u_texture"), 0);
  m_quads = std::make_unique<QuadBatch>();
  return true;
}

int UiPass::Draw(const std::vector<UiDrawList>& canvases, int width, int height, TextureCache& textures,
                 TextCache& texts) {
  // The pointers collected in m_lists and m_prepared refer to the caller's canvases, so they hold
  // only during this call; both vectors are cleared before they are refilled.
  std::vector<const UiDrawList*>& lists = m_lists;
  lists.clear();
  for (const UiDrawList& l : canvases) lists.push_back(&l);
  std::stable_sort(lists.begin(), lists.end(),
                   [](const UiDrawList* a, const UiDrawList* b) { return a->sortingOrder < b->sortingOrder; });

  // Lay every item out into the batch first, so the quads go to the GPU in one upload.
  std::vector<Prepared>& prepared = m_prepared;
  prepared.clear();
  m_quads->Clear();
  for (const UiDrawList* list : lists) {
    for (const UiDrawItem& item : list->items) {
      Prepared p;
      p.item = &item;
      const Vec2 origin = item.corners[0];
      // Corner 1 lies along the lower edge from corner 0 and corner 3 up the side, so the edge
      // lengths give the item's size even when it is rotated.
      const Vec2 along = item.corners[1] - item.corners[0];
      const Vec2 upward = item.corners[3] - item.corners[0];
      const float w = glm::length(along);
      const float h = glm::length(upward);
      p.size = {w, h};
      if (!item.text.empty()) {
        // The text block sits inside the item's rectangle per its anchor, in the
        // rectangle's own axes (so rotated rectangles carry rotated text).
        const int px = static_cast<int>(std::lround(item.fontSize));
        const GlTexture& tex = texts.Get(item.text, px, item.bold, static_cast<int>(std::lround(w)), item.alignment);
        // A skipped text gets no record and no draw call. The size tests also keep the divisions
        // by w and h below from dividing by zero.
        if (!tex.id || w <= 0.0F || h <= 0.0F) continue;
        const auto tw = static_cast<float>(tex.width);
        const auto th = static_cast<float>(tex.height);
        // Alignment values run row by row over a 3x3 grid from the top left: 5 gives column 2 and
        // row 1, the right edge at middle height.
        const int column = static_cast<int>(item.alignment) % 3;
        const int row = static_cast<int>(item.alignment) / 3;
        // With w = 200, a centred text of tw = 50 starts at 75, and one of tw = 240 starts at -20,
        // overhanging both sides equally. Rounding keeps the offset to whole pixels.
        const float x = std::round(column == 0 ? 0.0F : column == 1 ? (w - tw) * 0.5F : w - tw);
        const float y = std::round(row == 0 ? h - th : row == 1 ? (h - th) * 0.5F : 0.0F);
        const Vec2 u = along / w;
        const Vec2 v = upward / h;
        const Vec2 c0 = origin + u * x + v * y;
        const Vec3 corners[4] = {Vec3(c0, 0), Vec3(c0 + u * tw, 0), Vec3(c0 + u * tw + v * th, 0),
                                 Vec3(c0 + v * th, 0)};
        p.quad = m_quads->Add(corners, item.color);
        p.mode = kText;
        p.texture = tex.id;
        p.size = {tw, th};
      } else {
        const Vec3 corners[4] = {Vec3(item.corners[0], 0), Vec3(item.corners[1], 0), Vec3(item.corners[2], 0),
                                 Vec3(item.corners[3], 0)};
        p.quad = m_quads->Add(corners, item.color);
        if (!item.sprite.empty()) {
          p.texture = textures.Get(item.sprite).id;
          // A sprite without a texture keeps the record's default mode 0, which is kSolid, and so
          // is drawn as a plain quad.
          if (p.texture) p.mode = kTextured;
        }
      }
      prepared.push_back(p);
    }
  }
  if (prepared.empty()) return 0;
  m_quads->Upload();

  const Mat4 mvp = glm::ortho(0.0F, static_cast<float>(width), 0.0F, static_cast<float>(height), -1.0F, 1.0F);
  m_textProgram.Use();
  glUniformMatrix4fv(m_textMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  m_program.Use();
  glUniformMatrix4fv(m_mvp, 1, GL_FALSE, glm::value_ptr(mvp));
  // Mirrors which program is bound, so it has to start as false after m_program.Use(); the
  // uniforms set in the loop go to whichever program is current.
  bool textProgram = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1 gives
  // 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  int draws = 0;
  bool scissor = false;
  for (const Prepared& p : prepared) {
    const UiDrawItem& item = *p.item;
    if (item.clipped) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      // Edges round outward so partly covered pixels are kept: x = 10.4 with width 5.2 becomes 10
      // to 16. glScissor rejects negative sizes, hence the clamp to 0.
      const int x0 = static_cast<int>(std::floor(item.clip.x));
      const int y0 = static_cast<int>(std::floor(item.clip.y));
      const int x1 = static_cast<int>(std::ceil(item.clip.x + item.clip.width));
      const int y1 = static_cast<int>(std::ceil(item.clip.y + item.clip.height));
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    // Texts have neither rounding nor fill, so the text-only program draws them alike.
    const bool text = p.mode == kText;
    if (text != textProgram) {
      textProgram = text;
      (text ? m_textProgram : m_program).Use();
    }
    if (!text) {
      glUniform1i(m_mode, p.mode);
      glUniform2f(m_size, p.size.x, p.size.y);
      // The radius is capped at half the shorter side: a 100x40 quad asking for 30 gets 20.
      glUniform1f(m_radius, std::min(item.cornerRadius, std::min(p.size.x, p.size.y) * 0.5F));
      glUniform1i(m_fill, FillCode(item.fill));
      glUniform1f(m_fillAmount, std::clamp(item.fillAmount, 0.0F, 1.0F));
    }
    if (p.texture) glBindTexture(GL_TEXTURE_2D, p.texture);
    m_quads->Draw(p.quad, 1);
    ++draws;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
  return draws;
}

}  // namespace engine
