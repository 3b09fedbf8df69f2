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
  /// Times the still casters' shadow map and the moving casters' one were drawn (0 when kept).
  int staticShadowDraws = 0;
  int movingShadowDraws = 0;
  /// The share of the target's width and height the 3D view was drawn at.
  float renderScale = 1.0f;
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
  /// The work time of the frame just shown (without the wait for the next one): frames that run
  /// long for a while draw the 3D view smaller (see RenderScale), quick ones bring it back.
  void FrameFinished(double workMs);
  /// Draws the 3D view at `scale` of the target's size from now on; 0 lets the frame times choose.
  void SetRenderScale(float scale);
  /// The scale the next frame is drawn at, and the fixed one (0 while the frame times choose).
  float renderScale() const;
  float fixedRenderScale() const;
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
