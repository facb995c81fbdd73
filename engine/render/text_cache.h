#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/draw_queue.h"
#include "engine/render/texture_cache.h"

struct _TTF_Font;

namespace engine {

/// Text drawn by SDL_ttf into single-channel coverage textures, white and colour-free, so
/// one texture serves every colour (the shader tints it). Textures are cached by text,
/// pixel size, weight, wrap width and line alignment, and dropped when a few seconds of
/// frames pass without them being drawn (a countdown makes a new text every second).
/// Needs a current GL context.
class TextCache {
 public:
  /// Fails (false, logged) when the fonts cannot be opened.
  bool Init(std::string regularFont, std::string boldFont);
  ~TextCache();
  TextCache() = default;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Texture for `text` at `pixelSize`. With `wrapWidth` > 0, lines break at words to fit
  /// it and are aligned horizontally per `alignment`; with 0 only at newlines. Empty text
  /// answers an empty texture.
  const GlTexture& Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, TextAnchor alignment);
  /// Width and height in pixels of one unwrapped run of text.
  [[nodiscard]] Vec2 Measure(const std::string& text, int pixelSize, bool bold);
  /// Distance between baselines at `pixelSize`.
  [[nodiscard]] int LineHeight(int pixelSize, bool bold);
  /// Advances the frame clock and drops textures unused for a while.
  void EndFrame();
  [[nodiscard]] size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    GlTexture texture;
    uint64_t lastUsed = 0;
  };
  _TTF_Font* Font(int pixelSize, bool bold);

  std::string m_paths[2];
  std::map<std::pair<int, bool>, _TTF_Font*> m_fonts;
  std::unordered_map<std::string, Entry> m_entries;
  uint64_t m_frame = 0;
  bool m_ttfInitialised = false;
};

}  // namespace engine
