#pragma once
// Draws the world through every active camera with OpenGL 3.3 core: flat-shaded lit meshes,
// one sun with a soft shadow map, point lamps, fog, a sky dome, instancing and sorted transparency.
#include <memory>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"

namespace kf {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int instances = 0;
  /// Wall time of the whole Render call (on a software rasteriser this includes its vertex work).
  double cpuMs = 0;
  /// Of that, our own preparation: gathering, culling, batching, instance data (no GL calls).
  double prepareMs = 0;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// After the GL context exists: compiles the shaders and makes the shadow map. False on failure.
  bool Init();
  /// Frees every GL object; call while the context is still current.
  void Shutdown();
  /// Draws every active camera, lowest depth first, into the bound framebuffer.
  void Render(World& world, int pixelWidth, int pixelHeight);
  /// Counts of the last Render call.
  const RenderStats& stats() const;
  /// Builds the next shader program not built yet (each is otherwise built when first drawn with);
  /// false when every one is built.
  bool PrepareNextProgram();
  /// Uploads a mesh, or paints (an art-kit picture) and uploads a texture, before anything draws it.
  void Prepare(const MeshPtr& mesh);
  void Prepare(const TexturePtr& texture);
  /// GL texture id of an art-kit texture by name ("coin", "gem", "kite12", "avatar3", ...), 0 if none.
  unsigned TextureId(const std::string& name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kf
