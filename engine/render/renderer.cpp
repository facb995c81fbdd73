#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/light.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quad_batch.h"
#include "engine/render/shader_sources.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_pass.h"

namespace engine {

namespace {

constexpr int kMaxLights = 4;

struct MeshProgram {
  GlProgram program;
  int mvp = -1, model = -1, normalMatrix = -1, ambient = -1, lightCount = -1, lightPos = -1, lightColor = -1;
  int color = -1, emission = -1, cutoff = -1, textured = -1, texture = -1;
  uint64_t lightsSetFor = 0;  // the pass whose lights are loaded

  bool Build(bool perPixel, bool cutoffTest) {
    std::string defines;
    if (perPixel) defines += "#define PER_PIXEL\n";
    if (cutoffTest) defines += "#define ALPHA_CUTOFF\n";
    if (!program.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, defines)) return false;
    mvp = program.Uniform("u_mvp");
    model = program.Uniform("u_model");
    normalMatrix = program.Uniform("u_normalMatrix");
    ambient = program.Uniform("u_ambient");
    lightCount = program.Uniform("u_lightCount");
    lightPos = program.Uniform("u_lightPos");
    lightColor = program.Uniform("u_lightColor");
    color = program.Uniform("u_color");
    emission = program.Uniform("u_emission");
    cutoff = program.Uniform("u_cutoff");
    textured = program.Uniform("u_textured");
    texture = program.Uniform("u_texture");
    program.Use();
    glUniform1i(texture, 0);
    return true;
  }
};

struct QuadProgram {
  GlProgram program;
  int mvp = -1, mode = -1, texture = -1, size = -1, radius = -1, fill = -1, fillAmount = -1;

  bool Build() {
    if (!program.Build("quad", shaders::kQuadVertex, shaders::kQuadFragment)) return false;
    mvp = program.Uniform("u_mvp");
    mode = program.Uniform("u_mode");
    texture = program.Uniform("u_texture");
    size = program.Uniform("u_size");
    radius = program.Uniform("u_radius");
    fill = program.Uniform("u_fill");
    fillAmount = program.Uniform("u_fillAmount");
    program.Use();
    glUniform1i(texture, 0);
    return true;
  }
  void Set(int modeValue, Vec2 sizeValue = Vec2(0.0F), float radiusValue = 0.0F, int fillValue = 0,
           float amount = 1.0F) const {
    glUniform1i(mode, modeValue);
    glUniform2f(size, sizeValue.x, sizeValue.y);
    glUniform1f(radius, radiusValue);
    glUniform1i(fill, fillValue);
    glUniform1f(fillAmount, amount);
  }
};

/// A colour render buffer with a depth buffer, as a frame buffer object.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;

  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = Target{};
  }
  bool Ensure(int w, int h) {
    if (fbo && w == width && h == height) return true;
    Release();
    width = w;
    height = h;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) log::Error("Renderer: a {0}x{1} frame buffer is incomplete", w, h);
    return complete;
  }
};

/// The six planes of a view volume, for rejecting bounding spheres outside it.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& vp) {
    const Vec4 row0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]);
    const Vec4 row1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]);
    const Vec4 row2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]);
    const Vec4 row3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
  }
  [[nodiscard]] bool Intersects(Vec3 centre, float radius) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius * glm::length(Vec3(p))) return false;
    }
    return true;
  }
};

struct MeshDraw {
  const MeshRenderer* renderer;
  Mat4 model;
  float depth;
};

struct TransparentDraw {
  const MeshRenderer* renderer;  // or a text, when null
  int textQuad;
  GLuint textTexture;
  Mat4 model;
  float depth;
};

}  // namespace

struct Renderer::Impl {
  MeshCache meshes;
  TextureCache textures;
  TextCache texts;
  QuadBatch quads;
  MeshProgram meshPrograms[4];  // [perPixel * 2 + cutoff]
  bool meshProgramBuilt[4] = {};
  QuadProgram quadProgram;
  UiPass ui;
  Target frame;
  Target scene;
  bool hasFrame = false;
  uint64_t passSerial = 0;
  int drawCalls = 0;

  std::vector<MeshRenderer*> renderers;
  std::vector<TextMesh*> textMeshes;
  std::vector<Light*> lights;
  std::vector<MeshDraw> opaque;
  std::vector<TransparentDraw> transparent;
  Vec4 lightPos[kMaxLights];
  Vec4 lightColor[kMaxLights];
  int lightCount = 0;
  Color ambient;
  bool perPixel = false;

  MeshProgram* ProgramFor(bool cutoffTest) {
    const int index = (perPixel ? 2 : 0) + (cutoffTest ? 1 : 0);
    if (!meshProgramBuilt[index]) {
      meshProgramBuilt[index] = true;
      if (!meshPrograms[index].Build(perPixel, cutoffTest)) return nullptr;
    }
    return meshPrograms[index].program.id() ? &meshPrograms[index] : nullptr;
  }

  void Collect(World& world) {
    renderers.clear();
    textMeshes.clear();
    lights.clear();
    world.ForEachLoadedObject(false, [this](Object& o) {
      for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
          renderers.push_back(r);
        } else if (auto* t = dynamic_cast<TextMesh*>(c.get())) {
          textMeshes.push_back(t);
        } else if (auto* l = dynamic_cast<Light*>(c.get())) {
          lights.push_back(l);
        }
      }
      return true;
    });
  }

  void ChooseLights(Vec3 cameraPos) {
    // Directional lights first, then point lights by distance, brighter first among equals.
    std::vector<Light*> chosen = lights;
    std::stable_sort(chosen.begin(), chosen.end(), [&](const Light* a, const Light* b) {
      if (a->type != b->type) return a->type == LightType::Directional;
      if (a->type == LightType::Point) {
        const float da = glm::distance(a->transform().position(), cameraPos);
        const float db = glm::distance(b->transform().position(), cameraPos);
        if (da != db) return da < db;
      }
      return a->intensity > b->intensity;
    });
    lightCount = static_cast<int>(std::min<size_t>(chosen.size(), kMaxLights));
    for (int i = 0; i < lightCount; ++i) {
      const Light& l = *chosen[static_cast<size_t>(i)];
      const Vec3 rgb = Vec3(l.color.r, l.color.g, l.color.b) * l.intensity;
      if (l.type == LightType::Directional) {
        lightPos[i] = Vec4(-l.transform().forward(), 0.0F);
        lightColor[i] = Vec4(rgb, 0.0F);
      } else {
        lightPos[i] = Vec4(l.transform().position(), 1.0F);
        lightColor[i] = Vec4(rgb, l.range);
      }
    }
  }

  void UseMeshProgram(MeshProgram& p, MeshProgram*& current) {
    if (current == &p) return;
    current = &p;
    p.program.Use();
    if (p.lightsSetFor != passSerial) {
      p.lightsSetFor = passSerial;
      glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
      glUniform1i(p.lightCount, lightCount);
      glUniform4fv(p.lightPos, kMaxLights, glm::value_ptr(lightPos[0]));
      glUniform4fv(p.lightColor, kMaxLights, glm::value_ptr(lightColor[0]));
    }
  }

  void DrawMesh(const MeshRenderer& r, const Mat4& model, const Mat4& vp, MeshProgram*& current, bool& mirrored) {
    const Material& m = r.material;
    const float cutoff = m.cutoff();
    MeshProgram* p = ProgramFor(cutoff > 0.0F);
    if (!p) return;
    UseMeshProgram(*p, current);
    const GpuMesh& gpu = meshes.Get(r.mesh);
    const Mat4 mvp = vp * model;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p->emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(p->cutoff, cutoff);
    const GLuint tex = m.texture.empty() ? 0 : textures.Get(m.texture).id;
    glUniform1i(p->textured, tex ? 1 : 0);
    if (tex) glBindTexture(GL_TEXTURE_2D, tex);
    // A mirroring transform (negative scale on an odd number of axes) turns the winding.
    const bool mirror = glm::determinant(glm::mat3(model)) < 0.0F;
    if (mirror != mirrored) {
      mirrored = mirror;
      glFrontFace(mirror ? GL_CCW : GL_CW);
    }
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  }

  /// Adds the quad of a 3D text to the batch; -1 when there is nothing to draw.
  int AddTextQuad(const TextMesh& t, GLuint& texture) {
    const GlTexture& tex = texts.Get(t.text, t.fontSize, t.bold, 0, t.textAnchor());
    texture = tex.id;
    if (!tex.id) return -1;
    const float unitsPerPixel = t.characterSize / static_cast<float>(std::max(1, texts.LineHeight(t.fontSize, t.bold)));
    const float w = static_cast<float>(tex.width) * unitsPerPixel;
    const float h = static_cast<float>(tex.height) * unitsPerPixel;
    const int column = static_cast<int>(t.anchor) % 3;
    const int row = static_cast<int>(t.anchor) / 3;
    const float x0 = column == 0 ? 0.0F : column == 1 ? -w * 0.5F : -w;
    const float y0 = row == 0 ? -h : row == 1 ? -h * 0.5F : 0.0F;
    const Mat4& m = t.transform().localToWorldMatrix();
    const Vec3 corners[4] = {Vec3(m * Vec4(x0, y0, 0, 1)), Vec3(m * Vec4(x0 + w, y0, 0, 1)),
                             Vec3(m * Vec4(x0 + w, y0 + h, 0, 1)), Vec3(m * Vec4(x0, y0 + h, 0, 1))};
    return quads.Add(corners, t.color);
  }
};

Renderer* Renderer::Create(World& world, const RendererOptions& options) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->Init(world, options)) return nullptr;
  if (!world.GetSystem<DrawQueue>()) world.AddSystem(std::make_unique<DrawQueue>());
  return world.AddSystem(std::move(renderer));
}

bool Renderer::Init(World& world, const RendererOptions& options) {
  m_options = options;
  m_options.renderScale = std::clamp(options.renderScale, 0.1F, 1.0F);
  m_window = Window::Create(options.window);
  if (!m_window) return false;
  if (IMG_Init(IMG_INIT_PNG) == 0) log::Warning("Renderer: SDL_image without PNG support ({0})", IMG_GetError());
  m_impl = std::make_unique<Impl>();
  m_impl->textures.SetContentDirectory(options.contentDirectory);
  if (!m_impl->texts.Init(options.font, options.boldFont)) return false;
  m_impl->perPixel = options.perPixelLighting;
  if (!m_impl->quadProgram.Build() || !m_impl->ui.Init() || !m_impl->ProgramFor(false)) return false;
  m_window->UpdateScreen(world);
  return true;
}

Renderer::~Renderer() {
  if (m_window) m_window->MakeCurrent();
  if (m_impl) {
    m_impl->frame.Release();
    m_impl->scene.Release();
  }
  // GL objects go before the context that owns them.
  m_impl.reset();
  if (m_window) IMG_Quit();
  m_window.reset();
}

void Renderer::SetContentDirectory(const std::string& dir) {
  m_options.contentDirectory = dir;
  if (m_impl) m_impl->textures.SetContentDirectory(dir);
}

void Renderer::SetRenderScale(float scale) { m_options.renderScale = std::clamp(scale, 0.1F, 1.0F); }

Vec2 Renderer::MeasureText(const std::string& text, float fontSize, bool bold) {
  return m_impl->texts.Measure(text, static_cast<int>(std::lround(fontSize)), bold);
}

void Renderer::Render(World& world) {
  Impl& im = *m_impl;
  m_window->MakeCurrent();
  const int width = m_window->drawableWidth();
  const int height = m_window->drawableHeight();
  if (world.screen().width != width || world.screen().height != height) m_window->UpdateScreen(world);
  if (width <= 0 || height <= 0) return;
  if (!im.frame.Ensure(width, height)) return;
  const float scale = m_options.renderScale;
  const bool scaled = scale < 0.999F;
  Target* target = &im.frame;
  if (scaled) {
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    if (!im.scene.Ensure(sw, sh)) return;
    target = &im.scene;
  }
  im.drawCalls = 0;
  im.ambient = m_options.ambientLight;
  im.Collect(world);

  // ---- 3D: every camera in depth order ----
  glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
  glViewport(0, 0, target->width, target->height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  DrawQueue* queue = world.GetSystem<DrawQueue>();
  Camera* mainCamera = Camera::main(world);
  const std::vector<Camera*> cameras = Camera::allCameras(world);
  // Parts of the window no camera clears start black. The usual first camera clears the
  // whole window itself, and a second full clear costs real fill on a software GPU.
  const bool firstClearsAll = !cameras.empty() && cameras[0]->clearFlags != CameraClearFlags::Depth &&
                              cameras[0]->clearFlags != CameraClearFlags::Nothing && cameras[0]->rect.x <= 0.0F &&
                              cameras[0]->rect.y <= 0.0F && cameras[0]->rect.x + cameras[0]->rect.width >= 1.0F &&
                              cameras[0]->rect.y + cameras[0]->rect.height >= 1.0F;
  if (!firstClearsAll) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const float toTarget = static_cast<float>(target->width) / static_cast<float>(width);

  for (Camera* camera : cameras) {
    const Rect px = camera->pixelRect();
    const int vx = static_cast<int>(std::lround(px.x * toTarget));
    const int vy = static_cast<int>(std::lround(px.y * toTarget));
    const int vw = static_cast<int>(std::lround(px.width * toTarget));
    const int vh = static_cast<int>(std::lround(px.height * toTarget));
    if (vw <= 0 || vh <= 0) continue;
    glViewport(vx, vy, vw, vh);
    if (camera->clearFlags != CameraClearFlags::Nothing) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, vy, vw, vh);
      GLbitfield bits = GL_DEPTH_BUFFER_BIT;
      if (camera->clearFlags != CameraClearFlags::Depth) {
        const Color& bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        bits |= GL_COLOR_BUFFER_BIT;
      }
      glDepthMask(GL_TRUE);
      glClear(bits);
      glDisable(GL_SCISSOR_TEST);
    }

    const Mat4 view = camera->worldToCameraMatrix();
    const Mat4 vp = camera->projectionMatrix() * view;
    const Frustum frustum(vp);
    const Vec3 camPos = camera->transform().position();
    const Vec3 camFwd = camera->transform().forward();
    ++im.passSerial;
    im.ChooseLights(camPos);

    im.opaque.clear();
    im.transparent.clear();
    im.quads.Clear();
    for (MeshRenderer* r : im.renderers) {
      if (!(camera->cullingMask & (1u << (static_cast<unsigned>(r->object().layer()) & 31u)))) continue;
      const Mat4& model = r->transform().localToWorldMatrix();
      const Bounds& local = r->localBounds();
      const Vec3 centre = Vec3(model * Vec4(local.center(), 1.0F));
      const float maxScale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      const float radius = glm::length(local.size()) * 0.5F * maxScale;
      if (!frustum.Intersects(centre, radius)) continue;
      const float depth = glm::dot(centre - camPos, camFwd);
      if (r->material.transparent) {
        im.transparent.push_back({r, -1, 0, model, depth});
      } else {
        im.opaque.push_back({r, model, depth});
      }
    }
    for (TextMesh* t : im.textMeshes) {
      if (!(camera->cullingMask & (1u << (static_cast<unsigned>(t->object().layer()) & 31u)))) continue;
      GLuint texture = 0;
      const int quad = im.AddTextQuad(*t, texture);
      if (quad < 0) continue;
      const Vec3 pos = t->transform().position();
      im.transparent.push_back({nullptr, quad, texture, Mat4(1.0F), glm::dot(pos - camPos, camFwd)});
    }
    std::sort(im.opaque.begin(), im.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    std::stable_sort(im.transparent.begin(), im.transparent.end(),
                     [](const TransparentDraw& a, const TransparentDraw& b) { return a.depth > b.depth; });

    // Particles of the main camera's pass join the batch after the texts.
    int firstParticle = im.quads.count();
    if (camera == mainCamera && queue && !queue->particles.empty()) {
      std::vector<std::pair<float, const ParticleDrawItem*>> order;
      for (const ParticleDrawItem& p : queue->particles) {
        if (camera->cullingMask & (1u << (static_cast<unsigned>(p.layer) & 31u))) {
          order.emplace_back(glm::dot(p.position - camPos, camFwd), &p);
        }
      }
      std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      const Vec3 right = camera->transform().right();
      const Vec3 up = camera->transform().up();
      for (const auto& [d, p] : order) {
        const Vec3 r = right * (p->size * 0.5F);
        const Vec3 u = up * (p->size * 0.5F);
        const Vec3 corners[4] = {p->position - r - u, p->position + r - u, p->position + r + u, p->position - r + u};
        im.quads.Add(corners, p->color);
      }
    }
    if (im.quads.count() > 0) im.quads.Upload();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    MeshProgram* current = nullptr;
    bool mirrored = false;
    for (const MeshDraw& d : im.opaque) im.DrawMesh(*d.renderer, d.model, vp, current, mirrored);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const TransparentDraw& d : im.transparent) {
      if (d.renderer) {
        im.DrawMesh(*d.renderer, d.model, vp, current, mirrored);
        continue;
      }
      current = nullptr;
      im.quadProgram.program.Use();
      glUniformMatrix4fv(im.quadProgram.mvp, 1, GL_FALSE, glm::value_ptr(vp));
      im.quadProgram.Set(2);
      glDisable(GL_CULL_FACE);
      glBindTexture(GL_TEXTURE_2D, d.textTexture);
      im.quads.Draw(d.textQuad, 1);
      ++im.drawCalls;
      glEnable(GL_CULL_FACE);
    }
    if (im.quads.count() > firstParticle) {
      im.quadProgram.program.Use();
      glUniformMatrix4fv(im.quadProgram.mvp, 1, GL_FALSE, glm::value_ptr(vp));
      im.quadProgram.Set(3);
      glDisable(GL_CULL_FACE);
      im.quads.Draw(firstParticle, im.quads.count() - firstParticle);
      ++im.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, im.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, im.frame.fbo);
    glBlitFramebuffer(0, 0, im.scene.width, im.scene.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }

  // ---- UI overlay at full size ----
  glBindFramebuffer(GL_FRAMEBUFFER, im.frame.fbo);
  glViewport(0, 0, width, height);
  if (queue && !queue->canvases.empty()) im.drawCalls += im.ui.Draw(*queue, width, height, im.textures, im.texts);

  // ---- present ----
  glBindFramebuffer(GL_READ_FRAMEBUFFER, im.frame.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  m_window->Swap();
  im.texts.EndFrame();
  im.hasFrame = true;
  m_drawCalls = im.drawCalls;
}

bool Renderer::Screenshot(const std::string& path) {
  Impl& im = *m_impl;
  if (!im.hasFrame) {
    log::Warning("Renderer: no frame rendered yet for screenshot \"{0}\"", path);
    return false;
  }
  m_window->MakeCurrent();
  const int w = im.frame.width;
  const int h = im.frame.height;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, im.frame.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom-up, an image's top-down.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < h; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], &pixels[static_cast<size_t>(y) * row], row);
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), w, h, 32, static_cast<int>(row), SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    log::Warning("Renderer: screenshot \"{0}\" failed ({1})", path, SDL_GetError());
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) log::Warning("Renderer: cannot write screenshot \"{0}\" ({1})", path, IMG_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine
