/*
 * Draws RenderFrames and the ImGui interface into offscreen targets and shows the result in the
 * window. A frame runs BeginFrame, DrawScene for each camera, DrawOverlay, EndFrame; with a
 * reduced scene scale the 3D view goes to a smaller target, which FinishScene stretches to full
 * size before the interface is drawn. Meshes are uploaded on first use and cached by id, while
 * instances and sprites are sent again for each draw. The methods share one GL context and its
 * state, so several of them put back the depth mask, scissor or bindings that the next one relies
 * on.
 */
#include "platform/render/gl_renderer.h"

// Must come before the GL headers, which declare the extension functions only when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl_window.h"
#include "platform/render/ui_fonts.h"

namespace bf {

namespace {
// The instanced mesh vertex stage; SHADE_IN_VERTEX lights the corners and hands the fragment
// stage a finished colour.
const char* MESH_VS_BODY = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 iM0;
layout(location=4) in vec4 iM1;
layout(location=5) in vec4 iM2;
layout(location=6) in vec4 iM3;
layout(location=7) in vec4 iColor;
layout(location=8) in vec4 iParams;
uniform mat4 uViewProj;
#ifdef SHADE_IN_VERTEX
out vec4 vLit;
#else
out vec3 vNormal; out vec3 vWorld; out vec4 vColor; out vec2 vParams;
#endif
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  mat3 m3 = mat3(m);
  // For rotation * scale, M * S^-2 is the inverse transpose: normals stay right when stretched.
  vec3 s = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
  vec3 normal = m3 * (aNormal / max(s, vec3(1e-8)));
  vec4 color = aColor * iColor;
#ifdef SHADE_IN_VERTEX
  vLit = vec4(Shade(normalize(normal), w.xyz, color.rgb, iParams.xy), color.a);
#else
  vNormal = normal;
  vWorld = w.xyz;
  vColor = color;
  vParams = iParams.xy;
#endif
  gl_Position = uViewProj * w;
})";

// The toon look: ambient from sky and ground, two soft steps of sunlight, the nearest point
// lights, a rim, emission and fog.
const char* SHADE_GLSL = R"(
uniform vec3 uSunDir; uniform vec3 uSunColor; uniform vec3 uSkyAmb; uniform vec3 uGroundAmb;
uniform vec3 uEye; uniform vec3 uFogColor; uniform vec2 uFog;
uniform int uPointCount; uniform vec4 uPointPos[4]; uniform vec3 uPointColor[4];
vec3 Shade(vec3 n, vec3 world, vec3 base, vec2 params) {
  float ndl = dot(n, uSunDir);
  // Two soft steps: shade, light, and a bright band facing the sun.
  float band = smoothstep(0.0, 0.06, ndl) * 0.7 + smoothstep(0.55, 0.6, ndl) * 0.3;
  vec3 light = mix(uGroundAmb, uSkyAmb, n.y * 0.5 + 0.5) + uSunColor * band;
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - world;
    float dist = length(d);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * att * att * smoothstep(0.0, 0.15, dot(n, d / max(dist, 1e-4)));
  }
  vec3 v = normalize(uEye - world);
  float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0) * params.x;
  vec3 col = base * light + rim * mix(vec3(1.0), base, 0.3) * (0.35 + 0.4 * band);
  col = mix(col, base, params.y);
  if (uFog.y > uFog.x) col = mix(col, uFogColor, clamp((length(uEye - world) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0));
  return col;
})";

// Interpolating unit normals across a triangle shortens them, so the per-pixel variant normalises
// again. The other variant only passes on the colour finished at the corners.
const char* MESH_FS_BODY = R"(
out vec4 fragColor;
#ifdef SHADE_IN_VERTEX
in vec4 vLit;
void main() { fragColor = vLit; }
#else
in vec3 vNormal; in vec3 vWorld; in vec4 vColor; in vec2 vParams;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  fragColor = vec4(Shade(n, vWorld, vColor.rgb, vParams), vColor.a);
}
#endif
)";

// A mesh stage's source: lit per pixel, or per corner when `inVertex`.
std::string MeshStage(bool vertexStage, bool inVertex) {
  // GLSL wants the version line before anything else, so the define has to follow it and cannot
  // stand in front of a complete source.
  std::string src = "#version 330 core\n";
  if (inVertex) src += "#define SHADE_IN_VERTEX 1\n";
  // The lighting code joins only the stage that calls Shade: the vertex stage when lighting
  // corners, the fragment stage when lighting pixels.
  if (vertexStage == inVertex) src += SHADE_GLSL;
  return src + (vertexStage ? MESH_VS_BODY : MESH_FS_BODY);
}

// Positions arrive in world space, already turned to the camera by FrameBuilder, so no model
// matrix is needed.
const char* SPRITE_VS = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in float aShape;
layout(location=3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv; out float vShape; out vec4 vColor;
void main() { vUv = aUv; vShape = aShape; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); })";

// The shape number picks the falloff: 0 is a solid ribbon, 1 a particle fading from 0.35 of its
// radius, 2 a shadow fading from 0.5. Pixels with an alpha under 0.004, about one step of 8 bits,
// are dropped since they would hardly change the picture.
const char* SPRITE_FS = R"(#version 330 core
in vec2 vUv; in float vShape; in vec4 vColor;
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (vShape > 0.5) {
    float d = length(vUv * 2.0 - 1.0);
    a = vShape < 1.5 ? 1.0 - smoothstep(0.35, 1.0, d) : 1.0 - smoothstep(0.5, 1.0, d);
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
  if (fragColor.a < 0.004) discard;
})";

// Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3): one triangle that
// covers the whole view without a vertex buffer.
const char* SKY_VS = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: it fills only what nothing else covers
})";

// Each pixel is taken back to a world point on the far plane, and the direction from the eye to it
// picks the colour. Below the horizon the ground colour is reached quickly: at dir.y = -0.25 the
// mix is already complete.
const char* SKY_FS = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj; uniform vec3 uEye; uniform vec3 uTop; uniform vec3 uHorizon; uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w - uEye);
  vec3 col = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(dir.y, 0.0, 1.0), 0.55))
                          : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
  fragColor = vec4(col, 1.0);
})";

const char* UI_VS = R"(#version 330 core
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uProj * vec4(aPos, 0.0, 1.0); })";

const char* UI_FS = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); })";

// For plain shapes: the vertex colour is the result, which saves a texture read per pixel.
const char* UI_FLAT_FS = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })";

// A failed compile is logged and the shader still returned; linking with it then fails, and
// Program reports that with 0.
GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader compile failed: ") + log);
  }
  return s;
}

GLuint Program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error(std::string("shader link failed: ") + log);
    return 0;
  }
  return p;
}

// glUniform calls act on the program in use, so `p` has to be current. A name the program does not
// have gives location -1, which GL ignores without an error.
void SetVec3(GLuint p, const char* name, Vector3 v) {
  glUniform3f(glGetUniformLocation(p, name), v.x, v.y, v.z);
}
void SetColor(GLuint p, const char* name, Color c) {
  glUniform3f(glGetUniformLocation(p, name), c.r, c.g, c.b);
}
void SetMatrix(GLuint p, const char* name, const Matrix4x4& m) {
  // GL_FALSE means no transposing: the array is handed over in column order.
  glUniformMatrix4fv(glGetUniformLocation(p, name), 1, GL_FALSE, m.m);
}
// With a buffer bound, GL reads the pointer argument of attributes and indexed draws as a byte
// offset into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Meshes keep positions, normals and colours interleaved.
struct MeshVertex {
  float p[3], n[3];
  uint32_t c;
};

// A framebuffer with its own colour and depth storage. It has no destructor, so its owner must
// call Release while the GL context is current.
struct Target {
  GLuint fbo = 0, color = 0, depth = 0;
  // Zero names are skipped and all fields reset, so calling it twice or on an unused target does
  // nothing.
  void Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    *this = {};
  }
  // Overwrites the names it holds, so a used target must be released first. It leaves the new
  // framebuffer bound. A sample count of 0 gives ordinary single-sample storage.
  void Create(int w, int h, int samples, bool withDepth = true) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (withDepth) {
      glGenRenderbuffers(1, &depth);
      glBindRenderbuffer(GL_RENDERBUFFER, depth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("offscreen target incomplete");
  }
};
}  // namespace

// The GL copy of one mesh. The weak pointer lets the mesh die while it is cached, and
// CollectUnusedMeshes then frees the buffers.
struct GlRenderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  // A starting value meant to differ from a real mesh version, so that the first Upload fills the
  // buffers.
  uint64_t version = ~0ull;
  unsigned lastUsed = 0;
};

struct GlRenderer::Gpu {
  GLuint meshProgram = 0, vertexLitProgram = 0, spriteProgram = 0, skyProgram = 0, uiProgram = 0,
         uiFlatProgram = 0;
  // One buffer holds the instances of all batches of a frame; each batch points its attributes at
  // its own part.
  GLuint instanceVbo = 0;
  size_t instanceCapacity = 0;
  GLuint spriteVao = 0, spriteVbo = 0;
  GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
  GLuint emptyVao = 0;
  GLuint fontTexture = 0;
  Target draw, resolved, scene;  // scene: the smaller 3D view when scaled
  std::unordered_map<uint64_t, GpuMesh> meshes;
};

// Needs a current GL context, as it calls GL from the start. Shader failures do not stop it: they
// leave ok_ false.
GlRenderer::GlRenderer(std::unique_ptr<GlWindow> window, int samples, bool keepPicture)
    : window_(std::move(window)),
      gpu_(std::make_unique<Gpu>()),
      samples_(samples > 1 ? samples : 0),
      keepPicture_(keepPicture) {
  auto& g = *gpu_;
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  renderer_ = name ? name : "unknown";
  // Software rasterisers pay for every sample; they draw without multisampling.
  if (samples_ > 0 &&
      (renderer_.find("llvmpipe") != std::string::npos || renderer_.find("softpipe") != std::string::npos)) {
    Log::Info("software renderer " + renderer_ + ": multisampling off");
    samples_ = 0;
  }
  g.meshProgram = Program(MeshStage(true, false).c_str(), MeshStage(false, false).c_str());
  g.vertexLitProgram = Program(MeshStage(true, true).c_str(), MeshStage(false, true).c_str());
  g.spriteProgram = Program(SPRITE_VS, SPRITE_FS);
  g.skyProgram = Program(SKY_VS, SKY_FS);
  g.uiProgram = Program(UI_VS, UI_FS);
  g.uiFlatProgram = Program(UI_VS, UI_FLAT_FS);
  ok_ = g.meshProgram && g.vertexLitProgram && g.spriteProgram && g.skyProgram && g.uiProgram &&
        g.uiFlatProgram;
  glGenBuffers(1, &g.instanceVbo);
  glGenVertexArrays(1, &g.emptyVao);

  glGenVertexArrays(1, &g.spriteVao);
  glGenBuffers(1, &g.spriteVbo);
  // The vertex array remembers the layout and its buffer, so DrawSprites only has to bind it and
  // refill the buffer.
  glBindVertexArray(g.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
  const GLsizei ss = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, Offset(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, Offset(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, ss, Offset(offsetof(SpriteVertex, shape)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, ss, Offset(offsetof(SpriteVertex, color)));

  glGenVertexArrays(1, &g.uiVao);
  glGenBuffers(1, &g.uiVbo);
  glGenBuffers(1, &g.uiIbo);
  glBindVertexArray(g.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
  // The index buffer binding is stored in the bound vertex array, which is why this comes after
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiIbo);
  const GLsizei us = sizeof(ImDrawVert);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, us, Offset(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, us, Offset(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, us, Offset(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);

  // The shared font atlas, uploaded for this context.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  UiFonts::Atlas().GetTexDataAsRGBA32(&pixels, &w, &h);
  glGenTextures(1, &g.fontTexture);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  // Only one image level is uploaded. GL's default minifying filter expects mipmaps and would
  // leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// Runs while window_ still exists, since members are destroyed after this body; the GL names have
// to be deleted with the context still there.
GlRenderer::~GlRenderer() {
  auto& g = *gpu_;
  for (auto& [id, m] : g.meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  g.draw.Release();
  g.resolved.Release();
  g.scene.Release();
  GLuint buffers[] = {g.instanceVbo, g.spriteVbo, g.uiVbo, g.uiIbo};
  glDeleteBuffers(4, buffers);
  GLuint vaos[] = {g.spriteVao, g.uiVao, g.emptyVao};
  glDeleteVertexArrays(3, vaos);
  glDeleteTextures(1, &g.fontTexture);
  for (GLuint p :
       {g.meshProgram, g.vertexLitProgram, g.spriteProgram, g.skyProgram, g.uiProgram, g.uiFlatProgram})
    glDeleteProgram(p);
}

// Recreates only the targets whose size or need has changed, so calling it each frame costs
// little.
void GlRenderer::Resize(int width, int height) {
  // Rounds to the nearest pixel and never below one: a width of 1281 at scale 0.5 gives 641.
  int sw = std::max(1, static_cast<int>(static_cast<float>(width) * sceneScale_ + 0.5f));
  int sh = std::max(1, static_cast<int>(static_cast<float>(height) * sceneScale_ + 0.5f));
  if (scaled() && (sw != sceneWidth_ || sh != sceneHeight_ || !gpu_->scene.fbo)) {
    gpu_->scene.Release();
    gpu_->scene.Create(sw, sh, 0);  // a scaled view is already soft: no multisampling
    sceneWidth_ = sw, sceneHeight_ = sh;
  }
  // The resolved target takes either the multisampled picture or the stretched 3D view. Without
  // both, the draw target is already the final picture.
  bool needResolved = samples_ > 0 || scaled();
  // The last condition catches a scale switched on or off at an unchanged size, where the resolved
  // target must appear or go.
  if (width == width_ && height == height_ && (gpu_->resolved.fbo != 0) == needResolved) return;
  width_ = width, height_ = height;
  gpu_->draw.Release();
  gpu_->resolved.Release();
  gpu_->draw.Create(width, height, samples_);
  if (needResolved) gpu_->resolved.Create(width, height, 0, false);  // the interface needs no depth
}

void GlRenderer::SetSceneScale(float scale) {
  float s = std::clamp(scale, 0.25f, 1.0f);
  // Values just under full size count as full size: 0.9995 becomes exactly 1.
  if (s > 0.999f) s = 1.0f;
  if (s == sceneScale_) return;
  sceneScale_ = s;
  // Only frees the smaller target. A new one is made by Resize at the next BeginFrame, so call
  // this between frames.
  if (!scaled()) gpu_->scene.Release(), sceneWidth_ = sceneHeight_ = 0;
}

void GlRenderer::SetVSync(bool on) { window_->SetVSync(on); }

unsigned GlRenderer::finalTarget() const {
  // The single-sampled, full-size picture that EndFrame shows and ReadPixels reads.
  return samples_ > 0 || scaled() ? gpu_->resolved.fbo : gpu_->draw.fbo;
}

void GlRenderer::BeginFrame(int width, int height) {
  // Cached meshes record this number as their last use.
  ++frame_;
  Resize(std::max(1, width), std::max(1, height));
  sceneFinished_ = false;
  int ww = 0, wh = 0;
  window_->DrawableSize(ww, wh);
  // Drawing straight to the window requires a scaled view, no request to keep the picture, no
  // multisampling and a window of exactly the frame's size, because the interface is then drawn
  // there without a further stretch.
  presentDirect_ = scaled() && !keepPicture_ && samples_ == 0 && ww == width_ && wh == height_;
  glBindFramebuffer(GL_FRAMEBUFFER, scaled() ? gpu_->scene.fbo : gpu_->draw.fbo);
  glViewport(0, 0, scaled() ? sceneWidth_ : width_, scaled() ? sceneHeight_ : height_);
  // glClear obeys the scissor and the depth mask, so both are reset first; otherwise old colour or
  // depth could stay behind.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.35f, 0.6f, 0.85f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A scaled 3D view is stretched over the full-size target before the interface draws. When
// nothing reads the picture back, that target is the window itself: one full-screen pass
// fewer, which a software rasteriser feels.
void GlRenderer::FinishScene() {
  // Both DrawOverlay and EndFrame call this. The flag keeps the second call from stretching the 3D
  // view over the finished interface.
  if (sceneFinished_) return;
  sceneFinished_ = true;
  if (!scaled()) return;
  // A blit is clipped by the scissor rectangle, which would leave part of the target unfilled.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->scene.fbo);
  GLuint dst = presentDirect_ ? 0 : gpu_->resolved.fbo;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
  glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // The interface is drawn next, so its target is left bound for reading and drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, dst);
}

// Returns the GL copy of a mesh, sending the data again only when the version has changed. The
// reference stays good until CollectUnusedMeshes erases the entry.
GlRenderer::GpuMesh& GlRenderer::Upload(const MeshPtr& mesh) {
  GpuMesh& gm = gpu_->meshes[mesh->id()];
  gm.lastUsed = frame_;
  if (gm.version == mesh->version()) return gm;
  // The names are made once; a changed mesh refills the same buffers.
  if (!gm.vao) {
    gm.source = mesh;
    glGenVertexArrays(1, &gm.vao);
    glGenBuffers(1, &gm.vbo);
    glGenBuffers(1, &gm.ibo);
  }
  std::vector<MeshVertex> verts(mesh->vertices.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    Vector3 p = mesh->vertices[i];
    // Vertices without a normal point up, and those without a colour are white, so short arrays
    // are allowed.
    Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3::up();
    verts[i] = {{p.x, p.y, p.z},
                {n.x, n.y, n.z},
                PackColor(i < mesh->colors.size() ? mesh->colors[i] : Color::white())};
  }
  glBindVertexArray(gm.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)), verts.data(),
               GL_STATIC_DRAW);
  // Recorded in this mesh's vertex array, so the draw call needs no index buffer of its own.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * 4),
               mesh->indices.data(), GL_STATIC_DRAW);
  const GLsizei s = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, Offset(offsetof(MeshVertex, p)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s, Offset(offsetof(MeshVertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, Offset(offsetof(MeshVertex, c)));
  // Attributes 3 to 8 hold the model matrix, colour and parameters. Divisor 1 moves them on once
  // per instance instead of per vertex; DrawBatches sets their pointers, which differ by batch.
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer binding does not change this mesh's vertex array.
  glBindVertexArray(0);
  gm.indexCount = static_cast<GLsizei>(mesh->indices.size());
  gm.version = mesh->version();
  return gm;
}

void GlRenderer::SetSceneUniforms(const RenderFrame& f) {
  // Both programs declare the same uniforms, so everything below works for either. The chosen one
  // stays in use for the draws that follow.
  GLuint p = f.pixelLighting ? gpu_->meshProgram : gpu_->vertexLitProgram;
  glUseProgram(p);
  SetMatrix(p, "uViewProj", f.projection * f.view);
  SetVec3(p, "uSunDir", f.sunDirection.normalized());
  SetColor(p, "uSunColor", f.sunColor * 0.75f);
  const auto& s = f.settings;
  SetColor(p, "uSkyAmb", s.ambientSkyColor * s.ambientIntensity);
  SetColor(p, "uGroundAmb", s.ambientGroundColor * s.ambientIntensity);
  SetVec3(p, "uEye", f.cameraPosition);
  SetColor(p, "uFogColor", s.fogColor);
  // With fog off the end distance is 0. For a start of 0 or more, the shader's test that the end
  // lies beyond the start then fails and fog is skipped.
  glUniform2f(glGetUniformLocation(p, "uFog"), s.fogStartDistance, s.fog ? s.fogEndDistance : 0.0f);
  // Limited to 4, the size of the shader's light arrays.
  int count = static_cast<int>(std::min<size_t>(f.pointLights.size(), 4));
  glUniform1i(glGetUniformLocation(p, "uPointCount"), count);
  for (int i = 0; i < count; ++i) {
    const auto& l = f.pointLights[static_cast<size_t>(i)];
    char posName[24], colorName[24];
    std::snprintf(posName, sizeof posName, "uPointPos[%d]", i);
    std::snprintf(colorName, sizeof colorName, "uPointColor[%d]", i);
    // The fourth component carries the range. The shader divides by it, so it is kept above zero:
    // at distance 5 with range 10 the falloff is 0.5, squared to 0.25.
    glUniform4f(glGetUniformLocation(p, posName), l.position.x, l.position.y, l.position.z,
                std::max(0.01f, l.range));
    SetColor(p, colorName, l.color);
  }
}

// Clears only inside the scissor rectangle set by DrawScene, so a second camera leaves the rest of
// the picture alone.
void GlRenderer::ClearView(const RenderFrame& f) {
  if (f.clear == CameraClearFlags::SolidColor) {
    glClearColor(f.background.r, f.background.g, f.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (f.clear == CameraClearFlags::Depth || f.clear == CameraClearFlags::Sky) {
    // The sky later covers each pixel that solid geometry leaves open, so clearing the colour
    // would be wasted work. Depth mode keeps the colour on purpose, to draw over an earlier
    // camera.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// Drawn after the solid geometry, behind it: the sky shades only the pixels left uncovered.
void GlRenderer::DrawSky(const RenderFrame& f) {
  if (f.clear != CameraClearFlags::Sky) return;
  GLuint p = gpu_->skyProgram;
  glUseProgram(p);
  // The inverse takes screen positions back into the world, where the shader finds the direction
  // of view.
  SetMatrix(p, "uInvViewProj", (f.projection * f.view).Inverse());
  SetVec3(p, "uEye", f.cameraPosition);
  SetColor(p, "uTop", f.settings.skyTopColor);
  SetColor(p, "uHorizon", f.settings.skyHorizonColor);
  SetColor(p, "uGround", f.settings.ambientGroundColor);
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1.0, the same value the cleared buffer holds; a strict less-than would
  // reject all of it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // The covering triangle runs counter-clockwise, while DrawBatches treats clockwise as the front,
  // so culling would remove it.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // The shader makes its own corners, but the core profile still wants some vertex array bound.
  glBindVertexArray(gpu_->emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sends all instances once, then makes one instanced draw per batch. It relies on FrameBuilder's
// order, with solid batches before transparent ones.
void GlRenderer::DrawBatches(const RenderFrame& f) {
  auto& g = *gpu_;
  size_t bytes = f.instances.size() * sizeof(InstanceData);
  glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
  if (bytes > g.instanceCapacity) {
    // Grows by half more than needed, so a slowly rising instance count does not reallocate each
    // frame: 1000 bytes reserve 1500.
    g.instanceCapacity = bytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), f.instances.data());
  // A lambda because it is needed twice: DrawSky switches the program and turns culling off, so
  // the mesh state must be set again after it.
  auto meshState = [&] {
    SetSceneUniforms(f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise fronts, as the meshes are wound
  };
  meshState();
  bool skyDrawn = false;
  for (const MeshBatch& b : f.batches) {
    if (b.transparent && !skyDrawn) {  // see-through shapes blend over the sky
      DrawSky(f);
      meshState();
      skyDrawn = true;
    }
    if (b.transparent) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      // See-through shapes are still hidden by solid ones in front, but write no depth, so they do
      // not hide what is drawn after them.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    GpuMesh& gm = Upload(b.mesh);
    glBindVertexArray(gm.vao);
    // Attribute pointers take the buffer bound at the moment they are set, and Upload may have
    // bound the mesh's own vertex buffer.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    const GLsizei s = sizeof(InstanceData);
    // The draw call takes no instance offset, so the pointers themselves start at the batch's
    // first instance.
    size_t base = b.firstInstance * sizeof(InstanceData);
    // A mat4 attribute takes four slots, one per column of four floats, hence the 16 byte steps.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, s,
                            Offset(base + offsetof(InstanceData, model) + c * 16));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, s, Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, s, Offset(base + offsetof(InstanceData, params)));
    glDrawElementsInstanced(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
  }
  // Without a transparent batch the sky is still due; it comes after all solid shapes here too.
  if (!skyDrawn) DrawSky(f);
  glDisable(GL_CULL_FACE);
  // Culling stays off for the sprites, and depth writes are on again because glClear needs them.
  glDepthMask(GL_TRUE);
}

// Draws shadows first, then blended sprites, then glowing ones. All are tested against the depth
// of the meshes, so DrawBatches has to run before.
void GlRenderer::DrawSprites(const RenderFrame& f) {
  auto& g = *gpu_;
  glUseProgram(g.spriteProgram);
  SetMatrix(g.spriteProgram, "uViewProj", f.projection * f.view);
  glBindVertexArray(g.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.spriteVbo);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  auto draw = [](const std::vector<SpriteVertex>& v) {
    if (v.empty()) return;
    // Replaces the whole buffer for each list, so the three draws can share it without keeping
    // offsets.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(SpriteVertex)), v.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
  };
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the shadows slightly towards the viewer in depth, so they win against the ground in
  // almost the same place.
  glPolygonOffset(-1.0f, -1.0f);
  draw(f.shadows);
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw(f.alphaSprites);
  // Adds light to what is there. Sums do not depend on order, so these sprites need no sorting.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  draw(f.additiveSprites);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawScene(const RenderFrame& f) {
  Rect v = f.viewport;
  // The viewport comes in full-size pixels, but the scaled target is smaller: a width of 640 at
  // scale 0.5 becomes 320.
  if (scaled()) v = Rect(v.x * sceneScale_, v.y * sceneScale_, v.width * sceneScale_, v.height * sceneScale_);
  glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
             static_cast<GLsizei>(v.height));
  // glClear ignores the viewport, so the scissor has to keep ClearView inside this camera's
  // rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
            static_cast<GLsizei>(v.height));
  ClearView(f);
  DrawBatches(f);
  DrawSprites(f);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawOverlay(ImDrawData* data) {
  // Comes before the early return, so the 3D view is brought to full size even when there is no
  // interface to draw.
  FinishScene();
  if (!data || data->CmdListsCount == 0) return;
  auto& g = *gpu_;
  glViewport(0, 0, width_, height_);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha is blended by its own factors, so the target's alpha grows with coverage instead of
  // being multiplied by itself.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  float l = data->DisplayPos.x, r = l + data->DisplaySize.x, t = data->DisplayPos.y,
        b = t + data->DisplaySize.y;
  // Bottom and top are passed so that y grows downwards, as ImGui's coordinates do.
  Matrix4x4 projection = Matrix4x4::Ortho(l, r, b, t, -1.0f, 1.0f);
  // Uniforms belong to a program, so both get the projection now and the loop can switch freely
  // between them.
  glUseProgram(g.uiFlatProgram);
  SetMatrix(g.uiFlatProgram, "uProj", projection);
  glUseProgram(g.uiProgram);
  SetMatrix(g.uiProgram, "uProj", projection);
  glUniform1i(glGetUniformLocation(g.uiProgram, "uTex"), 0);
  GLuint program = g.uiProgram;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.fontTexture);
  glBindVertexArray(g.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.uiIbo);
  GLuint bound = g.fontTexture;
  // Converts interface units to target pixels; the lower limit of 1 avoids dividing by an empty
  // display size.
  float scaleY = static_cast<float>(height_) / std::max(1.0f, data->DisplaySize.y);
  float scaleX = static_cast<float>(width_) / std::max(1.0f, data->DisplaySize.x);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      // Draw callbacks are skipped, not run.
      if (cmd.UserCallback) continue;
      float x0 = (cmd.ClipRect.x - l) * scaleX, y0 = (cmd.ClipRect.y - t) * scaleY;
      float x1 = (cmd.ClipRect.z - l) * scaleX, y1 = (cmd.ClipRect.w - t) * scaleY;
      // An empty clip rectangle shows nothing, and a negative size would be a GL error in
      // glScissor.
      if (x1 <= x0 || y1 <= y0) continue;
      // ImGui measures from the top, GL from the bottom. At height 720, a clip from y 100 to 200
      // gives a scissor starting at 520, 100 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height_) - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      // Text uses the font atlas (no texture named), pictures name their own and plain shapes
      // read none.
      auto named = static_cast<TextureId>(reinterpret_cast<uintptr_t>(cmd.TextureId));
      GLuint wanted = named == FLAT_SHAPES ? g.uiFlatProgram : g.uiProgram;
      if (wanted != program) glUseProgram(program = wanted);
      GLuint texture = named && named != FLAT_SHAPES ? named : g.fontTexture;
      // The flat program reads no texture, so nothing is bound for it; `bound` still names the
      // last one and saves repeated binds.
      if (program == g.uiProgram && texture != bound) glBindTexture(GL_TEXTURE_2D, bound = texture);
      // Indices count from the command's own first vertex, which lets 16-bit indices serve lists
      // of more than 65536 vertices.
      glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                               sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               Offset(cmd.IdxOffset * sizeof(ImDrawIdx)), static_cast<GLint>(cmd.VtxOffset));
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::CollectUnusedMeshes() {
  // Meshes that died or went unused for a while give their buffers back.
  for (auto it = gpu_->meshes.begin(); it != gpu_->meshes.end();) {
    // A mesh left out for more than 600 frames, about ten seconds at 60 per second, is dropped
    // even if it still lives. Upload builds it anew when it is next drawn.
    if (it->second.source.expired() || frame_ - it->second.lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, so the loop moves on without touching the removed one.
      it = gpu_->meshes.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::EndFrame() {
  auto& g = *gpu_;
  // Covers frames for which DrawOverlay was not called; otherwise it does nothing.
  FinishScene();
  if (presentDirect_) {
    window_->Swap();
    hasFrame_ = false;  // the window's picture cannot be read back
    // The cache is searched only every 300 frames, here and at the normal end below.
    if (frame_ % 300 == 0) CollectUnusedMeshes();
    return;
  }
  GLuint finished = finalTarget();
  // With a scaled view the interface was drawn into the resolved target already, so there is
  // nothing left to resolve.
  if (samples_ > 0 && !scaled()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.draw.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolved.fbo);
    // Resolving samples needs equal source and target sizes, so the stretch to the window has to
    // be a second blit.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    finished = g.resolved.fbo;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, finished);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  int ww = 0, wh = 0;
  window_->DrawableSize(ww, wh);
  // Stretches the picture when the window's drawable size differs from the frame's.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  window_->Swap();
  hasFrame_ = true;
  if (frame_ % 300 == 0) CollectUnusedMeshes();
}

// Draws the frame's meshes into a new texture that the caller owns and gives back through
// ReleaseTexture. Particles, lines and shadows are left out, and the frame's viewport is not used.
// Bad sizes or an incomplete target give 0.
TextureId GlRenderer::RenderToTexture(const RenderFrame& f, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  GLint previousFbo = 0, previousViewport[4] = {0, 0, 0, 0};
  // The framebuffer, viewport and scissor switch are saved, so this can be called in the middle of
  // a frame.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo);
  glGetIntegerv(GL_VIEWPORT, previousViewport);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // Drawn multisampled when the window is, then resolved into the texture.
  Target draw;
  draw.Create(width, height, samples_);
  GLuint texture = 0, resolved = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &resolved);
  glBindFramebuffer(GL_FRAMEBUFFER, resolved);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glBindFramebuffer(GL_FRAMEBUFFER, draw.fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // Zero alpha leaves the background see-through wherever no mesh is drawn, unless the frame
    // asks for a sky.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawBatches(f);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, draw.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    Log::Error("icon target incomplete");
  }
  draw.Release();
  // Only the framebuffer goes; the texture attached to it lives on.
  glDeleteFramebuffers(1, &resolved);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo));
  glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  // The font texture is bound again, not whatever was bound before.
  glBindTexture(GL_TEXTURE_2D, gpu_->fontTexture);
  if (!complete) {
    glDeleteTextures(1, &texture);
    return 0;
  }
  return texture;
}

TextureId GlRenderer::CreateTexture(int width, int height, const uint8_t* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return 0;
  // Textures keep their bottom row first, as the interface's pictures expect.
  const size_t row = static_cast<size_t>(width) * 4;
  // The input has its top row first, so rows are copied in reverse: with height 3, row 0 receives
  // source row 2.
  std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(rgba + row * static_cast<size_t>(height - 1 - y), row,
                flipped.data() + row * static_cast<size_t>(y));
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  glBindTexture(GL_TEXTURE_2D, gpu_->fontTexture);
  return texture;
}

void GlRenderer::ReleaseTexture(TextureId texture) {
  GLuint name = texture;
  // 0 means no texture, the value the creating methods return on failure, and is ignored.
  if (name) glDeleteTextures(1, &name);
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  // False before the first finished frame, and after a frame that was drawn straight to the
  // window.
  if (!hasFrame_) return false;
  width = width_, height = height_;
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, finalTarget());
  // Rows are packed without padding, matching the buffer size computed above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Rows come bottom-up; pictures are stored top-down.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> line(row);
  // Swaps rows from the outside in: with height 5, rows 0 and 4, then 1 and 3. The middle row
  // stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::copy(a, a + row, line.data());
    std::copy(b, b + row, a);
    std::copy(line.data(), line.data() + row, b);
  }
  // Blending leaves varying alpha in the target; the returned picture is made fully opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace bf
