#pragma once

#include <string>
#include <unordered_map>

namespace engine {

/// A GL texture and its size in pixels.
struct GlTexture {
  unsigned id = 0;
  int width = 0;
  int height = 0;
};

/// PNG textures from the content directory, loaded with SDL_image on first use and kept
/// for the renderer's lifetime. Rows are flipped on upload so that texture coordinate
/// (0, 0) is the lower-left of the picture, as for every quad the renderer draws.
/// Needs a current GL context.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  void SetContentDirectory(std::string dir) { m_contentDir = std::move(dir); }
  [[nodiscard]] const std::string& contentDirectory() const { return m_contentDir; }
  /// The texture for a resource path ("ui/coin" or "ui/coin.png"). A file that cannot be
  /// read is reported once and then answers an empty texture (id 0), which draws untextured.
  const GlTexture& Get(const std::string& resourcePath);

 private:
  std::string m_contentDir = "content";
  std::unordered_map<std::string, GlTexture> m_textures;
};

}  // namespace engine
