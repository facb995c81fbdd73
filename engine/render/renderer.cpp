#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// The lights one draw takes; the shaders' light arrays are sized from this (MAX_LIGHTS).
constexpr int kMaxLights = 4;

struct MeshProgram {
  GlProgram program;
  int mvp = -1, model = -1, normalMatrix = -1, ambient = -1, lightCount = -1, lightPos = -1, lightColor = -1;
  int color = -1, emission = -1, cutoff = -1, texture = -1;
  uint64_t lightsSetFor = 0;  // the pass whose lights are loaded

  bool Build(bool perPixel, bool cutoffTest, bool textured, bool batched = false) {
    std::string prelude = "#define MAX_LIGHTS " + std::to_string(kMaxLights) + "\n";
    if (batched) prelude += "#define BATCHED\n";
    if (perPixel) prelude += "#define PER_PIXEL\n";
    if (cutoffTest) prelude += "#define ALPHA_CUTOFF\n";
    if (textured) prelude += "#define TEXTURED\n";
    prelude += shaders::kMeshLighting;
    if (!program.Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, prelude)) return false;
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
    texture = program.Uniform("u_texture");
    program.Use();
    glUniform1i(texture, 0);
    return true;
  }
};

struct QuadProgram {
  GlProgram program;
  int mvp = -1, mode = -1, texture = -1, size = -1, radius = -1, fill = -1, fillAmount = -1;

  bool Build(const char* name, std::string_view defines = {}) {
    if (!program.Build(name, shaders::kQuadVertex, shaders::kQuadFragment, defines)) return false;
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

/// A colour buffer (a render buffer, or a texture to be drawn from) with a depth buffer,
/// as a frame buffer object.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0, texture = 0;
  int width = 0, height = 0;

  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = Target{};
  }
  bool Ensure(int w, int h, bool asTexture = false) {
    if (fbo && w == width && h == height && (texture != 0) == asTexture) return true;
    Release();
    width = w;
    height = h;
    if (asTexture) {
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
      glGenRenderbuffers(1, &color);
      glBindRenderbuffer(GL_RENDERBUFFER, color);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    }
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    if (texture)
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    else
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
  PrimitiveMesh mesh;  // the renderer's mesh at the subdivision its size on screen needs
  int run = -1;        // the batch this draw went into, or -1 when drawn on its own
};

/// A vertex of the batch of small meshes: in world space, with its material's colours.
struct BatchVertex {
  Vec3 position;
  Vec3 normal;
  Vec4 color;
  Vec3 emission;
};

/// What one opaque draw puts into the batch; equal keys give equal batch contents.
struct BatchKey {
  const GpuMesh* mesh;  // null when the draw is not batched
  Mat4 model;
  Color color;
  Color emission;
  bool operator==(const BatchKey&) const = default;
};

/// Consecutive opaque draws that share the batch program, as one range of the batch.
struct BatchRun {
  int firstIndex = 0;
  int indexCount = 0;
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
  MeshProgram meshPrograms[8];  // [perPixel * 4 + cutoff * 2 + textured]
  bool meshProgramBuilt[8] = {};
  QuadProgram quadProgram;
  QuadProgram textProgram;  // 3D texts
  // Stretches the reduced 3D pass over the window; its quad comes from the vertex ids.
  GlProgram upscaleProgram;
  GLuint emptyVao = 0;
  // Small untextured opaque meshes are drawn many to a draw: each draw costs more driver
  // work on a software GPU than transforming a few hundred vertices on the CPU.
  MeshProgram batchProgram;
  bool batchProgramBuilt = false;
  GLuint batchVao = 0, batchVbo = 0, batchIbo = 0;
  std::vector<BatchVertex> batchVertices;
  std::vector<uint32_t> batchIndices;
  std::vector<BatchRun> batchRuns;
  std::vector<const GpuMesh*> batchMeshes;  // per opaque draw: its mesh when batchable
  // The batch as last uploaded, per opaque draw: a pass that would build the same batch
  // (a still bomb, every frame between the player's turns) reuses it as it is, which
  // spares transforming and uploading every small mesh again.
  std::vector<BatchKey> batchKeys, lastBatchKeys;
  std::vector<int> lastBatchRunOf;
  UiPass ui;
  Target frame;  // only for screenshots: the window's frame drawn again off screen
  Target scene;  // the 3D pass at a reduced render scale, as a texture
  bool hasFrame = false;
  // What the last presented frame drew from the DrawQueue, for drawing it again.
  std::vector<UiDrawList> lastCanvases;
  std::vector<ParticleDrawItem> lastParticles;
  uint64_t passSerial = 0;
  int drawCalls = 0;

  std::vector<MeshRenderer*> renderers;
  std::vector<TextMesh*> textMeshes;
  std::vector<Light*> lights;
  std::vector<MeshDraw> opaque;
  std::vector<TransparentDraw> transparent;
  std::vector<Light*> chosenLights;
  std::vector<std::pair<float, const ParticleDrawItem*>> particleOrder;
  Vec4 lightPos[kMaxLights];
  Vec4 lightColor[kMaxLights];
  int lightCount = 0;
  Color ambient;
  bool perPixel = false;

  MeshProgram* ProgramFor(bool cutoffTest, bool textured) {
    const int index = (perPixel ? 4 : 0) + (cutoffTest ? 2 : 0) + (textured ? 1 : 0);
    if (!meshProgramBuilt[index]) {
      meshProgramBuilt[index] = true;
      if (!meshPrograms[index].Build(perPixel, cutoffTest, textured)) return nullptr;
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
    std::vector<Light*>& chosen = chosenLights;
    chosen = lights;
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

  void DrawMesh(const MeshRenderer& r, const PrimitiveMesh& mesh, const Mat4& model, const Mat4& vp,
                MeshProgram*& current, bool& mirrored) {
    const Material& m = r.material;
    const float cutoff = m.cutoff();
    const GLuint tex = m.texture.empty() ? 0 : textures.Get(m.texture).id;
    MeshProgram* p = ProgramFor(cutoff > 0.0F, tex != 0);
    if (!p) return;
    UseMeshProgram(*p, current);
    const GpuMesh& gpu = meshes.Get(mesh);
    const Mat4 mvp = vp * model;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(p->mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(p->emission, m.emission.r, m.emission.g, m.emission.b);
    if (cutoff > 0.0F) glUniform1f(p->cutoff, cutoff);
    if (tex) glBindTexture(GL_TEXTURE_2D, tex);
    // A mirroring transform (negative scale on an odd number of axes) turns the winding.
    const bool mirror = glm::determinant(glm::mat3(model)) < 0.0F;
    if (mirror != mirrored) {
      mirrored = mirror;
      glFrontFace(mirror ? GL_CCW : GL_CW);
    }
    glBindVertexArray(gpu.vao);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(std::max(gpu.vertexCount - 1, 0)), gpu.indexCount,
                        GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  }

  /// The batch's program and vertex arrays, made on first use.
  MeshProgram* BatchProgram() {
    if (!batchProgramBuilt) {
      batchProgramBuilt = true;
      if (!batchProgram.Build(false, false, false, true)) return nullptr;
      glGenVertexArrays(1, &batchVao);
      glBindVertexArray(batchVao);
      glGenBuffers(1, &batchVbo);
      glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
      glGenBuffers(1, &batchIbo);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIbo);
      constexpr auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, color)));
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, emission)));
      glBindVertexArray(0);
    }
    return batchProgram.program.id() ? &batchProgram : nullptr;
  }

  /// Whether a mesh can join the batch: lit per vertex, untextured, without cutoff, and
  /// small. Everything else about it is carried per vertex.
  const GpuMesh* Batchable(const MeshRenderer& r, const PrimitiveMesh& mesh) {
    if (perPixel || !r.material.texture.empty() || r.material.cutoff() > 0.0F) return nullptr;
    const GpuMesh& gpu = meshes.Get(mesh);
    return gpu.data.vertices.empty() ? nullptr : &gpu;
  }

  /// Groups runs of consecutive batchable draws of the sorted opaque list into the batch
  /// buffers, in the same order, and uploads them. Runs of a single draw stay single.
  void BuildBatches() {
    std::vector<const GpuMesh*>& gpus = batchMeshes;
    gpus.assign(opaque.size(), nullptr);
    for (size_t i = 0; i < opaque.size(); ++i) gpus[i] = Batchable(*opaque[i].renderer, opaque[i].mesh);
    batchKeys.clear();
    for (size_t i = 0; i < opaque.size(); ++i) {
      const Material& m = opaque[i].renderer->material;
      batchKeys.push_back(gpus[i] ? BatchKey{gpus[i], opaque[i].model, m.color, m.emission} : BatchKey{});
    }
    if (batchKeys == lastBatchKeys && !batchRuns.empty()) {
      for (size_t i = 0; i < opaque.size(); ++i) opaque[i].run = lastBatchRunOf[i];
      return;
    }
    batchVertices.clear();
    batchIndices.clear();
    batchRuns.clear();
    for (size_t i = 0; i < opaque.size();) {
      size_t end = i;
      while (end < opaque.size() && gpus[end]) ++end;
      if (end - i < 2) {
        i = std::max(end, i + 1);
        continue;
      }
      if (!BatchProgram()) return;
      BatchRun run;
      run.firstIndex = static_cast<int>(batchIndices.size());
      for (; i < end; ++i) {
        MeshDraw& d = opaque[i];
        const MeshData& data = gpus[i]->data;
        const Material& m = d.renderer->material;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.model)));
        const Vec4 color(m.color.r, m.color.g, m.color.b, m.color.a);
        const Vec3 emission(m.emission.r, m.emission.g, m.emission.b);
        const auto base = static_cast<uint32_t>(batchVertices.size());
        for (const MeshVertex& v : data.vertices) {
          batchVertices.push_back({Vec3(d.model * Vec4(v.position, 1.0F)), normalMatrix * v.normal, color, emission});
        }
        // A mirroring transform turns the winding; the batch is drawn with one front face.
        const bool mirror = glm::determinant(glm::mat3(d.model)) < 0.0F;
        for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
          batchIndices.push_back(base + data.indices[t]);
          batchIndices.push_back(base + data.indices[t + (mirror ? 2 : 1)]);
          batchIndices.push_back(base + data.indices[t + (mirror ? 1 : 2)]);
        }
        d.run = static_cast<int>(batchRuns.size());
      }
      run.indexCount = static_cast<int>(batchIndices.size()) - run.firstIndex;
      batchRuns.push_back(run);
    }
    lastBatchKeys = batchKeys;
    lastBatchRunOf.resize(opaque.size());
    for (size_t i = 0; i < opaque.size(); ++i) lastBatchRunOf[i] = opaque[i].run;
    if (batchRuns.empty()) return;
    glBindVertexArray(batchVao);
    glBindBuffer(GL_ARRAY_BUFFER, batchVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices.size() * sizeof(BatchVertex)),
                 batchVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices.size() * sizeof(uint32_t)),
                 batchIndices.data(), GL_STREAM_DRAW);
  }

  void DrawRun(const BatchRun& run, const Mat4& vp, MeshProgram*& current, bool& mirrored) {
    const bool switched = current != &batchProgram;
    UseMeshProgram(batchProgram, current);
    if (switched) glUniformMatrix4fv(batchProgram.mvp, 1, GL_FALSE, glm::value_ptr(vp));
    if (mirrored) {
      mirrored = false;
      glFrontFace(GL_CW);
    }
    glBindVertexArray(batchVao);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(batchVertices.size() - 1), run.indexCount, GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(static_cast<uintptr_t>(run.firstIndex) * sizeof(uint32_t)));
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

  /// Draws the cameras and the UI of the last frame's lists into `output` (0: the
  /// window), `width` x `height` pixels, the 3D pass at `scale` of that. False when a
  /// frame buffer cannot be made.
  bool DrawFrame(World& world, GLuint output, int width, int height, float scale);
};

Renderer* Renderer::Create(World& world, const RendererOptions& options) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->Init(world, options)) return nullptr;
  if (!world.GetSystem<DrawQueue>()) world.AddSystem(std::make_unique<DrawQueue>());
  return world.AddSystem(std::move(renderer));
}

bool Renderer::Init(World& world, const RendererOptions& options) {
  m_world = &world;
#if defined(__GLIBC__)
  // A software GPU allocates and frees megabytes of binning memory and vertex buffers on
  // the drawing thread every frame. With glibc's defaults that memory goes back to the
  // system at the end of each frame and every page faults in afresh in the next, which
  // cost about a fifth of the frame; kept in the heap it is reused.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  m_options = options;
  m_options.renderScale = std::clamp(options.renderScale, 0.1F, 1.0F);
  m_window = Window::Create(options.window);
  if (!m_window) return false;
  if (IMG_Init(IMG_INIT_PNG) == 0) log::Warning("Renderer: SDL_image without PNG support ({0})", IMG_GetError());
  m_impl = std::make_unique<Impl>();
  m_impl->textures.SetContentDirectory(options.contentDirectory);
  if (!m_impl->texts.Init(options.font, options.boldFont)) return false;
  m_impl->perPixel = options.perPixelLighting;
  if (!m_impl->quadProgram.Build("quad") || !m_impl->textProgram.Build("text", "#define TEXT_ONLY\n") ||
      !m_impl->ui.Init() || !m_impl->ProgramFor(false, false) ||
      !m_impl->upscaleProgram.Build("upscale", shaders::kUpscaleVertex, shaders::kUpscaleFragment)) {
    return false;
  }
  m_window->UpdateScreen(world);
  return true;
}

Renderer::~Renderer() {
  if (m_window) m_window->MakeCurrent();
  if (m_impl) {
    m_impl->frame.Release();
    m_impl->scene.Release();
    if (m_impl->batchVao) glDeleteVertexArrays(1, &m_impl->batchVao);
    if (m_impl->emptyVao) glDeleteVertexArrays(1, &m_impl->emptyVao);
    if (m_impl->batchVbo) glDeleteBuffers(1, &m_impl->batchVbo);
    if (m_impl->batchIbo) glDeleteBuffers(1, &m_impl->batchIbo);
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

void Renderer::SetRenderScale(float scale) {
  m_options.renderScale = std::clamp(scale, 0.1F, 1.0F);
}

void Renderer::SetPerPixelLighting(bool perPixel) {
  m_options.perPixelLighting = perPixel;
  if (m_impl) m_impl->perPixel = perPixel;
}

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
  // The queue is emptied at the end of the frame; a screenshot draws this frame again
  // from the copy. Assigning over last frame's lists reuses their storage.
  if (DrawQueue* queue = world.GetSystem<DrawQueue>()) {
    im.lastCanvases = queue->canvases;
    im.lastParticles = queue->particles;
  } else {
    im.lastCanvases.clear();
    im.lastParticles.clear();
  }
  im.drawCalls = 0;
  im.ambient = m_options.ambientLight;
  if (!im.DrawFrame(world, 0, width, height, m_options.renderScale)) return;
  m_window->Swap();
  im.texts.EndFrame();
  im.hasFrame = true;
  m_drawCalls = im.drawCalls;
}

bool Renderer::Impl::DrawFrame(World& world, GLuint output, int width, int height, float scale) {
  const bool scaled = scale < 0.999F;
  GLuint targetFbo = output;
  int targetWidth = width;
  int targetHeight = height;
  if (scaled) {
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    if (!scene.Ensure(sw, sh, true)) return false;
    targetFbo = scene.fbo;
    targetWidth = sw;
    targetHeight = sh;
  }
  Collect(world);

  // ---- 3D: every camera in depth order ----
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glViewport(0, 0, targetWidth, targetHeight);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  Camera* mainCamera = Camera::main(world);
  const std::vector<Camera*> cameras = Camera::allCameras(world);
  // Parts of the window no camera clears start black (the window's buffer holds an older
  // frame or garbage after a swap). The usual first camera clears the whole window
  // itself, and a second full clear costs real fill on a software GPU.
  const auto firstUnder = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->drawOverUi; });
  const Camera* first = firstUnder == cameras.end() ? nullptr : *firstUnder;
  const bool firstClearsAll = first && first->clearFlags != CameraClearFlags::Depth &&
                              first->clearFlags != CameraClearFlags::Nothing && first->rect.x <= 0.0F &&
                              first->rect.y <= 0.0F && first->rect.x + first->rect.width >= 1.0F &&
                              first->rect.y + first->rect.height >= 1.0F;
  if (!firstClearsAll) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  const float toTarget = static_cast<float>(targetWidth) / static_cast<float>(width);

  // One camera's pass into the bound framebuffer; `pixelScale` scales window pixels to it.
  const auto drawCamera = [&](Camera* camera, float pixelScale) {
    const Rect px = camera->pixelRect();
    const int vx = static_cast<int>(std::lround(px.x * pixelScale));
    const int vy = static_cast<int>(std::lround(px.y * pixelScale));
    const int vw = static_cast<int>(std::lround(px.width * pixelScale));
    const int vh = static_cast<int>(std::lround(px.height * pixelScale));
    if (vw <= 0 || vh <= 0) return;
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
    const Mat4 projection = camera->projectionMatrix();
    const Mat4 vp = projection * view;
    const Frustum frustum(vp);
    const Vec3 camPos = camera->transform().position();
    const Vec3 camFwd = camera->transform().forward();
    ++passSerial;
    ChooseLights(camPos);

    opaque.clear();
    transparent.clear();
    quads.Clear();
    for (MeshRenderer* r : renderers) {
      if (!(camera->cullingMask & (1u << (static_cast<unsigned>(r->object().layer()) & 31u)))) continue;
      const Mat4& model = r->transform().localToWorldMatrix();
      const MeshBounds& local = r->localBounds();
      const Vec3 centre = Vec3(model * Vec4(local.center(), 1.0F));
      const float maxScale =
          std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
      const float radius = glm::length(local.size()) * 0.5F * maxScale;
      if (!frustum.Intersects(centre, radius)) continue;
      const float depth = glm::dot(centre - camPos, camFwd);
      if (r->material.transparent) {
        transparent.push_back({r, -1, 0, model, depth});
      } else {
        // Pixels per world unit at the mesh's distance, from the projection's scale.
        const Mat4& proj = projection;
        const float w = proj[3][3] > 0.5F ? 1.0F : depth;
        const float pixelsPerUnit = w > 1e-4F ? proj[1][1] * static_cast<float>(vh) * 0.5F * maxScale / w : 0.0F;
        opaque.push_back({r, model, depth, r->mesh.WithDetailFor(pixelsPerUnit)});
      }
    }
    for (TextMesh* t : textMeshes) {
      if (!(camera->cullingMask & (1u << (static_cast<unsigned>(t->object().layer()) & 31u)))) continue;
      GLuint texture = 0;
      const int quad = AddTextQuad(*t, texture);
      if (quad < 0) continue;
      const Vec3 pos = t->transform().position();
      transparent.push_back({nullptr, quad, texture, Mat4(1.0F), glm::dot(pos - camPos, camFwd)});
    }
    std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.depth < b.depth; });
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentDraw& a, const TransparentDraw& b) { return a.depth > b.depth; });

    // Particles of the main camera's pass join the batch after the texts.
    const int firstParticle = quads.count();
    if (camera == mainCamera && !lastParticles.empty()) {
      particleOrder.clear();
      for (const ParticleDrawItem& p : lastParticles) {
        if (camera->cullingMask & (1u << (static_cast<unsigned>(p.layer) & 31u))) {
          particleOrder.emplace_back(glm::dot(p.position - camPos, camFwd), &p);
        }
      }
      std::sort(particleOrder.begin(), particleOrder.end(),
                [](const auto& a, const auto& b) { return a.first > b.first; });
      const Vec3 right = camera->transform().right();
      const Vec3 up = camera->transform().up();
      for (const auto& [d, p] : particleOrder) {
        const Vec3 r = right * (p->size * 0.5F);
        const Vec3 u = up * (p->size * 0.5F);
        const Vec3 corners[4] = {p->position - r - u, p->position + r - u, p->position + r + u, p->position - r + u};
        quads.Add(corners, p->color);
      }
    }
    if (quads.count() > 0) quads.Upload();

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
    BuildBatches();
    int lastRun = -1;
    for (const MeshDraw& d : opaque) {
      if (d.run < 0) {
        DrawMesh(*d.renderer, d.mesh, d.model, vp, current, mirrored);
      } else if (d.run != lastRun) {
        lastRun = d.run;
        DrawRun(batchRuns[static_cast<size_t>(d.run)], vp, current, mirrored);
      }
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    bool textVpSet = false;
    for (const TransparentDraw& d : transparent) {
      if (d.renderer) {
        if (!current) glEnable(GL_CULL_FACE);
        DrawMesh(*d.renderer, d.renderer->mesh, d.model, vp, current, mirrored);
        continue;
      }
      // Texts in a row share the text program and its matrix.
      if (current || !textVpSet) {
        current = nullptr;
        textProgram.program.Use();
        if (!textVpSet) glUniformMatrix4fv(textProgram.mvp, 1, GL_FALSE, glm::value_ptr(vp));
        textVpSet = true;
        glDisable(GL_CULL_FACE);
      }
      glBindTexture(GL_TEXTURE_2D, d.textTexture);
      quads.Draw(d.textQuad, 1);
      ++drawCalls;
    }
    if (quads.count() > firstParticle) {
      quadProgram.program.Use();
      glUniformMatrix4fv(quadProgram.mvp, 1, GL_FALSE, glm::value_ptr(vp));
      quadProgram.Set(3);
      glDisable(GL_CULL_FACE);
      quads.Draw(firstParticle, quads.count() - firstParticle);
      ++drawCalls;
    }
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
  };
  for (Camera* camera : cameras) {
    if (!camera->drawOverUi) drawCamera(camera, toTarget);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);

  glBindFramebuffer(GL_FRAMEBUFFER, output);
  glViewport(0, 0, width, height);
  if (scaled) {
    // The reduced pass is stretched over the whole window by one textured rectangle. A
    // scaled glBlitFramebuffer costs a software GPU about twice as much, and a single
    // oversized triangle misses its rectangle fast path; either made the reduced scale
    // slower than full size.
    if (!emptyVao) glGenVertexArrays(1, &emptyVao);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    upscaleProgram.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.texture);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDepthMask(GL_TRUE);
    ++drawCalls;
  }

  // ---- UI overlay at full size ----
  if (!lastCanvases.empty()) drawCalls += ui.Draw(lastCanvases, width, height, textures, texts);

  // ---- cameras drawn over the interface (3D items flying to a counter), at full size ----
  for (Camera* camera : cameras) {
    if (!camera->drawOverUi) continue;
    drawCamera(camera, 1.0F);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
  }
  return true;
}

bool Renderer::Screenshot(const std::string& path) {
  Impl& im = *m_impl;
  if (!im.hasFrame) {
    log::Warning("Renderer: no frame rendered yet for screenshot \"{0}\"", path);
    return false;
  }
  m_window->MakeCurrent();
  // Frames go straight to the window, whose buffer is undefined once presented, so the
  // last frame is drawn again into an off-screen buffer of the window's size: the same
  // draws from the world as it is now and the UI and particles the frame drew. Taken
  // between frames, as tools and tests do, that is exactly the presented picture (the
  // world only changes within a frame); a change made after the frame shows in it.
  const int w = m_window->drawableWidth();
  const int h = m_window->drawableHeight();
  if (w <= 0 || h <= 0 || !im.frame.Ensure(w, h)) return false;
  const int drawCalls = im.drawCalls;
  im.ambient = m_options.ambientLight;
  const bool drawn = im.DrawFrame(*m_world, im.frame.fbo, w, h, m_options.renderScale);
  im.drawCalls = drawCalls;
  if (!drawn) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, im.frame.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The off-screen buffer is only for screenshots; its memory goes back until the next.
  im.frame.Release();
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
