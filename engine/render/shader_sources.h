#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Variants are made by inserting
// #define lines (and, for meshes, the shared lighting code) after the version line (see
// GlProgram::Build).

namespace engine::shaders {

// What both stages of the mesh programs share, put in front of each by the renderer right
// after the version line and the variant's #define lines: the precision of everything that
// follows, the light uniforms and Lighting(). MAX_LIGHTS is defined by the renderer from its
// own limit, so the arrays and the uniforms it loads always agree.
//
// Directional lights carry the direction towards the light with w = 0; point lights their
// position with w = 1 and their range in the colour's alpha (light fades to 0 at range).
inline constexpr const char* kMeshLighting = R"(precision highp float;
precision highp int;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];
uniform vec4 u_lightColor[MAX_LIGHTS];

vec3 Lighting(vec3 p, vec3 n) {
  vec3 sum = u_ambient;
  for (int i = 0; i < MAX_LIGHTS; ++i) {
    if (i >= u_lightCount) break;
    vec3 l = u_lightPos[i].xyz;
    float attenuation = 1.0;
    if (u_lightPos[i].w > 0.5) {
      vec3 d = u_lightPos[i].xyz - p;
      float dist = length(d);
      l = d / max(dist, 1e-4);
      float x = clamp(1.0 - dist / max(u_lightColor[i].a, 1e-4), 0.0, 1.0);
      attenuation = x * x;
    }
    sum += u_lightColor[i].rgb * (max(dot(n, l), 0.0) * attenuation);
  }
  return sum;
}
)";

// Lit meshes. PER_PIXEL moves the lighting from the vertex to the fragment stage;
// ALPHA_CUTOFF enables the "_Cutoff" fill test (kept out of the common variant because a
// shader that may discard loses early depth rejection on software GPUs); TEXTURED samples
// the material's texture. Each variant passes on only the varyings it reads: on a
// software GPU every varying costs triangle setup on the drawing thread and interpolation
// per pixel, and a texture lookup behind a uniform branch is paid even when not taken.
// BATCHED (only with per-vertex lighting, untextured, without cutoff) takes many small
// meshes in one draw: their vertices arrive already in world space with their
// material's colour and emission, and the vertex stage computes the final colour.
inline constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#ifdef BATCHED
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec3 a_emission;
out vec4 v_color;
#endif
uniform mat4 u_mvp;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
#ifdef TEXTURED
out vec2 v_uv;
#elif defined(ALPHA_CUTOFF)
out vec3 v_local;
#endif
#ifdef PER_PIXEL
out vec3 v_worldPos;
out vec3 v_normal;
#elif !defined(BATCHED)
out vec3 v_light;
#endif

void main() {
#ifdef BATCHED
  // Lighting is linear in the colour, so folding the material in here gives what the
  // fragment stage of the other variants computes from the interpolated light.
  vec3 n = normalize(a_normal);
  v_color = vec4(a_color.rgb * Lighting(a_position, n) + a_emission, a_color.a);
  gl_Position = u_mvp * vec4(a_position, 1.0);
#else
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 n = normalize(u_normalMatrix * a_normal);
#ifdef TEXTURED
  v_uv = a_uv;
#elif defined(ALPHA_CUTOFF)
  v_local = a_position;
#endif
#ifdef PER_PIXEL
  v_worldPos = world.xyz;
  v_normal = n;
#else
  v_light = Lighting(world.xyz, n);
#endif
  gl_Position = u_mvp * vec4(a_position, 1.0);
#endif
}
)";

inline constexpr const char* kMeshFragment = R"(#version 300 es
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_cutoff;
uniform sampler2D u_texture;
#ifdef TEXTURED
in vec2 v_uv;
#elif defined(ALPHA_CUTOFF)
in vec3 v_local;
#endif
#ifdef BATCHED
in vec4 v_color;
#elif defined(PER_PIXEL)
in vec3 v_worldPos;
in vec3 v_normal;
#else
in vec3 v_light;
#endif
out vec4 o_color;

void main() {
#ifdef BATCHED
  o_color = v_color;
#else
#ifdef TEXTURED
  vec4 tex = texture(u_texture, v_uv);
#else
  vec4 tex = vec4(1.0);
#endif
#ifdef ALPHA_CUTOFF
  // The fill value: the texture's alpha, or the angle around local Y from +Z towards +X.
#ifdef TEXTURED
  float fill = tex.a;
#else
  float fill = fract(atan(v_local.x, v_local.z) / 6.2831853 + 1.0);
#endif
  if (fill < u_cutoff) discard;
#endif
#ifdef PER_PIXEL
  vec3 light = Lighting(v_worldPos, normalize(v_normal));
#else
  vec3 light = v_light;
#endif
  vec4 base = u_color * tex;
  o_color = vec4(base.rgb * light + u_emission, base.a);
#endif
}
)";

// Flat quads: UI items (positions in window pixels), 3D text and particles. u_mode: 0 solid
// colour, 1 colour times an RGBA texture, 2 colour times a coverage texture (text),
// 3 a soft round particle. u_fill: 0 none, 1 horizontal, 2 vertical, 3 radial.
// TEXT_ONLY builds the text mode alone, for texts without rounding or fill: most UI
// pixels are text, and the general program pays for every mode's branch on every pixel
// on a software GPU. It writes exactly what mode 2 of the general program writes.
inline constexpr const char* kQuadVertex = R"(#version 300 es
precision highp float;
precision highp int;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision highp float;
precision highp int;
uniform int u_mode;
uniform sampler2D u_texture;
uniform vec2 u_size;
uniform float u_radius;
uniform int u_fill;
uniform float u_fillAmount;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
#ifdef TEXT_ONLY
void main() {
  vec4 c = v_color;
  c.a *= texture(u_texture, v_uv).r;
  if (c.a <= 0.0) discard;
  o_color = c;
}
#else
void main() {
  vec4 c = v_color;
  if (u_mode == 1) {
    c *= texture(u_texture, v_uv);
  } else if (u_mode == 2) {
    c.a *= texture(u_texture, v_uv).r;
  } else if (u_mode == 3) {
    float r = length(v_uv - 0.5) * 2.0;
    c.a *= clamp((1.0 - r) * 2.0, 0.0, 1.0);
  }
  if (u_radius > 0.0) {
    vec2 p = (v_uv - 0.5) * u_size;
    vec2 q = abs(p) - (u_size * 0.5 - vec2(u_radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - u_radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (u_fill == 1 && v_uv.x > u_fillAmount) discard;
  if (u_fill == 2 && v_uv.y > u_fillAmount) discard;
  if (u_fill == 3) {
    // Radial fills start at the bottom and run clockwise.
    vec2 v = v_uv - 0.5;
    float a = atan(-v.x, -v.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    if (a > u_fillAmount) discard;
  }
  if (c.a <= 0.0) discard;
  o_color = c;
}
#endif
)";

// The 3D pass drawn at a reduced scale, stretched over the window: a rectangle of two
// triangles made from the vertex ids (no buffers), sampling the pass's texture.
inline constexpr const char* kUpscaleVertex = R"(#version 300 es
out vec2 v_uv;
void main() {
  // Corners (0,0) (1,0) (0,1), then (0,1) (1,0) (1,1).
  int i = gl_VertexID < 3 ? gl_VertexID : (gl_VertexID == 5 ? 3 : 5 - gl_VertexID);
  vec2 p = vec2(float(i & 1), float((i >> 1) & 1));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUpscaleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = texture(u_texture, v_uv);
}
)";

}  // namespace engine::shaders
