/*
 * Turns a resource path into an uploaded OpenGL texture, decoding the file only the first time
 * that path is asked for. Get stores the map entry before it loads, so a failure is remembered
 * just like a success. The destructor deletes the GL names, so the context must still be current
 * when the cache goes.
 */
#include "engine/render/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace engine {

TextureCache::~TextureCache() {
  for (auto& [path, tex] : m_textures) {
    if (tex.id) glDeleteTextures(1, &tex.id);
  }
}

const GlTexture& TextureCache::Get(const std::string& resourcePath) {
  auto it = m_textures.find(resourcePath);
  if (it != m_textures.end()) return it->second;
  // References to unordered_map elements survive rehashing, so textures handed out earlier stay
  // valid as entries are added. The key is the path as passed, before any extension is appended.
  GlTexture& tex = m_textures[resourcePath];

  std::string file = m_contentDir + "/" + resourcePath;
  // The length test keeps size() - 4 from wrapping below zero.
  if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    log::Warning("Renderer: cannot load texture \"{0}\" ({1})", file, IMG_GetError());
    return tex;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    log::Warning("Renderer: cannot convert texture \"{0}\" ({1})", file, SDL_GetError());
    return tex;
  }
  const int w = rgba->w;
  const int h = rgba->h;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  const auto* src = static_cast<const unsigned char*>(rgba->pixels);
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // Copied row by row because pitch may exceed w * 4 bytes. With h = 3, source row 0 lands in
    // row 2 and source row 2 in row 0.
    std::memcpy(&pixels[static_cast<size_t>(h - 1 - y) * row],
                src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
  }
  SDL_FreeSurface(rgba);

  glGenTextures(1, &tex.id);
  glBindTexture(GL_TEXTURE_2D, tex.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  tex.width = w;
  tex.height = h;
  return tex;
}

}  // namespace engine
