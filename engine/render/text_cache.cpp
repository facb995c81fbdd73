/*
 * Turns strings into single-channel GL textures through SDL_ttf and keeps them for reuse. Get
 * builds a key from the text and its layout, returns the stored texture on a hit, and otherwise
 * renders, flips and uploads a new one. Fonts are opened on demand and shared by rendering and
 * measuring. Init must succeed first, and EndFrame advances the clock that decides which textures
 * expire. The GL context must still be current at destruction, because textures are deleted there.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
// Text not drawn for this many frames loses its texture.
constexpr uint64_t kKeepFrames = 180;

// Anchors run left, centre, right within each row, so the remainder is the column: MiddleCenter is
// 4, and 4 % 3 = 1, centre.
int Column(TextAnchor a) {
  return static_cast<int>(a) % 3;
}
}  // namespace

bool TextCache::Init(std::string regularFont, std::string boldFont) {
  if (TTF_Init() != 0) {
    log::Error("Renderer: SDL_ttf does not start ({0})", TTF_GetError());
    return false;
  }
  // Set only after TTF_Init succeeds, so the destructor's TTF_Quit stays paired with it.
  m_ttfInitialised = true;
  m_paths[0] = std::move(regularFont);
  m_paths[1] = std::move(boldFont);
  // Opening one regular size now exposes a bad path at startup; a missing bold face does not fail
  // Init.
  if (!Font(32, false)) return false;
  return true;
}

TextCache::~TextCache() {
  for (auto& [key, e] : m_entries) {
    if (e.texture.id) glDeleteTextures(1, &e.texture.id);
  }
  // Fonts must be closed before TTF_Quit; null entries are remembered failures.
  for (auto& [key, font] : m_fonts) {
    if (font) TTF_CloseFont(font);
  }
  if (m_ttfInitialised) TTF_Quit();
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const int size = std::clamp(pixelSize, 1, 512);
  auto it = m_fonts.find({size, bold});
  if (it != m_fonts.end()) return it->second;
  const std::string& path = m_paths[bold ? 1 : 0];
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font && bold) {
    // Without the bold face, the regular one drawn emboldened.
    font = TTF_OpenFont(m_paths[0].c_str(), size);
    if (font) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  if (!font) log::Error("Renderer: cannot open font \"{0}\" ({1})", path, TTF_GetError());
  // A failed open is stored as null too, so it is logged once per size and weight and not retried.
  m_fonts[{size, bold}] = font;
  return font;
}

const GlTexture& TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                TextAnchor alignment) {
  static const GlTexture kEmpty;
  if (text.empty()) return kEmpty;
  const int column = wrapWidth > 0 ? Column(alignment) : 0;
  // "HP" at size 24, bold, unwrapped gives "HP", the separator, then "24b00". Size is clamped as
  // in Font, so 600 and 512 share an entry.
  std::string key = text;
  key += '\x1f';
  key += std::to_string(std::clamp(pixelSize, 1, 512));
  key += bold ? 'b' : 'r';
  key += std::to_string(std::max(wrapWidth, 0));
  key += static_cast<char>('0' + column);
  auto it = m_entries.find(key);
  if (it != m_entries.end()) {
    it->second.lastUsed = m_frame;
    return it->second.texture;
  }
  // Inserted before rendering, so a failure leaves an empty texture that later calls reuse. The
  // returned reference survives rehashing, but not removal in EndFrame.
  Entry& entry = m_entries[key];
  entry.lastUsed = m_frame;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return entry.texture;
  // The font object is shared between calls, so alignment is set before each render.
  TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (!surface) {
    log::Warning("Renderer: cannot draw text \"{0}\" ({1})", text, TTF_GetError());
    return entry.texture;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return entry.texture;
  // Coverage only, bottom row first.
  const int w = argb->w;
  const int h = argb->h;
  std::vector<unsigned char> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(argb->pixels) +
                                                      static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
    // GL takes the bottom row first: with h = 3, source row 0 lands in row 2.
    unsigned char* out = &alpha[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)];
    for (int x = 0; x < w; ++x) out[x] = static_cast<unsigned char>(row[x] >> 24);
  }
  SDL_FreeSurface(argb);
  GlTexture& tex = entry.texture;
  glGenTextures(1, &tex.id);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  // Rows are packed without padding; the default alignment of 4 would read a 5-pixel row as 8
  // bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  tex.width = w;
  tex.height = h;
  return tex;
}

Vec2 TextCache::Measure(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  int w = 0;
  int h = 0;
  if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
  // Empty text has no width but keeps the font's height.
  if (font && text.empty()) h = TTF_FontHeight(font);
  return {static_cast<float>(w), static_cast<float>(h)};
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* font = Font(pixelSize, bold);
  return font ? TTF_FontLineSkip(font) : pixelSize;
}

void TextCache::EndFrame() {
  ++m_frame;
  // Sweeping every 60 frames means a texture goes 181 to 240 frames after its last use: last used
  // at 10, it survives frame 180 and goes at 240.
  if (m_frame % 60 != 0) return;
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (m_frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
