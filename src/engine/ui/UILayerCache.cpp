/*
 * Keeps the interface as a picture in a texture, repaints only the tiles that changed and lays the
 * picture over the bound framebuffer. Draw sets the order: Fingerprint hashes the frame's
 * triangles into tiles_, EnsureTarget readies the texture, DirtyRects compares tiles_ with kept_,
 * Redraw repaints the differences and Compose blends the covered tiles over the frame. kept_
 * describes what the picture holds, so it takes over tiles_ only after the repainting and goes
 * back to zeros when the picture is emptied. A current GL context is needed throughout, and an
 * ImGui context for the partial draw lists.
 */
#include "engine/ui/UILayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/os/GlProgram.h"

namespace kf {
namespace {
// Display points a tile is wide and high: a HUD's labels and bars change a few tiles at a time.
constexpr float kTile = 32.0f;
// Past this many separate changed areas one rectangle around them all is drawn again instead.
constexpr size_t kMaxRedraws = 4;

// Passing an earlier result as `h` chains hashes, which is how texture, clip rectangle and
// vertices end up in one value. It reads raw bytes, so any difference in them counts as a change,
// even one too small to see.
uint64_t Fnv(const void* bytes, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Corners in pixels from the top left of the picture, which lies over the whole framebuffer.
const char* const kComposeVertex = R"(
precision highp float;
layout(location = 0) in vec2 aCorner;
uniform vec2 uSize;
out vec2 vUv;
void main() {
  vec2 t = aCorner / uSize;
  vUv = vec2(t.x, 1.0 - t.y);  // GL keeps the picture's rows from the bottom
  gl_Position = vec4(t.x * 2.0 - 1.0, 1.0 - t.y * 2.0, 0.0, 1.0);
}
)";

const char* const kComposeFragment = R"(
precision highp float;
uniform sampler2D uPicture;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";
}  // namespace

UILayerCache::UILayerCache() = default;
// Deletes no GL objects: Shutdown does that and has to be called while the context is still
// current.
UILayerCache::~UILayerCache() = default;

void UILayerCache::Shutdown() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (composeProgram_) glDeleteProgram(composeProgram_);
  if (composeVao_) glDeleteVertexArrays(1, &composeVao_);
  if (composeBuffer_) glDeleteBuffers(1, &composeBuffer_);
  // With the names at 0 and composeTried_ cleared, a later Draw builds everything anew.
  fbo_ = texture_ = composeProgram_ = composeVao_ = composeBuffer_ = 0;
  composeTried_ = false;
  width_ = height_ = 0;
  parts_.clear();
}

bool UILayerCache::EnsureTarget(int width, int height) {
  // The usual path: the texture is allocated again only when the size changes.
  if (fbo_ && width == width_ && height == height_) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
  }
  // The caller may be drawing into a framebuffer of its own, so its binding is remembered and put
  // back, not replaced by 0.
  GLint callers = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &callers);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Laid over pixel for pixel: no filtering, at half the price of a filtered lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {  // a fresh picture is empty, as its fingerprints say
    GLfloat clear[4];
    // The clear colour is global GL state, so the caller's is put back after the clear to
    // transparent.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callers));
  // Draw does not ask for a size of 0, so after a failure no request matches and the next frame
  // tries again.
  width_ = complete ? width : 0;
  height_ = complete ? height : 0;
  // Zero stands for an empty tile. Against zeros, each tile the interface covers differs and is
  // drawn into the new picture.
  kept_.assign(tiles_.size(), 0);
  return complete;
}

void UILayerCache::Fingerprint(const ImDrawData& data) {
  // Rounded up so that the edge is covered: 1280 x 720 points give 40 x 23 tiles, the last row
  // only half on the display.
  tilesX_ = std::max(1, static_cast<int>(std::ceil(data.DisplaySize.x / kTile)));
  tilesY_ = std::max(1, static_cast<int>(std::ceil(data.DisplaySize.y / kTile)));
  tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
  const ImVec2 origin = data.DisplayPos;
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& list = *data.CmdLists[l];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {  // drawing we cannot see into: every tile counts as changed
        // Zeroing kept_ as well makes the two differ even when the previous frame had the same
        // callback and left the same values.
        std::fill(tiles_.begin(), tiles_.end(), ~0ull);
        std::fill(kept_.begin(), kept_.end(), 0ull);
        continue;
      }
      // The same triangle with another texture or clip rectangle looks different, so both go into
      // its hash before the vertices.
      const uint64_t state = Fnv(&cmd.ClipRect, sizeof cmd.ClipRect, Fnv(&cmd.TextureId, sizeof cmd.TextureId));
      for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
        const ImDrawVert* v[3];
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        uint64_t h = state;
        for (int k = 0; k < 3; ++k) {
          v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
          h = Fnv(v[k], sizeof(ImDrawVert), h);
          x0 = std::min(x0, v[k]->pos.x);
          y0 = std::min(y0, v[k]->pos.y);
          x1 = std::max(x1, v[k]->pos.x);
          y1 = std::max(y1, v[k]->pos.y);
        }
        // Only the part inside the clip rectangle can show. Subtracting the origin turns ImGui's
        // coordinates into distances from the display's corner, which the tile grid counts from.
        x0 = std::max(x0, cmd.ClipRect.x) - origin.x;
        y0 = std::max(y0, cmd.ClipRect.y) - origin.y;
        x1 = std::min(x1, cmd.ClipRect.z) - origin.x;
        y1 = std::min(y1, cmd.ClipRect.w) - origin.y;
        if (x1 < x0 || y1 < y0 || x1 < 0 || y1 < 0 || x0 >= data.DisplaySize.x || y0 >= data.DisplaySize.y) continue;
        // The triangle's bounding box decides the tiles: x from 30 to 70 marks columns 0 to 2. A
        // box can reach tiles the triangle itself misses, which costs a needless repaint but loses
        // no change.
        const int tx0 = std::max(0, static_cast<int>(x0 / kTile)), ty0 = std::max(0, static_cast<int>(y0 / kTile));
        const int tx1 = std::min(tilesX_ - 1, static_cast<int>(x1 / kTile));
        const int ty1 = std::min(tilesY_ - 1, static_cast<int>(y1 / kTile));
        for (int ty = ty0; ty <= ty1; ++ty)
          for (int tx = tx0; tx <= tx1; ++tx) {
            uint64_t& tile = tiles_[static_cast<size_t>(ty) * tilesX_ + tx];
            // The + 1 keeps a tile whose value equals the hash from falling to 0, which would read
            // as empty.
            tile = (tile ^ h) * 0x9E3779B97F4A7C15ull + 1;  // in order: a new order is a change
          }
      }
    }
  }
}

// The changed tiles as runs along each row, runs of the same span in neighbouring rows merged.
std::vector<UILayerCache::Rect> UILayerCache::DirtyRects() const {
  std::vector<Rect> rects;
  for (int y = 0; y < tilesY_; ++y)
    for (int x = 0; x < tilesX_;) {
      auto dirty = [&](int tx) {
        const size_t i = static_cast<size_t>(y) * tilesX_ + tx;
        return tiles_[i] != kept_[i];
      };
      if (!dirty(x)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < tilesX_ && dirty(end)) ++end;
      // Ends are exclusive. Columns 3 to 5 changed in row 2 give {3, 2, 6, 3}; the same columns in
      // row 3 stretch it to {3, 2, 6, 4}. A run of another width starts its own rectangle.
      auto above = std::find_if(rects.begin(), rects.end(), [&](const Rect& r) { return r.y1 == y && r.x0 == x && r.x1 == end; });
      if (above != rects.end()) above->y1 = y + 1;
      else rects.push_back({x, y, end, y + 1});
      x = end;
    }
  if (rects.size() <= kMaxRedraws) return rects;
  // Unchanged tiles caught inside the union are cleared too, but Redraw draws their triangles
  // again, so they come back the same.
  Rect all = rects.front();
  for (const Rect& r : rects) all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1), std::max(all.y1, r.y1)};
  return {all};
}

// Clears the tiles and draws into them the triangles of the frame that touch them: only those
// are sent, so the rasteriser shades no vertex of the rest of the interface.
void UILayerCache::Redraw(const ImDrawData& data, const Rect& tiles) {
  const ImVec2 origin = data.DisplayPos;
  // The area is needed twice: in display points to clip the triangles, and in framebuffer pixels
  // for the clear.
  const float x0 = origin.x + tiles.x0 * kTile, y0 = origin.y + tiles.y0 * kTile;
  const float x1 = origin.x + std::min(tiles.x1 * kTile, data.DisplaySize.x);
  const float y1 = origin.y + std::min(tiles.y1 * kTile, data.DisplaySize.y);
  // Rounded outwards to whole pixels: with tiles 41.6 pixels wide, column 1 clears pixels 41 up to
  // 84.
  const int px0 = static_cast<int>(std::floor(tiles.x0 * tilePixelsX_)), py0 = static_cast<int>(std::floor(tiles.y0 * tilePixelsY_));
  const int px1 = std::min(width_, static_cast<int>(std::ceil(tiles.x1 * tilePixelsX_)));
  const int py1 = std::min(height_, static_cast<int>(std::ceil(tiles.y1 * tilePixelsY_)));
  // glClear ignores the viewport but obeys the scissor; without it the tiles being kept would be
  // wiped as well.
  glEnable(GL_SCISSOR_TEST);
  glScissor(px0, height_ - py1, px1 - px0, py1 - py0);  // GL counts rows from the bottom
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  // The lists stay from frame to frame so that their buffers can be reused, and more are added
  // when a frame has more lists.
  while (static_cast<int>(parts_.size()) < data.CmdListsCount)
    parts_.push_back(std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData()));
  std::vector<ImDrawList*> lists;
  int vertices = 0, indices = 0;
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& from = *data.CmdLists[l];
    ImDrawList& part = *parts_[static_cast<size_t>(l)];
    part.CmdBuffer.resize(0);
    part.IdxBuffer.resize(0);
    // The vertices are copied whole, so the old indices and each command's VtxOffset stay valid;
    // only the indices are thinned out.
    part.VtxBuffer = from.VtxBuffer;
    for (const ImDrawCmd& cmd : from.CmdBuffer) {
      ImDrawCmd kept = cmd;
      kept.IdxOffset = static_cast<unsigned>(part.IdxBuffer.Size);
      // Narrowed to the cleared area: a triangle reaching beyond it would otherwise blend a second
      // time over tiles that still hold it, making translucent parts denser.
      kept.ClipRect = ImVec4(std::max(cmd.ClipRect.x, x0), std::max(cmd.ClipRect.y, y0), std::min(cmd.ClipRect.z, x1),
                             std::min(cmd.ClipRect.w, y1));
      for (unsigned i = 0; !cmd.UserCallback && i + 2 < cmd.ElemCount; i += 3) {
        const ImDrawIdx* tri = &from.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
          const ImVec2 p = from.VtxBuffer[static_cast<int>(cmd.VtxOffset + tri[k])].pos;
          lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y), hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
        }
        // A bounding box test, so some triangles that miss the area pass; the clip rectangle keeps
        // them from showing.
        if (hi[0] < kept.ClipRect.x || lo[0] > kept.ClipRect.z || hi[1] < kept.ClipRect.y || lo[1] > kept.ClipRect.w) continue;
        for (int k = 0; k < 3; ++k) part.IdxBuffer.push_back(tri[k]);
      }
      kept.ElemCount = static_cast<unsigned>(part.IdxBuffer.Size) - kept.IdxOffset;
      // A callback has no triangles but must still run. It marks the whole grid as changed, which
      // merges into one rectangle, so it runs once a frame.
      if (kept.ElemCount > 0 || cmd.UserCallback) part.CmdBuffer.push_back(kept);
    }
    vertices += part.VtxBuffer.Size;
    indices += part.IdxBuffer.Size;
    lists.push_back(&part);
  }
  ImDrawData clipped = data;
  // CmdListsCount is right as copied, since there is one partial list for each original. The array
  // belongs to `lists`, which has to live until the backend has drawn.
  clipped.CmdLists = lists.data();
  clipped.TotalVtxCount = vertices;
  clipped.TotalIdxCount = indices;
  ImGui_ImplOpenGL3_RenderDrawData(&clipped);
}

// The picture over the bound framebuffer, in runs of the tiles the interface covers: one
// unfiltered lookup and a blend a pixel (ImGui's own program would filter and tint as well, at
// half as much again).
void UILayerCache::Compose() {
  if (!EnsureCompose()) return;
  std::vector<float> corners;  // two triangles a run, in pixels from the top left
  for (int y = 0; y < tilesY_; ++y)
    for (int x = 0; x < tilesX_;) {
      const size_t row = static_cast<size_t>(y) * tilesX_;
      // Empty tiles are left out, so the bare parts of the screen cost no blending.
      if (!tiles_[row + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < tilesX_ && tiles_[row + end]) ++end;
      const float x0 = x * tilePixelsX_, y0 = y * tilePixelsY_;
      // The last column and row may reach past the picture, so they end at its edge.
      const float x1 = std::min(end * tilePixelsX_, static_cast<float>(width_));
      const float y1 = std::min((y + 1) * tilePixelsY_, static_cast<float>(height_));
      corners.insert(corners.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
      x = end;
    }
  if (corners.empty()) return;
  GLint program = 0, vao = 0, buffer = 0, texture = 0, active = 0, viewport[4];
  GLint blendSrc = 0, blendDst = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
  // A 2D binding belongs to a texture unit: unit 0 is selected before its binding is read, and at
  // the end that binding is put back before the caller's unit is selected again.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrc);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendDst);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
  const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                  scissor = glIsEnabled(GL_SCISSOR_TEST);

  glViewport(0, 0, width_, height_);
  glEnable(GL_BLEND);
  // The picture holds colours already multiplied by their coverage: laid over the frame with
  // "one, one minus source alpha" it gives what drawing the interface straight onto it gives.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(composeProgram_);
  glUniform2f(sizeUniform_, static_cast<float>(width_), static_cast<float>(height_));
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(composeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, composeBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size() / 2));

  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
  glBindVertexArray(static_cast<GLuint>(vao));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glActiveTexture(static_cast<GLenum>(active));
  glUseProgram(static_cast<GLuint>(program));
  glBlendFuncSeparate(static_cast<GLenum>(blendSrc), static_cast<GLenum>(blendDst), static_cast<GLenum>(blendSrcAlpha),
                      static_cast<GLenum>(blendDstAlpha));
  // Blending was switched on above, so it may need switching off; the other three were switched
  // off, so they may need switching on.
  if (!blend) glDisable(GL_BLEND);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

bool UILayerCache::EnsureCompose() {
  if (composeProgram_) return true;
  // A program that failed to build is not compiled again each frame; Shutdown allows another try.
  if (composeTried_) return false;
  composeTried_ = true;
  composeProgram_ = gl::BuildProgram("interface picture", kComposeVertex, kComposeFragment);
  if (!composeProgram_) return false;
  sizeUniform_ = glGetUniformLocation(composeProgram_, "uSize");
  glUseProgram(composeProgram_);
  // Matches the unit to which Compose binds the picture. A sampler uniform is kept with the
  // program, so setting it once is enough.
  glUniform1i(glGetUniformLocation(composeProgram_, "uPicture"), 0);
  glUseProgram(0);
  GLint vao = 0, buffer = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  glGenVertexArrays(1, &composeVao_);
  glGenBuffers(1, &composeBuffer_);
  glBindVertexArray(composeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, composeBuffer_);
  glEnableVertexAttribArray(0);
  // The vertex array records the buffer bound at this moment, so the buffer is bound first.
  // Compose later replaces only the contents.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glBindVertexArray(static_cast<GLuint>(vao));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
  return true;
}

void UILayerCache::Draw(const ImDrawData& data) {
  const int width = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int height = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  if (width <= 0 || height <= 0) return;
  // Comes before EnsureTarget, which sizes kept_ by the tile count found here.
  Fingerprint(data);
  if (kept_.size() != tiles_.size()) kept_.assign(tiles_.size(), 0);
  if (!EnsureTarget(width, height)) {  // no picture to keep: straight onto the frame
    ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(&data));  // the backend only reads it
    return;
  }
  tilePixelsX_ = kTile * data.FramebufferScale.x;
  tilePixelsY_ = kTile * data.FramebufferScale.y;
  const std::vector<Rect> dirty = DirtyRects();
  size_t covered = 0, redrawn = 0;
  for (size_t i = 0; i < tiles_.size(); ++i) covered += tiles_[i] != 0;
  for (const Rect& r : dirty) redrawn += static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0);
  // With 40 covered tiles and 10 redrawn the share is 0.25. Tiles that have just become empty are
  // redrawn but not covered, so the ratio can pass 1 and is capped.
  redrawnShare_ = covered ? std::min(1.0f, static_cast<float>(redrawn) / static_cast<float>(covered)) : 0.0f;
  if (!dirty.empty()) {
    GLint callers = 0;
    GLfloat clear[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &callers);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Redraw clears with this colour: fully transparent, so a tile the interface has left adds
    // nothing to the frame.
    glClearColor(0, 0, 0, 0);
    for (const Rect& r : dirty) Redraw(data, r);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callers));
    kept_ = tiles_;
  }
  // Needed even when nothing changed, because the picture has to be laid over each new frame.
  Compose();
}

}  // namespace kf
