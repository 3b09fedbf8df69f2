#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/Graphics.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "render/ArtKit.h"
#include "render/GL.h"
#include "render/RenderScale.h"
#include "render/Shaders.h"

namespace kf {
namespace {

// The sun's shadow comes from two maps: one of everything that stands still, drawn again only when
// something of it moves, and a small one of the moving things in view, drawn every frame.
constexpr int kStaticShadowSize = 2048;
constexpr int kMovingShadowSize = 512;
// The static map covers every still caster when they lie within this many metres (the play field
// and its edges); a larger world gets this much around the camera, moved on in quarter steps.
constexpr float kStaticShadowReach = 240.0f;
// A renderer still for this many frames counts as standing still again (a landed kite, a parked
// truck); anything new counts as still until it moves.
constexpr int kSettleFrames = 300;
constexpr int kVariantBits = 16;  // shader variant slots a mesh part is bucketed by
constexpr int kLayerSize = 128;  // every texture lives in one array of 128 x 128 layers
constexpr int kInstanceBuffers = 4;  // shadow and main pass of two cameras before a buffer comes round
constexpr int kMaxLamps = 4;  // the nearest lamps to the camera light the scene
constexpr float kMinShadowIntensity = 0.35f;
// The sky dome: segments around, bands above the horizon (two more below it), six vertices a quad.
constexpr int kSkySegments = 24;
constexpr int kSkyUpperBands = 10;
constexpr int kSkyDomeVertices = (kSkyUpperBands + 2) * kSkySegments * 6;
// Star-sized patches of the sky above the horizon (a tenth of a degree across): a sky's star
// density is the share of them holding a star.
constexpr float kStarSlots = 2.6f * 3.14159265f * 180.0f * 180.0f;

struct Vertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};

struct Instance {
  glm::mat4 model;
  glm::vec4 color;
  glm::vec4 extra;  // texture layer or -1, receives shadows, unlit, unused
};

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t id = 0;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  std::vector<Submesh> parts;
  glm::vec3 center{0.0f};
  float radius = 0;
  bool flat = false;  // lies flat (lawn, road): whatever stands on it hides part of it
  // Frame-local buckets per part: indices of the items that draw it in the current pass.
  struct Bucket {
    std::vector<int> opaque;
    std::vector<int> casters;
  };
  std::vector<Bucket> buckets;  // by part * kVariantBits + variant
};

struct LayerSlot {
  std::weak_ptr<Texture> source;
  uint64_t version = 0;
  int layer = -1;
};

// One renderer's contribution to a frame, gathered once and shared by every camera.
struct Item {
  GpuMesh* mesh;        // what the view draws: the far detail when far, null when too far to draw
  GpuMesh* casterMesh;  // what the still casters' map draws: always the full detail, so a change of
                        // detail never counts as a change of the still shadows
  int part;
  bool textured;
  Instance instance;
  glm::vec3 center;
  float radius;
  uint32_t layerBit;
  bool transparent;
  bool castShadows;
  bool moving;
};

struct Draw {
  GpuMesh* mesh;
  int part;
  int variant;  // shader variant bits of the surfaces: 1 textured, 4 lit by lamps, 8 under moving shadows
  int first;
  int count;
};

// Where a renderer stood in the last frames, to tell still shadow casters from moving ones.
struct Motion {
  const MeshRenderer* renderer = nullptr;
  glm::mat4 model{0.0f};
  int stillFrames = 0;
};

// What a shadow map holds now: the sun's view and every caster drawn into it.
struct ShadowContents {
  glm::mat4 lightViewProjection{0.0f};
  std::vector<uint64_t> draws;  // mesh id, mesh version, part and instance count of each draw
  std::vector<Instance> instances;
  bool valid = false;
  bool Matches(const glm::mat4& light, const std::vector<uint64_t>& d, const std::vector<Instance>& i) const {
    return valid && light == lightViewProjection && d == draws && i.size() == instances.size() &&
           (i.empty() || std::memcmp(i.data(), instances.data(), i.size() * sizeof(Instance)) == 0);
  }
};

struct ShadowMap {
  int size = 0;
  GLuint fbo = 0, depth = 0;
  float texel = 0;  // metres one texel covers
  glm::mat4 lightView{1.0f};
  glm::mat4 lightViewProjection{1.0f};
  glm::vec2 lo{0.0f}, hi{0.0f};  // the covered rectangle in the sun's view
  ShadowContents contents;
  // Depth in [-1, 1] to texture space [0, 1].
  glm::mat4 TextureMatrix() const {
    return glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f)) *
           lightViewProjection;
  }
  bool Covers(const glm::vec3& center, float radius) const {
    const glm::vec3 l(lightView * glm::vec4(center, 1.0f));
    return l.x + radius >= lo.x && l.x - radius <= hi.x && l.y + radius >= lo.y && l.y - radius <= hi.y;
  }
};

// The sun's view: looking along its rays, from the origin.
glm::mat4 LightViewOf(const Light& sun) {
  const glm::vec3 toSun = -glm::normalize(sun.transform().forward());
  const glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::lookAt(glm::vec3(0.0f), -toSun, up);
}

// A camera's rect in pixels of a target of the given size.
glm::ivec4 ViewportOf(const Camera& camera, int screenW, int screenH) {
  int vx = std::clamp(static_cast<int>(std::lround(camera.rect.x * screenW)), 0, screenW);
  int vy = std::clamp(static_cast<int>(std::lround(camera.rect.y * screenH)), 0, screenH);
  int vw = std::clamp(static_cast<int>(std::lround(camera.rect.z * screenW)), 0, screenW - vx);
  int vh = std::clamp(static_cast<int>(std::lround(camera.rect.w * screenH)), 0, screenH - vy);
  return {vx, vy, vw, vh};
}

struct Frustum {
  glm::vec4 planes[6];
  bool Sees(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

Frustum FrustumOf(const glm::mat4& m) {
  Frustum f;
  glm::mat4 t = glm::transpose(m);
  f.planes[0] = t[3] + t[0];
  f.planes[1] = t[3] - t[0];
  f.planes[2] = t[3] + t[1];
  f.planes[3] = t[3] - t[1];
  f.planes[4] = t[3] + t[2];
  f.planes[5] = t[3] - t[2];
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }

// Per-fragment lamp light costs the software rasteriser dearly: only surfaces within a lamp's
// reach take the lamp variant of the shader, and only surfaces where a moving caster's shadow can
// fall look that map up.
int VariantOf(const Item& item, const std::vector<const Light*>& lamps, const ShadowMap* moving) {
  int variant = item.textured ? 1 : 0;
  if (moving && item.instance.extra.y > 0.0f && moving->Covers(item.center, item.radius)) variant |= 8;
  for (const Light* lamp : lamps) {
    float reach = item.radius + lamp->range;
    glm::vec3 d = item.center - lamp->transform().position();
    if (glm::dot(d, d) < reach * reach) return variant | 4;
  }
  return variant;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Every program the renderer draws with: the surface variants by their bits (1 textured,
// 2 shadowed, 4 lit by lamps, 8 under moving shadows as well), then the shadow pass, the sky dome,
// the night's stars and the stretch of a smaller view.
constexpr int kSurfaceVariants = 16;
constexpr int kShadowProgram = 16;
constexpr int kSkyProgram = 17;
constexpr int kStarsProgram = 18;
constexpr int kStretchProgram = 19;
constexpr int kProgramCount = 20;

// Moving shadows come only with the still ones.
bool ProgramUsed(int index) { return index >= kSurfaceVariants || !(index & 8) || (index & 2); }

GLuint BuildProgramAt(int index) {
  if (index < kSurfaceVariants) {
    std::string defines = std::string((index & 1) ? "#define KF_TEXTURED 1\n" : "") +
                          ((index & 2) ? "#define KF_SHADOWED 1\n" : "") + ((index & 4) ? "#define KF_LAMPS 1\n" : "") +
                          ((index & 8) ? "#define KF_MOVING_SHADOWS 1\n" : "");
    return shaders::BuildProgram("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, defines);
  }
  if (index == kShadowProgram) return shaders::BuildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment);
  if (index == kSkyProgram)
    return shaders::BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment,
                                 Str("#define KF_SKY_SEGMENTS ", kSkySegments, "\n#define KF_SKY_UPPER_BANDS ",
                                     kSkyUpperBands, "\n"));
  if (index == kStretchProgram) return shaders::BuildProgram("stretch", shaders::kStretchVertex, shaders::kStretchFragment);
  return shaders::BuildProgram("stars", shaders::kStarsVertex, shaders::kStarsFragment);
}

}  // namespace

struct Renderer::Impl {
  bool ready = false;
  // Built on first use (or ahead, by Prepare): a program costs its build once, when it is needed.
  GLuint programs[kProgramCount] = {};
  bool programTried[kProgramCount] = {};
  int passVariant = 0;  // the shadowed bit of the current camera
  GLuint currentProgram = 0;
  GLuint instanceBuffers[kInstanceBuffers] = {0, 0, 0, 0};
  GLuint instanceBuffer = 0;  // the one the current pass reads
  int uploads = 0;
  GLuint skyVao = 0;
  ShadowMap staticShadow, movingShadow;
  bool shadowsReady = false;
  bool movingShadowsShown = false;  // the moving map holds casters seen by the current camera
  // The 3D view drawn smaller than the window, then stretched onto it.
  RenderScale scale;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int sceneW = 0, sceneH = 0;
  std::vector<Motion> motions;  // by index in the graphics system's list of renderers
  // The scene the motions were seen in: another world, scene or engine starts them afresh (a
  // renderer of the new scene may sit where an old one sat in memory and in the list).
  const World* motionWorld = nullptr;
  int motionSceneLoads = -1;
  long motionFrame = -1;
  GLuint textureArray = 0;
  int layerCapacity = 0, layersUsed = 0;
  bool mipsDirty = false;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, LayerSlot> layers;
  std::vector<std::weak_ptr<Texture>> layerOwners;
  std::unordered_map<std::string, GLuint> uiTextures;
  std::unordered_map<std::string, GLint> uniforms;
  std::vector<Item> items;
  std::vector<Instance> instances;
  std::vector<std::pair<GpuMesh*, int>> touched;
  std::vector<int> transparentOrder;
  struct BatchKey {
    int rank;
    float nearest;
    GpuMesh* mesh;
    int slot;
  };
  std::vector<BatchKey> batchOrder;
  std::vector<uint64_t> shadowDrawKeys;
  RenderStats stats;
  long frames = 0;
  bool warnedNoCamera = false;

  GLint U(GLuint program, const char* name);
  GLuint Program(int index);
  bool CreateShadowMap(ShadowMap& map, int size);
  bool EnsureSceneTarget(int width, int height);
  void CreateTextureArray(int capacity);
  int LayerOf(const TexturePtr& texture);
  void UploadLayer(int layer, const Texture& texture);
  GpuMesh* Upload(const MeshPtr& mesh);
  void CollectGarbage();
  void Gather(World& world, GraphicsSystem& g, const glm::vec3& detailEye);
  bool Moved(size_t index, const MeshRenderer& r, const glm::mat4& model);
  void AddItem(GpuMesh* gpu, GpuMesh* caster, int part, const Material& m, const MeshRenderer& r, const glm::mat4& model,
               float scale, bool moving);
  void DrawCameras(const std::vector<const Camera*>& cameras, GraphicsSystem& g, int pixelWidth, int pixelHeight,
                   const Light* sun, bool shadows);
  void DrawCamera(const Camera& camera, GraphicsSystem& g, int screenW, int screenH, const Light* sun, bool shadows);
  void Stretch(const glm::ivec4& from, const glm::ivec4& to, int pictureW, int pictureH);
  void UpdateStaticShadow(const Light& sun, const glm::vec3& focus);
  void UpdateMovingShadow(const Camera& camera, const Light& sun, float aspect, float distance);
  void DrawShadowCasters(ShadowMap& map, float nearest, float farthest, bool moving);
  void SortFrontToBack(const glm::vec3& eye);
  void UploadInstances();
  void BindInstances(int firstInstance);
  void Submit(const std::vector<Draw>& draws, bool surfacePass = true);
  void SetSurfaceUniforms(GLuint p, const Camera& camera, const RenderSettings& settings, const glm::mat4& viewProjection,
                          const Light* sun, const std::vector<const Light*>& lamps);
  void DrawSky(const SkyMaterial& sky, const Camera& camera, float aspect, int viewHeight);
};

GLint Renderer::Impl::U(GLuint program, const char* name) {
  std::string key = std::to_string(program) + name;
  auto it = uniforms.find(key);
  if (it != uniforms.end()) return it->second;
  GLint location = glGetUniformLocation(program, name);
  uniforms[key] = location;
  return location;
}

// A depth texture compared in the sampler: with linear filtering one lookup gives 2 x 2
// percentage-closer filtering, a soft edge at the price the software rasteriser can afford.
// 16 bits of depth are millimetres over the sun's view and halve the memory every lookup reads.
GLuint Renderer::Impl::Program(int index) {
  if (!programTried[index]) {
    programTried[index] = true;
    programs[index] = BuildProgramAt(index);
    if (!programs[index]) Log::Error("renderer: a shader failed; what it draws is left out");
  }
  return programs[index];
}

bool Renderer::Impl::CreateShadowMap(ShadowMap& map, int size) {
  map.size = size;
  glGenTextures(1, &map.depth);
  glBindTexture(GL_TEXTURE_2D, map.depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint callersFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &callersFramebuffer);
  glGenFramebuffers(1, &map.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.depth, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callersFramebuffer));
  if (!complete) Log::Error("renderer: a shadow map framebuffer is incomplete; shadows are off");
  return complete;
}

// Colour and depth for the view drawn at a scale; made again when the window's size changes.
bool Renderer::Impl::EnsureSceneTarget(int width, int height) {
  if (sceneFbo && sceneW == width && sceneH == height) return true;
  if (!sceneFbo) {
    glGenFramebuffers(1, &sceneFbo);
    glGenTextures(1, &sceneColor);
    glGenRenderbuffers(1, &sceneDepth);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  GLint callersFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &callersFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callersFramebuffer));
  sceneW = width;
  sceneH = height;
  if (!complete) Log::Error("renderer: the scaled view's framebuffer is incomplete; the view is drawn at full size");
  return complete;
}

void Renderer::Impl::CreateTextureArray(int capacity) {
  GLuint fresh = 0;
  glGenTextures(1, &fresh);
  glBindTexture(GL_TEXTURE_2D_ARRAY, fresh);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kLayerSize, kLayerSize, capacity, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (textureArray) glDeleteTextures(1, &textureArray);
  textureArray = fresh;
  layerCapacity = capacity;
  // A grown array starts empty: upload every live texture again into its old layer.
  for (int layer = 0; layer < static_cast<int>(layerOwners.size()); ++layer)
    if (TexturePtr t = layerOwners[layer].lock()) UploadLayer(layer, *t);
  mipsDirty = true;
}

// Textures of any size become one 128 x 128 layer (nearest sampling when resizing), so that every
// textured surface can share one draw per mesh.
void Renderer::Impl::UploadLayer(int layer, const Texture& texture) {
  if (texture.width <= 0 || texture.height <= 0 ||
      texture.pixels.size() < static_cast<size_t>(texture.width) * texture.height * 4)
    return;
  std::vector<uint8_t> resized;
  const uint8_t* data = texture.pixels.data();
  if (texture.width != kLayerSize || texture.height != kLayerSize) {
    resized.resize(kLayerSize * kLayerSize * 4);
    for (int y = 0; y < kLayerSize; ++y)
      for (int x = 0; x < kLayerSize; ++x) {
        int sx = x * texture.width / kLayerSize, sy = y * texture.height / kLayerSize;
        std::copy_n(&texture.pixels[(static_cast<size_t>(sy) * texture.width + sx) * 4], 4,
                    &resized[(static_cast<size_t>(y) * kLayerSize + x) * 4]);
      }
    data = resized.data();
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kLayerSize, kLayerSize, 1, GL_RGBA, GL_UNSIGNED_BYTE, data);
  mipsDirty = true;
}

int Renderer::Impl::LayerOf(const TexturePtr& texture) {
  if (!texture) return -1;
  ArtKit::Get().Paint(*texture);
  LayerSlot& slot = layers[texture->id()];
  if (slot.layer < 0) {
    slot.source = texture;
    // Reuse a layer whose texture is gone before growing.
    for (int i = 0; i < static_cast<int>(layerOwners.size()) && slot.layer < 0; ++i)
      if (layerOwners[i].expired()) slot.layer = i;
    if (slot.layer < 0) {
      slot.layer = static_cast<int>(layerOwners.size());
      layerOwners.emplace_back();
      if (slot.layer >= layerCapacity) CreateTextureArray(std::max(64, layerCapacity * 2));
    }
    layerOwners[slot.layer] = texture;
  }
  if (slot.version != texture->version()) {
    UploadLayer(slot.layer, *texture);
    slot.version = texture->version();
  }
  return slot.layer;
}

GpuMesh* Renderer::Impl::Upload(const MeshPtr& mesh) {
  GpuMesh& gpu = meshes[mesh->id()];
  if (gpu.version == mesh->version() && gpu.vao) return &gpu;
  gpu.source = mesh;
  gpu.id = mesh->id();
  gpu.version = mesh->version();
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  size_t n = mesh->positions.size();
  std::vector<Vertex> vertices(n);
  for (size_t i = 0; i < n; ++i) {
    Vertex& v = vertices[i];
    glm::vec3 p = mesh->positions[i];
    glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
    glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
    glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
    v = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z},
         {static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f),
          static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f),
          static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f),
          static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f)},
         {uv.x, uv.y}};
  }
  std::vector<uint32_t> indices;
  indices.reserve(mesh->indices.size());
  for (uint32_t index : mesh->indices)
    if (index < n) indices.push_back(index);
  int indexCount = static_cast<int>(indices.size() / 3 * 3);
  gpu.parts.clear();
  for (const Submesh& part : mesh->submeshes) {
    int first = std::clamp(part.firstIndex / 3 * 3, 0, indexCount);
    int count = std::clamp(part.indexCount / 3 * 3, 0, indexCount - first);
    gpu.parts.push_back({first, count});
  }
  if (gpu.parts.empty()) gpu.parts.push_back({0, indexCount});
  gpu.buckets.assign(gpu.parts.size() * kVariantBits, {});
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // The per-instance attributes read the shared instance buffer; their offsets are set per draw.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint a = 4; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  gpu.center = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
  gpu.radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f;
  gpu.flat = mesh->boundsMax.y - mesh->boundsMin.y < 0.01f * gpu.radius;
  return &gpu;
}

// Meshes and textures the game has let go of free their GL objects now and then.
void Renderer::Impl::CollectGarbage() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.source.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = layers.begin(); it != layers.end();)
    it = it->second.source.expired() ? layers.erase(it) : std::next(it);
}

// Far from `detailEye` a mesh with a far detail in the art kit is drawn with that, or not at all.
void Renderer::Impl::Gather(World& world, GraphicsSystem& g, const glm::vec3& detailEye) {
  items.clear();
  items.reserve(g.renderers().size());
  const long frame = Time::frameCount();
  if (&world != motionWorld || world.sceneLoads() != motionSceneLoads || frame < motionFrame) motions.clear();
  motionWorld = &world;
  motionSceneLoads = world.sceneLoads();
  motionFrame = frame;
  motions.resize(g.renderers().size());
  static const Material kDefault;
  const ArtKit& kit = ArtKit::Get();
  for (size_t index = 0; index < g.renderers().size(); ++index) {
    const MeshRenderer* r = g.renderers()[index];
    const MeshPtr& mesh = r->mesh;
    if (!mesh || mesh->indices.empty()) continue;
    const glm::mat4& model = r->transform().localToWorldMatrix();
    const bool moving = Moved(index, *r, model);
    GpuMesh* gpu = Upload(mesh);
    GpuMesh* seen = gpu;
    if (const FarDetail* far = kit.FarDetailOf(mesh->id())) {
      const glm::vec3 center(model * glm::vec4(gpu->center, 1.0f));
      const glm::vec3 d = center - detailEye;
      if (glm::dot(d, d) > far->distance * far->distance) seen = far->mesh ? Upload(far->mesh) : nullptr;
    }
    float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                      glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                      glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    for (int part = 0; part < static_cast<int>(gpu->parts.size()); ++part) {
      if (gpu->parts[part].indexCount == 0) continue;
      const MaterialPtr* slot = r->sharedMaterials.empty()
                                    ? nullptr
                                    : &r->sharedMaterials[std::min(part, static_cast<int>(r->sharedMaterials.size()) - 1)];
      const Material& m = slot && *slot ? **slot : kDefault;
      GpuMesh* view = seen && part < static_cast<int>(seen->parts.size()) ? seen : nullptr;
      AddItem(view, gpu, part, m, *r, model, scale, moving);
    }
  }
}

// A renderer new in its slot of the list counts as still; one whose place changed is moving until
// it has kept still for a while.
bool Renderer::Impl::Moved(size_t index, const MeshRenderer& r, const glm::mat4& model) {
  Motion& motion = motions[index];
  if (motion.renderer != &r) {
    motion = {&r, model, kSettleFrames};
  } else if (motion.model != model) {
    motion.model = model;
    motion.stillFrames = 0;
  } else if (motion.stillFrames < kSettleFrames) {
    ++motion.stillFrames;
  }
  return motion.stillFrames < kSettleFrames;
}

void Renderer::Impl::AddItem(GpuMesh* gpu, GpuMesh* caster, int part, const Material& m, const MeshRenderer& r,
                             const glm::mat4& model, float scale, bool moving) {
  // A see-through surface faded out entirely (a boundary wall nobody touches) costs nothing.
  if (m.transparent && m.color.a <= 1.0f / 255.0f) return;
  Item item;
  item.mesh = gpu;
  item.casterMesh = caster;
  item.part = part;
  item.instance.model = model;
  item.instance.color = m.color;
  int layer = LayerOf(m.mainTexture);
  item.textured = layer >= 0;
  item.instance.extra =
      glm::vec4(static_cast<float>(layer), r.receiveShadows ? 1.0f : 0.0f, m.unlit ? 1.0f : 0.0f, 0.0f);
  item.center = glm::vec3(model * glm::vec4(caster->center, 1.0f));
  item.radius = caster->radius * scale;
  item.layerBit = 1u << std::clamp(r.gameObject().layer, 0, 31);
  item.transparent = m.transparent;
  item.castShadows = r.castShadows && !m.transparent;
  item.moving = moving;
  items.push_back(item);
}

// The software rasteriser shades only what passes the depth test, so the opaque batches go
// nearest first. Plain surfaces come before alpha-tested textures, which lose early depth testing,
// and the ground comes last (a surface that lies flat, or that the camera stands inside the bounds
// of): whatever stands on it hides part of it, and those pixels are never shaded.
void Renderer::Impl::SortFrontToBack(const glm::vec3& eye) {
  batchOrder.clear();
  for (auto [mesh, slot] : touched) {
    float nearest = 1e30f;
    bool enclosing = false;
    for (int i : mesh->buckets[slot].opaque) {
      const float d = glm::distance(items[i].center, eye);
      nearest = std::min(nearest, d);
      enclosing = enclosing || items[i].radius > d;
    }
    const int rank = enclosing || mesh->flat ? 2 : (slot & 1);
    batchOrder.push_back({rank, nearest, mesh, slot});
  }
  std::sort(batchOrder.begin(), batchOrder.end(), [](const BatchKey& a, const BatchKey& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.nearest < b.nearest;
  });
  for (size_t i = 0; i < batchOrder.size(); ++i) touched[i] = {batchOrder[i].mesh, batchOrder[i].slot};
}

// Each pass writes its instances into a buffer of its own: rewriting the one the shadow pass just
// used would wait until the software rasteriser has finished drawing the shadow map, where with a
// fresh buffer we can go on preparing the view while it draws.
void Renderer::Impl::UploadInstances() {
  instanceBuffer = instanceBuffers[uploads++ % kInstanceBuffers];
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
               GL_STREAM_DRAW);
}

void Renderer::Impl::BindInstances(int firstInstance) {
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(Instance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, extra)));
}

void Renderer::Impl::Submit(const std::vector<Draw>& draws, bool surfacePass) {
  for (const Draw& d : draws) {
    if (surfacePass) {
      GLuint program = Program(passVariant | d.variant);
      if (!program) continue;
      if (program != currentProgram) glUseProgram(program);
      currentProgram = program;
    }
    glBindVertexArray(d.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    BindInstances(d.first);
    const Submesh& part = d.mesh->parts[d.part];
    glDrawElementsInstanced(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(part.firstIndex) * sizeof(uint32_t)), d.count);
    ++stats.drawCalls;
    stats.instances += d.count;
    stats.triangles += part.indexCount / 3 * d.count;
  }
}

// The still casters' map: every still caster, the whole play field at once, seen along the sun's
// rays and drawn again only when one of them (or the sun) moves, whatever the camera does.
void Renderer::Impl::UpdateStaticShadow(const Light& sun, const glm::vec3& focus) {
  ShadowMap& map = staticShadow;
  map.lightView = LightViewOf(sun);
  glm::vec3 casterMin(1e30f), casterMax(-1e30f);
  float lowest = 1e30f;  // the depth of the farthest receiver from the sun
  for (const Item& item : items) {
    const glm::vec3 l(map.lightView * glm::vec4(item.center, 1.0f));
    if (item.moving) continue;
    lowest = std::min(lowest, l.z - item.radius);
    if (!item.castShadows) continue;
    casterMin = glm::min(casterMin, l - glm::vec3(item.radius));
    casterMax = glm::max(casterMax, l + glm::vec3(item.radius));
  }
  glm::vec2 lo(casterMin), hi(casterMax);
  if (hi.x <= lo.x || hi.y <= lo.y) {
    lo = hi = glm::vec2(0.0f);
  } else if (std::max(hi.x - lo.x, hi.y - lo.y) > kStaticShadowReach) {
    // A world too wide for one map: the reach around the camera, moved on in quarter steps so that
    // walking about redraws it seldom.
    const float step = kStaticShadowReach * 0.25f;
    const glm::vec2 at = glm::round(glm::vec2(map.lightView * glm::vec4(focus, 1.0f)) / step) * step;
    lo = at - glm::vec2(kStaticShadowReach * 0.5f);
    hi = at + glm::vec2(kStaticShadowReach * 0.5f);
  }
  constexpr float kSizeStep = 8.0f;  // metres
  const float size = std::max(kSizeStep, std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / kSizeStep) * kSizeStep);
  map.texel = size / static_cast<float>(map.size);
  const glm::vec2 corner = glm::floor(((lo + hi) * 0.5f - size * 0.5f) / map.texel) * map.texel;
  map.lo = corner;
  map.hi = corner + glm::vec2(size);
  DrawShadowCasters(map, casterMax.z + 1.0f, std::min(lowest, casterMin.z) - 1.0f, false);
}

// The moving casters' map: small and cheap, fitted to the moving things that can throw a shadow
// into the part of the camera's view nearer than `distance` (the box of that part of the view as
// the sun sees it, cut down to the box of those casters), drawn every frame they move. Its size
// goes in steps and its corner in whole texels, so the edges neither crawl nor swim.
void Renderer::Impl::UpdateMovingShadow(const Camera& camera, const Light& sun, float aspect, float distance) {
  ShadowMap& map = movingShadow;
  movingShadowsShown = false;
  glm::mat4 inverse = glm::inverse(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
  float nearZ = camera.nearClipPlane, farZ = std::min(distance, camera.farClipPlane);
  glm::vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    glm::vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    glm::vec4 p = inverse * ndc;
    corners[i] = glm::vec3(p) / p.w;
  }
  // Cut the full frustum down to [near, distance] along each corner ray.
  for (int i = 0; i < 4; ++i) {
    const float t = (farZ - nearZ) / std::max(camera.farClipPlane - nearZ, 1e-3f);
    corners[i + 4] = corners[i] + (corners[i + 4] - corners[i]) * t;
  }
  map.lightView = LightViewOf(sun);
  glm::vec3 viewMin(1e30f), viewMax(-1e30f);
  for (const glm::vec3& c : corners) {
    const glm::vec3 l(map.lightView * glm::vec4(c, 1.0f));
    viewMin = glm::min(viewMin, l);
    viewMax = glm::max(viewMax, l);
  }
  glm::vec3 casterMin(1e30f), casterMax(-1e30f);
  for (const Item& item : items) {
    if (!item.moving || !item.castShadows || !(item.layerBit & camera.cullingMask)) continue;
    const glm::vec3 l(map.lightView * glm::vec4(item.center, 1.0f));
    if (l.x + item.radius < viewMin.x || l.x - item.radius > viewMax.x || l.y + item.radius < viewMin.y ||
        l.y - item.radius > viewMax.y)
      continue;  // its shadow cannot reach the view
    casterMin = glm::min(casterMin, l - glm::vec3(item.radius));
    casterMax = glm::max(casterMax, l + glm::vec3(item.radius));
  }
  const glm::vec2 lo(std::max(viewMin.x, casterMin.x), std::max(viewMin.y, casterMin.y));
  const glm::vec2 hi(std::min(viewMax.x, casterMax.x), std::min(viewMax.y, casterMax.y));
  if (hi.x <= lo.x || hi.y <= lo.y) return;  // nothing moving throws a shadow into the view
  constexpr float kSizeStep = 4.0f;  // metres
  const float size = std::ceil(std::max(hi.x - lo.x, hi.y - lo.y) / kSizeStep) * kSizeStep;
  map.texel = size / static_cast<float>(map.size);
  const glm::vec2 corner = glm::floor(((lo + hi) * 0.5f - size * 0.5f) / map.texel) * map.texel;
  map.lo = corner;
  map.hi = corner + glm::vec2(size);
  DrawShadowCasters(map, std::max(casterMax.z, viewMax.z) + 1.0f, std::min(viewMin.z, casterMin.z) - 1.0f, true);
  movingShadowsShown = true;
}

// Draws the still or the moving casters inside the map's rectangle, between the depths `nearest`
// (toward the sun) and `farthest`, unless the map holds just that already.
void Renderer::Impl::DrawShadowCasters(ShadowMap& map, float nearest, float farthest, bool moving) {
  glm::mat4 projection = glm::ortho(map.lo.x, map.hi.x, map.lo.y, map.hi.y, -nearest, -farthest);
  map.lightViewProjection = projection * map.lightView;
  auto prepareStart = std::chrono::steady_clock::now();
  std::vector<Draw> draws;
  instances.clear();
  touched.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Item& item = items[i];
    if (!item.castShadows || item.moving != moving || !map.Covers(item.center, item.radius)) continue;
    // The moving map is drawn afresh every frame anyway: its casters take the detail the view
    // shows them in (a far opponent's few faces, none for its hands).
    GpuMesh* mesh = moving ? item.mesh : item.casterMesh;
    if (!mesh) continue;
    auto& bucket = mesh->buckets[item.part * kVariantBits].casters;
    if (bucket.empty()) touched.push_back({mesh, item.part * kVariantBits});
    bucket.push_back(i);
  }
  for (auto [mesh, slot] : touched) {
    auto& bucket = mesh->buckets[slot].casters;
    draws.push_back({mesh, slot / kVariantBits, 0, static_cast<int>(instances.size()), static_cast<int>(bucket.size())});
    for (int i : bucket) instances.push_back(items[i].instance);
    bucket.clear();
  }
  shadowDrawKeys.clear();
  for (const Draw& d : draws)
    shadowDrawKeys.insert(shadowDrawKeys.end(), {d.mesh->id, d.mesh->version, static_cast<uint64_t>(d.part),
                                                 static_cast<uint64_t>(d.count)});
  // Nothing that throws a shadow has moved and the sun stands where it stood: the map still holds.
  const bool unchanged = map.contents.Matches(map.lightViewProjection, shadowDrawKeys, instances);
  stats.prepareMs += MillisecondsSince(prepareStart);
  if (unchanged) return;
  map.contents.lightViewProjection = map.lightViewProjection;
  map.contents.draws = shadowDrawKeys;
  map.contents.instances = instances;
  map.contents.valid = true;
  ++(moving ? stats.movingShadowDraws : stats.staticShadowDraws);
  UploadInstances();

  GLint callersFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &callersFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, map.size, map.size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Set here, not inherited: with depth testing off (a fresh context's first frame, or whatever
  // drew before us) GL writes no depth at all and the map stays empty.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  if (const GLuint shadowProgram = Program(kShadowProgram)) {
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(U(shadowProgram, "uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(map.lightViewProjection));
    Submit(draws, false);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callersFramebuffer));
}

// The dome, then at night its stars, before anything else: the dome's pixels are the cheapest a
// software rasteriser can shade, cheaper than testing every pixel's depth to draw it last.
void Renderer::Impl::DrawSky(const SkyMaterial& sky, const Camera& camera, float aspect, int viewHeight) {
  const GLuint dome = Program(kSkyProgram);
  if (!dome) return;
  glm::mat4 turn = camera.ViewMatrix();
  turn[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const glm::mat4 skyViewProjection = camera.ProjectionMatrix(aspect) * turn;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // seen from inside
  glBindVertexArray(skyVao);
  glUseProgram(dome);
  glUniformMatrix4fv(U(dome, "uSkyViewProjection"), 1, GL_FALSE, glm::value_ptr(skyViewProjection));
  glUniform3fv(U(dome, "uTop"), 1, glm::value_ptr(Rgb(sky.topColor)));
  glUniform3fv(U(dome, "uHorizon"), 1, glm::value_ptr(Rgb(sky.horizonColor)));
  glUniform3fv(U(dome, "uGround"), 1, glm::value_ptr(Rgb(sky.groundColor)));
  glDrawArrays(GL_TRIANGLES, 0, kSkyDomeVertices);
  ++stats.drawCalls;
  const int stars = sky.kind == SkyKind::Night ? static_cast<int>(std::lround(std::clamp(sky.starDensity, 0.0f, 1.0f) * kStarSlots)) : 0;
  if (const GLuint p = stars > 0 ? Program(kStarsProgram) : 0) {
    glUseProgram(p);
    glUniformMatrix4fv(U(p, "uSkyViewProjection"), 1, GL_FALSE, glm::value_ptr(skyViewProjection));
    glUniform1f(U(p, "uRotation"), glm::radians(sky.rotation));
    // A star is about a tenth of a degree across: three pixels of a 720-pixel view.
    glUniform1f(U(p, "uPointSize"), std::max(1.0f, 3.0f * static_cast<float>(viewHeight) / 720.0f));
#ifndef __EMSCRIPTEN__
    glEnable(GL_PROGRAM_POINT_SIZE);  // always on in GL ES
#endif
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light added onto the sky
    glDrawArrays(GL_POINTS, 0, stars);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
  }
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::SetSurfaceUniforms(GLuint p, const Camera& camera, const RenderSettings& settings,
                                        const glm::mat4& viewProjection, const Light* sun,
                                        const std::vector<const Light*>& lamps) {
  const SkyMaterial* sky = settings.skybox.get();
  glm::vec3 eye = camera.transform().position();
  glm::vec3 ambient = settings.ambientFromSky && sky ? Rgb(sky->ambientColor) : Rgb(settings.ambientLight);
  glm::vec3 fogColor = settings.fogColorFromSky && sky ? Rgb(sky->horizonColor) : Rgb(settings.fogColor);
  glm::vec3 toSun = sun ? -glm::normalize(sun->transform().forward()) : glm::vec3(0, 1, 0);
  glm::vec3 sunColor = sun ? Rgb(sun->color) * sun->intensity : glm::vec3(0.0f);
  glUseProgram(p);
  glUniformMatrix4fv(U(p, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const glm::mat4 shadowMatrix = staticShadow.TextureMatrix(), movingMatrix = movingShadow.TextureMatrix();
  glUniformMatrix4fv(U(p, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
  glUniformMatrix4fv(U(p, "uMovingShadowMatrix"), 1, GL_FALSE, glm::value_ptr(movingMatrix));
  glUniform3fv(U(p, "uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform3fv(U(p, "uSunDirection"), 1, glm::value_ptr(toSun));
  glUniform3fv(U(p, "uSunColor"), 1, glm::value_ptr(sunColor));
  glUniform3fv(U(p, "uAmbient"), 1, glm::value_ptr(ambient));
  glUniform1f(U(p, "uFogDensity"), settings.fog ? settings.fogDensity : 0.0f);
  glUniform3fv(U(p, "uFogColor"), 1, glm::value_ptr(fogColor));
  // Looked up a texel and a half off the surface along its normal: no acne on faces the sun grazes.
  glUniform1f(U(p, "uShadowBias"), 1.5f * staticShadow.texel);
  glUniform1f(U(p, "uMovingShadowBias"), 1.5f * movingShadow.texel);
  glUniform1f(U(p, "uAlphaTest"), 0.5f);
  glm::vec4 lampPositions[kMaxLamps], lampColors[kMaxLamps];
  for (int i = 0; i < kMaxLamps; ++i) {
    bool used = i < static_cast<int>(lamps.size());
    float range = used ? std::max(lamps[i]->range, 0.01f) : 1.0f;
    lampPositions[i] = glm::vec4(used ? lamps[i]->transform().position() : glm::vec3(0.0f), 1.0f / (range * range));
    lampColors[i] = used ? lamps[i]->color * lamps[i]->intensity : glm::vec4(0.0f);
  }
  glUniform4fv(U(p, "uPointPosition"), kMaxLamps, glm::value_ptr(lampPositions[0]));
  glUniform4fv(U(p, "uPointColor"), kMaxLamps, glm::value_ptr(lampColors[0]));
  glUniform1i(U(p, "uTextures"), 0);
  glUniform1i(U(p, "uShadowMap"), 1);
  glUniform1i(U(p, "uMovingShadowMap"), 2);
}

void Renderer::Impl::DrawCamera(const Camera& camera, GraphicsSystem& g, int screenW, int screenH, const Light* sun,
                                bool shadows) {
  const RenderSettings& settings = g.settings;
  const glm::ivec4 viewport = ViewportOf(camera, screenW, screenH);
  const int vx = viewport.x, vy = viewport.y, vw = viewport.z, vh = viewport.w;
  if (vw <= 0 || vh <= 0) return;
  float aspect = static_cast<float>(vw) / static_cast<float>(vh);
  glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  glm::vec3 eye = camera.transform().position();

  std::vector<const Light*> lamps;
  for (const Light* l : g.lights())
    if (l->type == LightType::Point && l->intensity > 0 && lamps.size() < 64) lamps.push_back(l);
  std::sort(lamps.begin(), lamps.end(), [&](const Light* a, const Light* b) {
    return glm::distance(a->transform().position(), eye) < glm::distance(b->transform().position(), eye);
  });
  if (lamps.size() > kMaxLamps) lamps.resize(kMaxLamps);

  movingShadowsShown = false;
  if (shadows) UpdateMovingShadow(camera, *sun, aspect, settings.shadowDistance);
  const ShadowMap* moving = movingShadowsShown ? &movingShadow : nullptr;

  // Opaque: one instanced draw per mesh. Transparent: back to front, neighbours of one mesh merged.
  auto prepareStart = std::chrono::steady_clock::now();
  Frustum frustum = FrustumOf(viewProjection);
  instances.clear();
  touched.clear();
  transparentOrder.clear();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Item& item = items[i];
    if (!item.mesh || !(item.layerBit & camera.cullingMask) || !frustum.Sees(item.center, item.radius)) continue;
    if (item.transparent) {
      transparentOrder.push_back(i);
      continue;
    }
    int slot = item.part * kVariantBits + VariantOf(item, lamps, moving);
    auto& bucket = item.mesh->buckets[slot].opaque;
    if (bucket.empty()) touched.push_back({item.mesh, slot});
    bucket.push_back(i);
  }
  SortFrontToBack(eye);
  std::vector<Draw> opaqueDraws, transparentDraws;
  for (auto [mesh, slot] : touched) {
    auto& bucket = mesh->buckets[slot].opaque;
    opaqueDraws.push_back({mesh, slot / kVariantBits, slot % kVariantBits, static_cast<int>(instances.size()),
                           static_cast<int>(bucket.size())});
    for (int i : bucket) instances.push_back(items[i].instance);
    bucket.clear();
  }
  glm::vec3 forward = camera.transform().forward();
  std::sort(transparentOrder.begin(), transparentOrder.end(), [&](int a, int b) {
    return glm::dot(items[a].center - eye, forward) > glm::dot(items[b].center - eye, forward);
  });
  for (int i : transparentOrder) {
    const Draw* last = transparentDraws.empty() ? nullptr : &transparentDraws.back();
    int variant = VariantOf(items[i], lamps, moving);
    if (last && last->mesh == items[i].mesh && last->part == items[i].part && last->variant == variant)
      ++transparentDraws.back().count;
    else
      transparentDraws.push_back({items[i].mesh, items[i].part, variant, static_cast<int>(instances.size()), 1});
    instances.push_back(items[i].instance);
  }
  stats.prepareMs += MillisecondsSince(prepareStart);
  UploadInstances();

  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const SkyMaterial* sky = settings.skybox.get();
  glm::vec4 clear = camera.backgroundColor;
  if (camera.clearFlags == CameraClear::Sky && sky) clear = sky->horizonColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  if (camera.clearFlags == CameraClear::Sky || camera.clearFlags == CameraClear::SolidColor)
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (camera.clearFlags == CameraClear::DepthOnly)
    glClear(GL_DEPTH_BUFFER_BIT);

  passVariant = shadows ? 2 : 0;
  // Only the programs this view draws with: a program is built when it is first drawn with.
  unsigned used = 0;
  for (const std::vector<Draw>* list : {&opaqueDraws, &transparentDraws})
    for (const Draw& d : *list) used |= 1u << (passVariant | d.variant);
  for (int program = 0; program < kSurfaceVariants; ++program)
    if (used & (1u << program))
      if (GLuint p = Program(program)) SetSurfaceUniforms(p, camera, settings, viewProjection, sun, lamps);
  currentProgram = 0;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, staticShadow.depth);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, movingShadow.depth);
  glActiveTexture(GL_TEXTURE0);

  if (camera.clearFlags == CameraClear::Sky && sky) DrawSky(*sky, camera, aspect, vh);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view's z flip turns our counter-clockwise faces clockwise on screen
  glDisable(GL_BLEND);
  Submit(opaqueDraws);

  if (!transparentDraws.empty()) {
    currentProgram = 0;
    for (const Draw& d : transparentDraws)
      if (GLuint p = Program(passVariant | d.variant)) {
        glUseProgram(p);
        glUniform1f(U(p, "uAlphaTest"), 0.0f);
      }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    Submit(transparentDraws);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Each camera into the bound framebuffer, or, when the view is drawn smaller, into the scaled
// target and then stretched onto the same rect of the bound framebuffer: what is drawn over the
// view afterwards (the interface) keeps the window's full resolution.
void Renderer::Impl::DrawCameras(const std::vector<const Camera*>& cameras, GraphicsSystem& g, int pixelWidth,
                                 int pixelHeight, const Light* sun, bool shadows) {
  const float share = scale.scale();
  const int w = std::max(1, static_cast<int>(std::lround(pixelWidth * share)));
  const int h = std::max(1, static_cast<int>(std::lround(pixelHeight * share)));
  const bool scaled = (w < pixelWidth || h < pixelHeight) && EnsureSceneTarget(w, h);
  stats.renderScale = scaled ? share : 1.0f;
  if (!scaled) {
    for (const Camera* camera : cameras) DrawCamera(*camera, g, pixelWidth, pixelHeight, sun, shadows);
    return;
  }
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  for (const Camera* camera : cameras) {
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    DrawCamera(*camera, g, w, h, sun, shadows);
    const glm::ivec4 from = ViewportOf(*camera, w, h), to = ViewportOf(*camera, pixelWidth, pixelHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    Stretch(from, to, w, h);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
}

// Draws the part `from` of the smaller picture over the part `to` of the bound framebuffer. At an
// exact half each pixel is doubled, which looks even and costs less than filtering; other shares
// are filtered, or their pixels would come in uneven rows.
void Renderer::Impl::Stretch(const glm::ivec4& from, const glm::ivec4& to, int pictureW, int pictureH) {
  const GLuint p = Program(kStretchProgram);
  if (!p || to.z <= 0 || to.w <= 0) return;
  const bool doubled = from.z * 2 == to.z && from.w * 2 == to.w;
  glViewport(to.x, to.y, to.z, to.w);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p);
  currentProgram = p;
  const float w = static_cast<float>(pictureW), h = static_cast<float>(pictureH);
  glUniform4f(U(p, "uSource"), from.x / w, from.y / h, from.z / w, from.w / h);
  glUniform1i(U(p, "uPicture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  const GLint filter = doubled ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindVertexArray(skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
}

// --- public ------------------------------------------------------------------------------------

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Init() {
  Impl& r = *impl_;
  if (r.ready) return true;
  // The plainest surface program now: a driver that cannot build it can draw nothing of ours.
  if (!r.Program(0)) {
    Log::Error("renderer: shaders failed; nothing will be drawn");
    return false;
  }
  glGenBuffers(kInstanceBuffers, r.instanceBuffers);
  r.instanceBuffer = r.instanceBuffers[0];
  glGenVertexArrays(1, &r.skyVao);
  r.shadowsReady = r.CreateShadowMap(r.staticShadow, kStaticShadowSize) &&
                   r.CreateShadowMap(r.movingShadow, kMovingShadowSize);
  r.CreateTextureArray(64);
  Log::Info(Str("renderer: ", reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  r.ready = true;
  return true;
}

void Renderer::Shutdown() {
  Impl& r = *impl_;
  if (!r.ready) return;
  for (auto& [id, gpu] : r.meshes) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
  }
  for (auto& [name, texture] : r.uiTextures) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &r.textureArray);
  for (ShadowMap* map : {&r.staticShadow, &r.movingShadow}) {
    glDeleteTextures(1, &map->depth);
    glDeleteFramebuffers(1, &map->fbo);
  }
  glDeleteFramebuffers(1, &r.sceneFbo);
  glDeleteTextures(1, &r.sceneColor);
  glDeleteRenderbuffers(1, &r.sceneDepth);
  glDeleteBuffers(kInstanceBuffers, r.instanceBuffers);
  glDeleteVertexArrays(1, &r.skyVao);
  for (GLuint program : r.programs) glDeleteProgram(program);
  impl_ = std::make_unique<Impl>();
}

void Renderer::Render(World& world, int pixelWidth, int pixelHeight) {
  Impl& r = *impl_;
  auto started = std::chrono::steady_clock::now();
  r.stats = RenderStats{};
  if (!r.ready || pixelWidth <= 0 || pixelHeight <= 0) return;
  GraphicsSystem& g = world.System<GraphicsSystem>();
  std::vector<const Camera*> cameras(g.cameras().begin(), g.cameras().end());
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    if (!r.warnedNoCamera) Log::Warning("renderer: no active camera in the scene");
    r.warnedNoCamera = true;
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(0.05f, 0.05f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    r.warnedNoCamera = false;
    const Camera* main = Camera::Main(world);
    const glm::vec3 eye = (main ? main : cameras.front())->transform().position();
    auto gatherStart = std::chrono::steady_clock::now();
    r.Gather(world, g, eye);
    r.stats.prepareMs += MillisecondsSince(gatherStart);
    if (r.mipsDirty) {
      glBindTexture(GL_TEXTURE_2D_ARRAY, r.textureArray);
      glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
      r.mipsDirty = false;
    }
    // The sun: the brightest active directional light. A weak one (the moon at night) casts
    // shadows too faint to pay for; the lamps take over.
    const Light* sun = nullptr;
    for (const Light* l : g.lights())
      if (l->type == LightType::Directional && (!sun || l->intensity > sun->intensity)) sun = l;
    const bool shadows = sun && sun->shadows && sun->intensity >= kMinShadowIntensity && r.shadowsReady;
    if (shadows) r.UpdateStaticShadow(*sun, eye);
    r.DrawCameras(cameras, g, pixelWidth, pixelHeight, sun, shadows);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glViewport(0, 0, pixelWidth, pixelHeight);
  if (++r.frames % 600 == 0) r.CollectGarbage();
  r.stats.cpuMs = MillisecondsSince(started);
}

void Renderer::FrameFinished(double workMs) { impl_->scale.AddFrame(workMs); }

void Renderer::SetRenderScale(float scale) { impl_->scale.SetFixed(scale); }

float Renderer::renderScale() const { return impl_->scale.scale(); }

float Renderer::fixedRenderScale() const { return impl_->scale.fixed(); }

const RenderStats& Renderer::stats() const { return impl_->stats; }

bool Renderer::PrepareNextProgram() {
  Impl& r = *impl_;
  if (!r.ready) return false;
  for (int i = 0; i < kProgramCount; ++i)
    if (!r.programTried[i] && ProgramUsed(i)) {
      r.Program(i);
      return true;
    }
  return false;
}

void Renderer::Prepare(const MeshPtr& mesh) {
  if (impl_->ready && mesh) impl_->Upload(mesh);
}

void Renderer::Prepare(const TexturePtr& texture) {
  if (impl_->ready) impl_->LayerOf(texture);
}

unsigned Renderer::TextureId(const std::string& name) {
  Impl& r = *impl_;
  if (!r.ready) return 0;
  auto it = r.uiTextures.find(name);
  if (it != r.uiTextures.end()) return it->second;
  TexturePtr texture = ArtKit::Get().FindTexture(name);
  if (texture) ArtKit::Get().Paint(*texture);
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->pixels.size() < static_cast<size_t>(texture->width) * texture->height * 4)
    return 0;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  r.uiTextures[name] = id;
  return id;
}

}  // namespace kf
