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

namespace kf {
namespace {
// Display points a tile is wide and high: a HUD's labels and bars change a few tiles at a time.
constexpr float kTile = 32.0f;
// Past this many separate changed areas one rectangle around them all is drawn again instead.
constexpr size_t kMaxRedraws = 4;

uint64_t Fnv(const void* bytes, size_t size, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The picture holds colours already multiplied by their coverage: laid over the frame with
// "one, one minus source alpha" it gives what drawing the interface straight onto it gives.
void PremultipliedOver(const ImDrawList*, const ImDrawCmd*) {
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

ImTextureID Handle(unsigned texture) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)); }
}  // namespace

UILayerCache::UILayerCache() = default;
UILayerCache::~UILayerCache() = default;

void UILayerCache::Shutdown() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  width_ = height_ = 0;
  overlay_.reset();
}

bool UILayerCache::EnsureTarget(int width, int height) {
  if (fbo_ && width == width_ && height == height_) return true;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
  }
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
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callers));
  width_ = complete ? width : 0;
  height_ = complete ? height : 0;
  kept_.assign(tiles_.size(), 0);
  return complete;
}

void UILayerCache::Fingerprint(const ImDrawData& data) {
  tilesX_ = std::max(1, static_cast<int>(std::ceil(data.DisplaySize.x / kTile)));
  tilesY_ = std::max(1, static_cast<int>(std::ceil(data.DisplaySize.y / kTile)));
  tiles_.assign(static_cast<size_t>(tilesX_) * tilesY_, 0);
  const ImVec2 origin = data.DisplayPos;
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& list = *data.CmdLists[l];
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      if (cmd.UserCallback) {  // drawing we cannot see into: every tile counts as changed
        std::fill(tiles_.begin(), tiles_.end(), ~0ull);
        std::fill(kept_.begin(), kept_.end(), 0ull);
        continue;
      }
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
        x0 = std::max(x0, cmd.ClipRect.x) - origin.x;
        y0 = std::max(y0, cmd.ClipRect.y) - origin.y;
        x1 = std::min(x1, cmd.ClipRect.z) - origin.x;
        y1 = std::min(y1, cmd.ClipRect.w) - origin.y;
        if (x1 < x0 || y1 < y0 || x1 < 0 || y1 < 0 || x0 >= data.DisplaySize.x || y0 >= data.DisplaySize.y) continue;
        const int tx0 = std::max(0, static_cast<int>(x0 / kTile)), ty0 = std::max(0, static_cast<int>(y0 / kTile));
        const int tx1 = std::min(tilesX_ - 1, static_cast<int>(x1 / kTile));
        const int ty1 = std::min(tilesY_ - 1, static_cast<int>(y1 / kTile));
        for (int ty = ty0; ty <= ty1; ++ty)
          for (int tx = tx0; tx <= tx1; ++tx) {
            uint64_t& tile = tiles_[static_cast<size_t>(ty) * tilesX_ + tx];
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
      auto above = std::find_if(rects.begin(), rects.end(), [&](const Rect& r) { return r.y1 == y && r.x0 == x && r.x1 == end; });
      if (above != rects.end()) above->y1 = y + 1;
      else rects.push_back({x, y, end, y + 1});
      x = end;
    }
  if (rects.size() <= kMaxRedraws) return rects;
  Rect all = rects.front();
  for (const Rect& r : rects) all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1), std::max(all.y1, r.y1)};
  return {all};
}

// Clears the tiles and draws into them everything of the frame that touches them.
void UILayerCache::Redraw(ImDrawData& data, const Rect& tiles) {
  const ImVec2 origin = data.DisplayPos;
  const float x0 = origin.x + tiles.x0 * kTile, y0 = origin.y + tiles.y0 * kTile;
  const float x1 = origin.x + std::min(tiles.x1 * kTile, data.DisplaySize.x);
  const float y1 = origin.y + std::min(tiles.y1 * kTile, data.DisplaySize.y);
  const int px0 = static_cast<int>(std::floor(tiles.x0 * tilePixelsX_)), py0 = static_cast<int>(std::floor(tiles.y0 * tilePixelsY_));
  const int px1 = std::min(width_, static_cast<int>(std::ceil(tiles.x1 * tilePixelsX_)));
  const int py1 = std::min(height_, static_cast<int>(std::ceil(tiles.y1 * tilePixelsY_)));
  glEnable(GL_SCISSOR_TEST);
  glScissor(px0, height_ - py1, px1 - px0, py1 - py0);  // GL counts rows from the bottom
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  std::vector<ImVec4> clips;
  for (int l = 0; l < data.CmdListsCount; ++l)
    for (ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) {
      clips.push_back(cmd.ClipRect);
      cmd.ClipRect = ImVec4(std::max(cmd.ClipRect.x, x0), std::max(cmd.ClipRect.y, y0), std::min(cmd.ClipRect.z, x1),
                            std::min(cmd.ClipRect.w, y1));
    }
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  size_t next = 0;
  for (int l = 0; l < data.CmdListsCount; ++l)
    for (ImDrawCmd& cmd : data.CmdLists[l]->CmdBuffer) cmd.ClipRect = clips[next++];
}

// The picture over the bound framebuffer, in runs of the tiles the interface covers.
void UILayerCache::Compose(const ImDrawData& data) {
  if (!overlay_) overlay_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
  ImDrawList& list = *overlay_;
  list._ResetForNewFrame();
  const ImVec2 origin = data.DisplayPos, size = data.DisplaySize;
  list.PushClipRect(origin, ImVec2(origin.x + size.x, origin.y + size.y));
  list.PushTextureID(Handle(texture_));
  list.AddCallback(PremultipliedOver, nullptr);
  for (int y = 0; y < tilesY_; ++y)
    for (int x = 0; x < tilesX_;) {
      const size_t row = static_cast<size_t>(y) * tilesX_;
      if (!tiles_[row + x]) {
        ++x;
        continue;
      }
      int end = x;
      while (end < tilesX_ && tiles_[row + end]) ++end;
      const ImVec2 a(x * kTile, y * kTile), b(std::min(end * kTile, size.x), std::min((y + 1) * kTile, size.y));
      list.PrimReserve(6, 4);
      list.PrimRectUV(ImVec2(origin.x + a.x, origin.y + a.y), ImVec2(origin.x + b.x, origin.y + b.y),
                      ImVec2(a.x / size.x, 1.0f - a.y / size.y), ImVec2(b.x / size.x, 1.0f - b.y / size.y),
                      IM_COL32_WHITE);
      x = end;
    }
  list.PopTextureID();
  list.PopClipRect();
  ImDrawList* lists[1] = {&list};
  ImDrawData overlay;
  overlay.Valid = true;
  overlay.CmdListsCount = 1;
  overlay.CmdLists = lists;
  overlay.TotalVtxCount = list.VtxBuffer.Size;
  overlay.TotalIdxCount = list.IdxBuffer.Size;
  overlay.DisplayPos = origin;
  overlay.DisplaySize = size;
  overlay.FramebufferScale = data.FramebufferScale;
  ImGui_ImplOpenGL3_RenderDrawData(&overlay);
}

void UILayerCache::Draw(ImDrawData& data) {
  const int width = static_cast<int>(std::lround(data.DisplaySize.x * data.FramebufferScale.x));
  const int height = static_cast<int>(std::lround(data.DisplaySize.y * data.FramebufferScale.y));
  if (width <= 0 || height <= 0) return;
  Fingerprint(data);
  if (kept_.size() != tiles_.size()) kept_.assign(tiles_.size(), 0);
  if (!EnsureTarget(width, height)) {  // no picture to keep: straight onto the frame
    ImGui_ImplOpenGL3_RenderDrawData(&data);
    return;
  }
  tilePixelsX_ = kTile * data.FramebufferScale.x;
  tilePixelsY_ = kTile * data.FramebufferScale.y;
  const std::vector<Rect> dirty = DirtyRects();
  size_t covered = 0, redrawn = 0;
  for (size_t i = 0; i < tiles_.size(); ++i) covered += tiles_[i] != 0;
  for (const Rect& r : dirty) redrawn += static_cast<size_t>(r.x1 - r.x0) * (r.y1 - r.y0);
  redrawnShare_ = covered ? std::min(1.0f, static_cast<float>(redrawn) / static_cast<float>(covered)) : 0.0f;
  if (!dirty.empty()) {
    GLint callers = 0;
    GLfloat clear[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &callers);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glClearColor(0, 0, 0, 0);
    for (const Rect& r : dirty) Redraw(data, r);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(callers));
    kept_ = tiles_;
  }
  Compose(data);
}

}  // namespace kf
