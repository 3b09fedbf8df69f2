/*
 * Draws the placed widgets into Dear ImGui's draw lists, using no ImGui windows. BeginFrame opens
 * a frame, DrawWidgets and DrawOverlay add shapes to it, and EndFrame closes it and passes the
 * result to layer_ when GL is in use; outside a frame these drawing calls do nothing. A widget is
 * first drawn upright in layout space, then PlaceVertices rewrites the vertices it added with its
 * map, greying and fade, so the single Draw methods need not handle turns. Style sizes are in
 * reference pixels and are multiplied by scale_ as they are used.
 */
#include "engine/ui/UIRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/scene/Log.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RoundedShapes.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLayout.h"

// Debian's libimgui.a is built against the system's stb font rasteriser and rectangle packer and
// expects their code from the program; it is compiled here, next to the only user of the fonts,
// so that every program drawing UI links it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wtype-limits"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace kf {
namespace {
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Rasterised heights; text in between is drawn from the next larger one, shrunk.
constexpr float kFontSizes[3] = {26.0f, 52.0f, 96.0f};
constexpr float kPi = 3.14159265358979f;
// Hold-to-act controls are thumb pads with labels of one size.
constexpr float kHoldLabelSize = 30.0f;

// Latin with accents, typographic punctuation, the euro, arrows and stars.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC,
                                0x2190, 0x2193, 0x2605, 0x2606, 0};

ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }
ImVec2 Min(const ScreenRect& r) { return {r.x, r.y}; }
ImVec2 Max(const ScreenRect& r) { return {r.x + r.w, r.y + r.h}; }

ImU32 U32(glm::vec4 c) {
  c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// ImGui carries textures in a pointer-sized handle, so the GL name is widened to that size before
// the cast.
ImTextureID TextureHandle(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// The size stops at zero instead of turning negative: 10 wide shrunk by 3 is 4 wide, shrunk by 6
// it is 0.
ScreenRect Shrink(const ScreenRect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.w - 2 * by), std::max(0.0f, r.h - 2 * by)};
}

ScreenRect ScaledAboutCentre(const ScreenRect& r, float s) {
  const glm::vec2 c = r.center();
  return {c.x - r.w * s * 0.5f, c.y - r.h * s * 0.5f, r.w * s, r.h * s};
}

// A corner cannot be rounder than half the shorter side: 30 wanted on a 100 by 40 rectangle gives
// 20.
float Radius(float wanted, const ScreenRect& r) { return std::max(0.0f, std::min(wanted, std::min(r.w, r.h) * 0.5f)); }

// White stands for "no colour chosen" and makes the caller take the style's colour. Alpha is not
// looked at, so a faded white widget still counts as default.
bool IsDefaultWhite(glm::vec4 c) { return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f; }

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool Overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Exact comparison is enough here: a tiny difference merely costs one more clip change.
bool SameRect(const ScreenRect& a, const ScreenRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

UIRenderer::~UIRenderer() { Shutdown(); }

// Without useGl the frames are still built and counted but not drawn. Calling it again after a
// success changes nothing and returns true.
bool UIRenderer::Init(bool useGl, float pixelRatio) {
  if (initialised_) return true;
  if (ImGui::GetCurrentContext()) {
    Log::Error("the UI drawing context exists already; one UI renderer at a time");
    return false;
  }
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the game keeps no ImGui window state on disk
  io.LogFilename = nullptr;
  LoadFonts(pixelRatio);
  gl_ = useGl;
  if (gl_ && !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    Log::Error("the UI could not create its GL objects");
    // The context has to go, or the check above would refuse a later attempt.
    ImGui::DestroyContext();
    return false;
  }
  if (!gl_) {
    // With GL the backend takes care of the font atlas in its NewFrame. Here no backend does it,
    // and ImGui::NewFrame needs a built atlas.
    io.Fonts->Build();
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the GL backend does
  }
  initialised_ = true;
  return true;
}

// The order matters: an open frame is ended first, then the GL objects are released while the
// ImGui context they depend on still exists, and the context goes last. The flag makes a second
// call, such as the destructor's, do nothing.
void UIRenderer::Shutdown() {
  if (!initialised_) return;
  if (inFrame_) ImGui::EndFrame();
  if (gl_) {
    layer_.Shutdown();
    ImGui_ImplOpenGL3_Shutdown();
  }
  ImGui::DestroyContext();
  initialised_ = inFrame_ = false;
}

// Fills fonts_[bold][size], with 0 for regular and 1 for bold, and records the rasterised height
// of each size in fontPixels_ for FontFor. A missing bold file switches everything to the built-in
// font, while a missing regular file makes regular text use the bold one.
void UIRenderer::LoadFonts(float pixelRatio) {
  ImGuiIO& io = ImGui::GetIO();
  const bool haveBold = std::filesystem::exists(kBoldFont);
  const bool haveRegular = std::filesystem::exists(kRegularFont);
  if (!haveBold) {
    Log::Warning(Str("font ", kBoldFont, " is missing; the UI uses the built-in font"));
    ImFont* fallback = io.Fonts->AddFontDefault();
    // The built-in font has a single size, so it fills the six places and FontFor needs no special
    // case.
    for (int i = 0; i < 3; ++i) {
      fonts_[0][i] = fonts_[1][i] = fallback;
      fontPixels_[i] = fallback->FontSize;
    }
    return;
  }
  io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;  // no padding rows: the atlas is large
  for (int i = 0; i < 3; ++i) {
    ImFontConfig config;
    config.OversampleH = 1;  // UI text is big enough to need no sub-pixel placement
    config.OversampleV = 1;
    // On dense screens the glyphs are rasterised larger: a ratio of 1.5 turns 26, 52 and 96 into
    // 39, 78 and 144. Ratios below 1 count as 1.
    const float pixels = std::round(kFontSizes[i] * std::max(1.0f, pixelRatio));
    fontPixels_[i] = pixels;
    // ImGui keeps the pointer to the glyph ranges instead of copying them, so the table must
    // outlive the atlas; it is a constant of the file for that reason.
    fonts_[1][i] = io.Fonts->AddFontFromFileTTF(kBoldFont, pixels, &config, kGlyphRanges);
    // Big text is nearly always bold; big regular text is drawn from the middle size instead,
    // which keeps the atlas at half the size.
    if (i == 2) fonts_[0][i] = fonts_[0][1];
    else fonts_[0][i] = haveRegular ? io.Fonts->AddFontFromFileTTF(kRegularFont, pixels, &config, kGlyphRanges)
                                    : fonts_[1][i];
  }
  fontLoaded_ = fonts_[1][0] != nullptr;
}

// Picks the smallest rasterised size that is large enough in framebuffer pixels, with 5 percent of
// tolerance. At a ratio of 1, text of 27 needs 25.65 and takes the 26 font slightly enlarged,
// while 28 needs 26.6 and takes the 52 one. Anything beyond the largest size is drawn from that,
// enlarged.
ImFont* UIRenderer::FontFor(float pixels, bool bold) const {
  const float wanted = pixels * ImGui::GetIO().DisplayFramebufferScale.y;
  for (int i = 0; i < 3; ++i)
    if (fontPixels_[i] >= wanted * 0.95f) return fonts_[bold ? 1 : 0][i];
  return fonts_[bold ? 1 : 0][2];
}

unsigned UIRenderer::Texture(const std::string& name) const {
  // Zero means there is no picture, and the callers then draw a plain shape or leave the icon out.
  if (name.empty() || !textures_) return 0;
  const unsigned id = textures_(name);
  // A picture the art kit does not have is a content slip: say so once, draw the plain shape.
  if (!id && missing_.insert(name).second) Log::Warning(Str("UI: no picture named \"", name, "\""));
  return id;
}

void UIRenderer::BeginFrame(float width, float height, float pixelRatio, float deltaSeconds) {
  if (!initialised_) return;
  // A frame left open by a missing EndFrame is closed first, because ImGui does not accept
  // NewFrame in the middle of a frame.
  if (inFrame_) ImGui::EndFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(std::max(1.0f, width), std::max(1.0f, height));
  io.DisplayFramebufferScale = ImVec2(pixelRatio, pixelRatio);
  // ImGui demands a time step above zero, which a paused game or two calls within one clock tick
  // would not give.
  io.DeltaTime = std::max(deltaSeconds, 1e-4f);
  if (gl_) {
    ImGui_ImplOpenGL3_NewFrame();  // uploads the font atlas on the first frame
    // Once the atlas lives in a texture its pixels in memory serve no one.
    if (io.Fonts->TexPixelsRGBA32 || io.Fonts->TexPixelsAlpha8) io.Fonts->ClearTexData();
  }
  ImGui::NewFrame();
  // The list belongs to this frame alone; EndFrame clears the pointer.
  list_ = ImGui::GetBackgroundDrawList();
  screenW_ = io.DisplaySize.x;
  screenH_ = io.DisplaySize.y;
  // This scale serves until DrawWidgets replaces it with the layout's own.
  scale_ = Widget::ScaleFor(screenW_, screenH_);
  inFrame_ = true;
}

void UIRenderer::EndFrame() {
  if (!inFrame_) return;
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  // The counters are taken with or without GL, so the cost of a frame can be read in either mode.
  vertices_ = data ? data->TotalVtxCount : 0;
  commands_ = 0;
  for (int i = 0; data && i < data->CmdListsCount; ++i) commands_ += data->CmdLists[i]->CmdBuffer.Size;
  if (gl_ && data) layer_.Draw(*data);
  // Texts not drawn for a while are forgotten.
  constexpr long kKeptFrames = 120;
  // The sweep runs once in 120 frames to keep its cost low. At frame 240 it removes the texts last
  // drawn before frame 120, so an unused entry survives between one and two rounds.
  if (++frames_ % kKeptFrames == 0)
    for (auto it = fits_.begin(); it != fits_.end();)
      it = it->second.lastFrame < frames_ - kKeptFrames ? fits_.erase(it) : std::next(it);
  inFrame_ = false;
  list_ = nullptr;
}

void UIRenderer::DrawWidgets(const UILayout& layout, const UIPointer& pointer) {
  if (!inFrame_) return;
  scale_ = layout.scale();
  Dropdown* open = pointer.openDropdown();
  const ScreenRect screen{0, 0, screenW_, screenH_};
  const auto& placed = layout.widgets();
  // Without a backdrop the index is -1 and drawing starts at 0. With one, the panel itself is
  // skipped too, since the screen is filled with its colour instead.
  for (size_t i = static_cast<size_t>(layout.backdropIndex() + 1); i < placed.size(); ++i) {
    const PlacedWidget& p = placed[i];
    // The dim comes before the visibility test, so it is drawn even while the pop-up itself is
    // still outside the screen. The clip is lifted first because the dim covers the whole screen.
    if (p.modal) {
      SetClip(PlacedWidget{});
      DrawDim(p);
    }
    // Whatever lies wholly outside the screen or the scroll view around it is not drawn at all.
    if (!Overlaps(p.bounds, p.clipped ? p.clip : screen)) continue;
    // Canvases and scroll views have no picture of their own; they shape the layout and the clip
    // of what they hold.
    if (dynamic_cast<Canvas*>(p.widget) || dynamic_cast<ScrollView*>(p.widget)) continue;
    SetClip(p);
    // The vertices from here on belong to this widget, which is how PlaceVertices knows what to
    // move.
    const int firstVertex = list_->VtxBuffer.Size;
    DrawWidget(p, pointer, open);
    PlaceVertices(p, firstVertex);
  }
  SetClip(PlacedWidget{});
  // The list is drawn from the same bounds that UIPointer takes its rows from, so the row seen is
  // the row touched.
  if (open && open->isActiveAndEnabled()) DrawDropdownList(*open, layout.RectOf(*open));
}

void UIRenderer::DrawWidget(const PlacedWidget& p, const UIPointer& pointer, const Dropdown* open) {
  Widget* w = p.widget;
  // The methods get the layout rectangle, not the bounds on the screen, because the turn is
  // applied afterwards. A hold button is asked whether it is held, while a plain button's look
  // comes from the pointer.
  if (auto* panel = dynamic_cast<Panel*>(w)) DrawPanel(*panel, p.rect);
  else if (auto* text = dynamic_cast<Text*>(w)) DrawText(*text, p.rect);
  else if (auto* image = dynamic_cast<Image*>(w)) DrawImage(*image, p.rect);
  else if (auto* button = dynamic_cast<Button*>(w)) DrawButton(*button, p.rect, pointer.IsPressed(*button));
  else if (auto* hold = dynamic_cast<HoldButton*>(w)) DrawHoldButton(*hold, p.rect, hold->held());
  else if (auto* slider = dynamic_cast<Slider*>(w)) DrawSlider(*slider, p.rect);
  else if (auto* toggle = dynamic_cast<Toggle*>(w)) DrawToggle(*toggle, p.rect);
  else if (auto* dropdown = dynamic_cast<Dropdown*>(w)) DrawDropdownBox(*dropdown, p.rect, dropdown == open);
  else if (auto* field = dynamic_cast<InputField*>(w)) DrawInputField(*field, p.rect);
  else if (auto* stick = dynamic_cast<Joystick*>(w)) DrawJoystick(*stick, p.rect);
}

void UIRenderer::DrawDim(const PlacedWidget& popup) {
  // The dim does not pass through PlaceVertices, so the pop-up's alpha is applied by hand.
  glm::vec4 dim = style_.dim;
  dim.a *= popup.alpha;  // a pop-up fading in brings its dim with it
  list_->AddRectFilled(ImVec2(0, 0), ImVec2(screenW_, screenH_), U32(dim));
}

void UIRenderer::SetClip(const PlacedWidget& p) {
  // Widgets are drawn in layout space and moved onto the screen afterwards, and ImGui skips the
  // glyphs outside the clip rectangle before that move: a turned or scaled widget outside any
  // scroll view is drawn with no clip at all, so none of its letters goes missing.
  const bool wide = !p.clipped && p.widget && !p.toScreen.IsTranslation();
  const ScreenRect wanted = p.clipped ? p.clip : wide ? ScreenRect{-1e5f, -1e5f, 2e5f, 2e5f} : ScreenRect{};
  const bool clip = p.clipped || wide;
  // An unchanged clip is left in place, so neighbouring widgets in one scroll view can share a
  // draw command. At most one clip of this method is on ImGui's stack, and an empty PlacedWidget
  // takes it off.
  if (clip == clipping_ && (!clip || SameRect(wanted, clip_))) return;
  if (clipping_) list_->PopClipRect();
  clipping_ = clip;
  clip_ = wanted;
  // A real clip is intersected with the current one. The wide one must not be, or it would be cut
  // back to the screen and letters would be lost again.
  if (clip) list_->PushClipRect(Min(wanted), Max(wanted), !wide);
}

void UIRenderer::PlaceVertices(const PlacedWidget& p, int firstVertex) {
  // IsTranslation is not the right test here: a widget that is merely shifted needs its vertices
  // moved as well.
  const bool move = p.toScreen.linear != glm::mat2(1.0f) || p.toScreen.translation != glm::vec2(0.0f);
  const bool fade = p.alpha < 1.0f;
  if (!move && !fade && !p.greyed) return;
  // Clamping keeps a negative alpha from wrapping round when it is packed into the colour's alpha
  // byte.
  const float alpha = std::clamp(p.alpha, 0.0f, 1.0f);
  for (int i = firstVertex; i < list_->VtxBuffer.Size; ++i) {
    ImDrawVert& v = list_->VtxBuffer[i];
    if (move) v.pos = V(p.toScreen.Apply({v.pos.x, v.pos.y}));
    if (p.greyed) {
      const ImVec4 c = ImGui::ColorConvertU32ToFloat4(v.col);
      v.col = U32(UIStyle::Greyed({c.x, c.y, c.z, c.w}));
    }
    if (fade) {
      // The alpha byte is scaled and rounded, the other three channels stay as they are: 255 at an
      // alpha of 0.5 becomes 128. Greying comes first, so the fade works on the greyed colour.
      const auto a = static_cast<ImU32>(static_cast<float>((v.col >> IM_COL32_A_SHIFT) & 0xFF) * alpha + 0.5f);
      v.col = (v.col & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
    }
  }
}

void UIRenderer::DrawPanel(const Panel& panel, const ScreenRect& r) {
  if (panel.color.a <= 0.0f) return;
  const float radius = Radius(panel.cornerRadius * scale_, r);
  // A panel over the whole screen gets neither shadow nor light border, as both would lie at or
  // beyond the screen's edge.
  const bool fullScreen = r.x <= 0 && r.y <= 0 && r.x + r.w >= screenW_ && r.y + r.h >= screenH_;
  if (!fullScreen) {
    // A soft shadow lifts a floating panel off what lies behind; under an opaque panel it is
    // drawn only where it shows, below the panel's straight sides.
    ScreenRect s = r;
    s.y += style_.shadowOffset * scale_;
    glm::vec4 c = style_.shadow;
    c.a *= panel.color.a;
    // For an opaque panel at y 100, 200 high with a radius of 20, the shadow is drawn from 280
    // down. Through a translucent panel the shadow can be seen, so there it starts at its own top.
    const float shownFrom = panel.color.a >= 1.0f ? r.y + r.h - radius : s.y;
    shapes::SoftShadow(*list_, Min(s), Max(s), radius, style_.shadowSpread * scale_, U32(c), shownFrom);
  }
  shapes::FillRoundedRect(*list_, Min(r), Max(r), U32(panel.color), radius);
  if (!fullScreen && radius > 0) {
    // The light line is two reference pixels thick and is drawn around its path, so the path is
    // moved inwards to keep the line on the panel.
    const ScreenRect inner = Shrink(r, 1.5f * scale_);
    list_->AddRect(Min(inner), Max(inner), U32({1, 1, 1, 0.45f * panel.color.a}), radius, 0, 2.0f * scale_);
  }
}

void UIRenderer::DrawText(const Text& text, const ScreenRect& r) {
  if (text.text.empty() || text.color.a <= 0.0f) return;
  // Regular text passes a shadow without alpha, which DrawLines takes as no shadow.
  DrawLines(Fitted(text, r), r, text.align, text.bold ? style_.textShadow : glm::vec4(0.0f));
}

const FittedText& UIRenderer::Fitted(const Text& text, const ScreenRect& r) {
  FitEntry& entry = fits_[&text];
  // Everything the lines depend on is compared (the fonts are picked by pixel size), so an entry
  // left by a destroyed text whose address is reused can only ever be right.
  const float pixels = scale_ * ImGui::GetIO().DisplayFramebufferScale.y;
  // A new entry has lastFrame 0 and so cannot match, even for a text whose values equal the
  // defaults.
  const bool same = entry.lastFrame > 0 && entry.text == text.text && entry.color == text.color &&
                    entry.box == glm::vec2(r.w, r.h) && entry.sizes == glm::vec2(text.fontSize, text.minFontSize) &&
                    entry.pixels == pixels && entry.fit == text.fit && entry.richText == text.richText &&
                    entry.bold == text.bold;
  // EndFrame raises frames_ before its sweep, so this is the number the present frame will have
  // there. Being at least 1, it also marks the entry as filled.
  entry.lastFrame = frames_ + 1;
  if (same) return entry.fitted;
  std::vector<RichRun> runs = text.richText ? ParseRichText(text.text, text.color, text.fontSize, text.bold)
                                            : std::vector<RichRun>{{text.text, text.color, text.fontSize, text.bold}};
  // Rich text gives its sizes in reference pixels, and fitting works in screen pixels. The box r
  // is already in screen pixels.
  for (RichRun& run : runs) run.size *= scale_;
  // A size of 40 with a minimum of 20 lets the text shrink to 0.5. A size of zero gives 1, which
  // avoids the division.
  const float minScale = text.fontSize > 0 ? text.minFontSize / text.fontSize : 1.0f;
  entry.fitted = FitText(runs, text.fontSize * scale_, r.w, r.h, text.fit, minScale,
                         [this](const std::string& piece, float size, bool bold) {
                           // Widths are measured with the font that DrawLines will pick for the
                           // same size, so the lines break where the drawn letters need it.
                           return FontFor(size, bold)->CalcTextSizeA(size, FLT_MAX, 0.0f, piece.c_str()).x;
                         });
  entry.text = text.text;
  entry.color = text.color;
  entry.box = {r.w, r.h};
  entry.sizes = {text.fontSize, text.minFontSize};
  entry.pixels = pixels;
  entry.fit = text.fit;
  entry.richText = text.richText;
  entry.bold = text.bold;
  return entry.fitted;
}

void UIRenderer::DrawLines(const FittedText& text, const ScreenRect& r, TextAlign align, glm::vec4 shadow) {
  // The block is centred in height, so text taller than its box sticks out equally above and
  // below.
  float y = r.y + (r.h - text.height()) * 0.5f;
  for (const TextLine& l : text.lines) {
    float x = align == TextAlign::Left    ? r.x
              : align == TextAlign::Right ? r.x + r.w - l.width
                                          : r.x + (r.w - l.width) * 0.5f;
    for (const TextPiece& t : l.pieces) {
      // Sit every run on the line's baseline area: bigger runs set the height, smaller ones sink.
      const float ty = y + (l.height - t.size * kLineSpacing) * 0.8f + t.size * 0.09f;
      // A space has no glyph to draw but still moves x on by its width.
      if (!t.space) {
        ImFont* font = FontFor(t.size, t.bold);
        // The shadow lies 6 percent of the text size lower, at least one pixel, and is drawn first
        // so the letters cover it. It fades with the colour of its run.
        if (shadow.a > 0) {
          glm::vec4 s = shadow;
          s.a *= t.color.a;
          list_->AddText(font, t.size, ImVec2(x, ty + std::max(1.0f, t.size * 0.06f)), U32(s), t.text.c_str());
        }
        list_->AddText(font, t.size, ImVec2(x, ty), U32(t.color), t.text.c_str());
      }
      x += t.width;
    }
    y += l.height;
  }
}

void UIRenderer::DrawRing(const ScreenRect& r, float width, float amount, glm::vec4 color) {
  // The radius runs along the middle of the stroke so that its outer edge meets the rectangle: 100
  // wide with a stroke of 10 gives 45.
  const float radius = std::min(r.w, r.h) * 0.5f - width * 0.5f;
  if (radius <= 0 || width <= 0) return;
  const ImVec2 c = V(r.center());
  glm::vec4 track = style_.track;
  track.a *= color.a;
  // The track is a full circle underneath, and shows where the arc does not reach.
  list_->AddCircle(c, radius, U32(track), 48, width);
  if (amount <= 0) return;
  const float start = -0.5f * kPi;  // from the top, clockwise on screen
  // The arc keeps the fineness of the full circle: a quarter gets 12 of the 48 segments. Small
  // amounts still get two.
  const int segments = std::max(2, static_cast<int>(std::ceil(48.0f * amount)));
  list_->PathArcTo(c, radius, start, start + 2.0f * kPi * amount, segments);
  list_->PathStroke(U32(color), 0, width);
}

void UIRenderer::DrawFilledFan(const ScreenRect& r, float amount, unsigned texture, glm::vec4 color, bool round) {
  // A pie clockwise from the top, its rim on the rectangle's border (or the ellipse inside it for a
  // round picture), so a full turn is the whole picture.
  const glm::vec2 c = r.center();
  const float hw = r.w * 0.5f, hh = r.h * 0.5f;
  if (hw <= 0 || hh <= 0 || amount <= 0) return;
  const float end = std::min(amount, 1.0f) * 2.0f * kPi;
  // The angles are the points of the rim, clockwise from the top, and neighbouring ones form a
  // triangle with the centre.
  std::vector<float> angles{0.0f};
  if (round) {
    constexpr int kRimPoints = 48;
    for (int i = 1; i < kRimPoints && 2.0f * kPi * static_cast<float>(i) / kRimPoints < end; ++i)
      angles.push_back(2.0f * kPi * static_cast<float>(i) / kRimPoints);
  } else {
    // The rectangle's corners have to be rim points, or the triangles would cut them off. On a
    // square they lie at 45, 135, 225 and 315 degrees. Half a turn uses 0, 45, 135 and 180 and so
    // gives three triangles.
    const float corner = std::atan2(hw, hh);
    for (float a : {corner, kPi - corner, kPi + corner, 2.0f * kPi - corner})
      if (a < end) angles.push_back(a);
  }
  angles.push_back(end);
  auto rim = [&](float a) {
    // Screen y grows downwards, so the negative cosine makes angle 0 point up.
    const glm::vec2 d{std::sin(a), -std::cos(a)};
    if (round) return c + d * glm::vec2(hw, hh);
    // The ray is lengthened until it meets the nearer pair of sides. A direction parallel to a
    // side has a component near zero and never meets it, hence FLT_MAX in place of a division.
    const float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : FLT_MAX,
                             std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : FLT_MAX);
    return c + d * t;
  };
  // Without a picture the shape uses the white pixel of the font atlas, so its colour comes out
  // unchanged.
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto uv = [&](glm::vec2 p) {
    if (!texture) return white;
    return ImVec2((p.x - r.x) / r.w, (p.y - r.y) / r.h);
  };
  if (texture) list_->PushTextureID(TextureHandle(texture));
  const ImU32 col = U32(color);
  const int triangles = static_cast<int>(angles.size()) - 1;
  // Exactly as many vertices and indices must follow as are reserved here. PrimVtx writes one of
  // each, hence three per triangle for both.
  list_->PrimReserve(triangles * 3, triangles * 3);
  for (int i = 0; i < triangles; ++i) {
    const glm::vec2 a = rim(angles[i]), b = rim(angles[i + 1]);
    list_->PrimVtx(V(c), uv(c), col);
    list_->PrimVtx(V(a), uv(a), col);
    list_->PrimVtx(V(b), uv(b), col);
  }
  if (texture) list_->PopTextureID();
}

void UIRenderer::DrawImage(const Image& image, const ScreenRect& rect) {
  if (image.color.a <= 0.0f) return;
  const unsigned texture = Texture(image.sprite);
  ScreenRect r = rect;
  if (image.preserveAspect && texture) {  // art-kit pictures are square
    const float side = std::min(r.w, r.h);
    r = {r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f, side, side};
  }
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // The ring comes before the other fill methods and draws no picture. With no fill method it is
  // closed whatever fillAmount says.
  if (image.ringWidth > 0.0f) {
    DrawRing(r, image.ringWidth * scale_, image.fillMethod == FillMethod::None ? 1.0f : fill, image.color);
    return;
  }
  // A full radial fill goes on to the plain drawing below, which gives the whole picture with
  // rounded corners.
  if (image.fillMethod == FillMethod::Radial && fill < 1.0f) {
    // A round picture fills as a round pie, a square one to its corners.
    const bool round = image.cornerRadius * scale_ >= std::min(r.w, r.h) * 0.5f;
    DrawFilledFan(r, fill, texture, image.color, round);
    return;
  }
  // A part of the picture with the matching part of the texture, rather than a clip rectangle:
  // it stays right when the widget is turned.
  ScreenRect part = r;
  ImVec2 uv0(0, 0), uv1(1, 1);
  // The bar grows from the left: at 0.25 a width of 200 becomes 50 and the texture ends at u 0.25.
  if (image.fillMethod == FillMethod::Horizontal) {
    part.w = r.w * fill;
    uv1.x = fill;
  } else if (image.fillMethod == FillMethod::Vertical) {
    // The bar grows from the bottom: at 0.3 a height of 100 starts 70 down, and the texture starts
    // at v 0.7 to match.
    part = {r.x, r.y + r.h * (1.0f - fill), r.w, r.h * fill};
    uv0.y = 1.0f - fill;
  }
  if (part.w <= 0 || part.h <= 0) return;
  // The radius is limited by the filled part, so the corners of a nearly empty bar shrink with it.
  const float radius = Radius(image.cornerRadius * scale_, part);
  if (texture)
    list_->AddImageRounded(TextureHandle(texture), Min(part), Max(part), uv0, uv1, U32(image.color), radius);
  else
    list_->AddRectFilled(Min(part), Max(part), U32(image.color), radius);
}

void UIRenderer::DrawRaisedFace(const ScreenRect& rect, glm::vec4 face, float radius, bool pressed) {
  const float lip = style_.buttonLip * scale_;
  ScreenRect r = rect;
  // A pressed face has no lip under it; it is smaller, darker and half a lip lower, which makes it
  // look pushed in.
  if (pressed) {
    r = ScaledAboutCentre(rect, style_.pressedScale);
    r.y += lip * 0.5f;  // pushed down onto its lip
    face = UIStyle::Darken(face, style_.pressedDarken);
  } else if (face.a > 0) {
    // The darker lip is the face moved down; an opaque face hides all of it but the strip below
    // its straight sides.
    const float hiddenTo = face.a >= 1.0f ? r.y + r.h - radius : r.y;
    // With the top at 0, a height of 100, a radius of 20 and a lip of 8, the face hides everything
    // down to 80. That is past 28, so just the strip from 80 to 108 is drawn. With a radius of 50
    // the test 50 >= 58 fails and the whole lip shape is drawn.
    const bool cut = hiddenTo >= r.y + lip + radius;
    shapes::FillRoundedRect(*list_, ImVec2(r.x, cut ? hiddenTo : r.y + lip), ImVec2(r.x + r.w, r.y + r.h + lip),
                            U32(UIStyle::Darken(face, 0.62f)), radius, cut ? ImDrawFlags_RoundCornersBottom : 0);
  }
  // A transparent face leaves the label alone on the screen, with no gloss.
  if (face.a <= 0) return;
  shapes::FillRoundedRect(*list_, Min(r), Max(r), U32(face), radius);
  // A glossy band over the upper half.
  const float inset = 4.0f * scale_;
  // The band's corners are tighter by the inset, so they run parallel to the face's own corners.
  shapes::FillRoundedRect(*list_, ImVec2(r.x + inset, r.y + inset * 0.75f), ImVec2(r.x + r.w - inset, r.y + r.h * 0.46f),
                          U32({1, 1, 1, 0.2f * face.a}), std::max(0.0f, radius - inset), ImDrawFlags_RoundCornersTop);
}

void UIRenderer::DrawLabel(const std::string& icon, const std::string& label, float fontSize, const ScreenRect& r,
                           glm::vec4 color) {
  const unsigned texture = Texture(icon);
  // A picture that was not found counts as no icon, so the text is centred as if none had been
  // asked for.
  const LabelPlace place = PlaceLabel(texture != 0, label, fontSize, r);
  const float size = place.size, iconSide = place.iconSide;
  ImFont* font = FontFor(size, true);
  // Icon, gap and text are centred together as one block.
  float x = r.x + (r.w - (iconSide + place.gap + place.textWidth)) * 0.5f;
  if (texture) {
    const float y = r.y + (r.h - iconSide) * 0.5f;
    // The icon is tinted white with the label's alpha: it keeps its own colours and fades with a
    // disabled button.
    list_->AddImage(TextureHandle(texture), ImVec2(x, y), ImVec2(x + iconSide, y + iconSide), ImVec2(0, 0),
                    ImVec2(1, 1), U32({1, 1, 1, color.a}));
    x += iconSide + place.gap;
  }
  if (label.empty()) return;
  const float y = r.y + (r.h - size) * 0.5f;
  glm::vec4 shadow = style_.textShadow;
  shadow.a *= color.a;
  list_->AddText(font, size, ImVec2(x, y + std::max(1.0f, size * 0.07f)), U32(shadow), label.c_str());
  list_->AddText(font, size, ImVec2(x, y), U32(color), label.c_str());
}

UIRenderer::LabelPlace UIRenderer::PlaceLabel(bool hasIcon, const std::string& label, float fontSize,
                                              const ScreenRect& r) const {
  LabelPlace place;
  const float padding = r.h * 0.18f;
  // An icon without a label may be larger, as it has the height of the button to itself.
  place.iconSide = hasIcon ? (label.empty() ? r.h * 0.72f : r.h * 0.62f) : 0.0f;
  place.gap = hasIcon && !label.empty() ? r.h * 0.12f : 0.0f;
  // Touch buttons carry big labels: at least a third of the button's height, whatever was asked.
  place.wanted = place.size = std::min(std::max(fontSize * scale_, r.h * 0.36f), r.h * 0.6f);
  place.textWidth = label.empty() ? 0.0f : FontFor(place.size, true)->CalcTextSizeA(place.size, FLT_MAX, 0.0f, label.c_str()).x;
  // On a 300 by 100 button with icon and label, the paddings take 36, the icon 62 and the gap 12,
  // which leaves 190. A text 380 wide at size 50 is then drawn at 25, as its width follows its
  // size.
  const float room = r.w - 2 * padding - place.iconSide - place.gap;
  if (place.textWidth > room && room > 0) {  // shrink a long label to fit rather than spill out
    place.size *= room / place.textWidth;
    place.textWidth = room;
  }
  return place;
}

float UIRenderer::LabelScale(const Widget& pressable, const ScreenRect& r) const {
  LabelPlace place;
  if (auto* button = dynamic_cast<const Button*>(&pressable))
    place = PlaceLabel(!button->icon.empty(), button->label, button->fontSize, r);
  else if (auto* hold = dynamic_cast<const HoldButton*>(&pressable))
    place = PlaceLabel(!hold->icon.empty(), hold->label, kHoldLabelSize, r);
  // This is how far the label had to shrink: 25 of the wanted 50 gives 0.5, and 1 means it fits at
  // the size it should have.
  return place.wanted > 0 ? place.size / place.wanted : 1.0f;
}

void UIRenderer::DrawButton(const Button& button, const ScreenRect& rect, bool pressed) {
  DrawPressable(button, button.icon, button.label, button.fontSize, button.interactable,
                Radius(button.cornerRadius * scale_, rect), rect, pressed);
}

void UIRenderer::DrawHoldButton(const HoldButton& hold, const ScreenRect& rect, bool pressed) {
  // Hold controls are thumb pads: fully round ends.
  DrawPressable(hold, hold.icon, hold.label, kHoldLabelSize, hold.interactable, std::min(rect.w, rect.h) * 0.5f, rect,
                pressed);
}

void UIRenderer::DrawPressable(const Widget& widget, const std::string& icon, const std::string& text,
                               float fontSize, bool interactable, float radius, const ScreenRect& rect,
                               bool pressed) {
  // The style replaces the colour but not the alpha, so a white widget with alpha 0 still gets an
  // invisible face.
  glm::vec4 face = IsDefaultWhite(widget.color) ? glm::vec4(glm::vec3(style_.buttonFace), widget.color.a) : widget.color;
  glm::vec4 label = style_.buttonLabel;
  // A control that cannot be used is greyed, has a fainter label and does not look pressed even
  // with a finger on it.
  if (!interactable) {
    face = UIStyle::Greyed(face);
    label.a *= style_.disabledAlpha;
    pressed = false;
  }
  DrawRaisedFace(rect, face, radius, pressed);
  // The label takes the same scale and shift that DrawRaisedFace gives a pressed face; both must
  // change together or the label slides about on its button.
  ScreenRect content = pressed ? ScaledAboutCentre(rect, style_.pressedScale) : rect;
  if (pressed) content.y += style_.buttonLip * scale_ * 0.5f;
  DrawLabel(icon, text, fontSize, content, label);
}

void UIRenderer::DrawSlider(const Slider& slider, const ScreenRect& r) {
  const float span = slider.maxValue - slider.minValue;
  // The reverse of SliderValueAt in the pointer code: 15 in a range of 10 to 30 gives 0.25. An
  // empty range puts the knob at the left end.
  const float t = span > 0 ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
  const float trackH = std::max(4.0f, r.h * 0.34f);
  const float cy = r.y + r.h * 0.5f;
  const ImVec2 a(r.x, cy - trackH * 0.5f), b(r.x + r.w, cy + trackH * 0.5f);
  glm::vec4 fill = IsDefaultWhite(slider.color) ? style_.buttonFace : slider.color;
  if (!slider.interactable) fill = UIStyle::Greyed(fill);
  list_->AddRectFilled(a, b, U32(style_.track), trackH * 0.5f);
  list_->AddRectFilled(a, ImVec2(r.x + r.w * t, b.y), U32(fill), trackH * 0.5f);
  // The knob's centre runs from edge to edge of the rectangle, as the finger does, so the knob
  // stays under the finger and hangs half over at the ends.
  const ImVec2 knob(r.x + r.w * t, cy);
  const float knobR = std::max(6.0f, r.h * 0.5f);
  list_->AddCircleFilled(ImVec2(knob.x, knob.y + 3 * scale_), knobR, U32(style_.shadow));
  list_->AddCircleFilled(knob, knobR, U32(style_.knob));
  list_->AddCircle(knob, knobR - 2 * scale_, U32(fill), 0, 3 * scale_);
}

void UIRenderer::DrawToggle(const Toggle& toggle, const ScreenRect& r) {
  const float h = r.h * 0.8f;
  // The switch is 1.9 times as wide as it is high unless the rectangle is narrower. The rest of
  // the width is left for the label.
  const float w = std::min(r.w, h * 1.9f);
  const ImVec2 a(r.x, r.y + (r.h - h) * 0.5f), b(r.x + w, a.y + h);
  glm::vec4 track = toggle.isOn() ? style_.toggleOn : style_.toggleOff;
  if (!toggle.interactable) track = UIStyle::Greyed(track);
  list_->AddRectFilled(a, b, U32(track), h * 0.5f);
  const float knobR = h * 0.5f - 3 * scale_;
  // The knob stays half the switch's height away from either end, which centres it in the round
  // end of the track.
  const ImVec2 knob(toggle.isOn() ? b.x - h * 0.5f : a.x + h * 0.5f, a.y + h * 0.5f);
  list_->AddCircleFilled(ImVec2(knob.x, knob.y + 2 * scale_), knobR, U32(style_.shadow));
  list_->AddCircleFilled(knob, knobR, U32(style_.knob));
  if (toggle.label.empty()) return;
  const float size = r.h * 0.55f;
  ImFont* font = FontFor(size, true);
  // A toggle's own colour goes to its label, while the track shows on or off in the style's
  // colours.
  glm::vec4 color = IsDefaultWhite(toggle.color) ? style_.fieldText : toggle.color;
  list_->AddText(font, size, ImVec2(b.x + h * 0.35f, r.y + (r.h - size) * 0.5f), U32(color), toggle.label.c_str());
}

void UIRenderer::DrawDropdownBox(const Dropdown& dropdown, const ScreenRect& r, bool open) {
  const float radius = Radius(14.0f * scale_, r);
  glm::vec4 face = IsDefaultWhite(dropdown.color) ? style_.fieldFace : dropdown.color;
  if (!dropdown.interactable) face = UIStyle::Greyed(face);
  list_->AddRectFilled(ImVec2(r.x, r.y + 4 * scale_), ImVec2(r.x + r.w, r.y + r.h + 4 * scale_), U32(style_.shadow), radius);
  list_->AddRectFilled(Min(r), Max(r), U32(face), radius);
  list_->AddRect(Min(r), Max(r), U32(open ? style_.buttonFace : style_.track), radius, 0, style_.fieldBorder * scale_);
  const float size = r.h * 0.5f;
  // A value outside the options, such as one left after the list became shorter, shows an empty
  // box.
  const std::string current = dropdown.value() >= 0 && static_cast<size_t>(dropdown.value()) < dropdown.options.size()
                                  ? dropdown.options[dropdown.value()]
                                  : std::string();
  list_->AddText(FontFor(size, true), size, ImVec2(r.x + r.h * 0.35f, r.y + (r.h - size) * 0.5f),
                 U32(style_.fieldText), current.c_str());
  // The chevron: down when closed, up when open.
  const float cx = r.x + r.w - r.h * 0.5f, cy = r.y + r.h * 0.5f, s = r.h * 0.16f;
  // The sign mirrors the triangle about its middle: closed, the tip lies below cy, open, above it.
  const float dir = open ? -1.0f : 1.0f;
  list_->AddTriangleFilled(ImVec2(cx - s, cy - s * 0.5f * dir), ImVec2(cx + s, cy - s * 0.5f * dir),
                           ImVec2(cx, cy + s * 0.6f * dir), U32(style_.buttonFace));
}

void UIRenderer::DrawDropdownList(const Dropdown& dropdown, const ScreenRect& box) {
  auto rows = UILayout::DropdownOptionRects(box, dropdown.options.size(), screenH_);
  if (rows.empty()) return;
  // This list does not pass through PlaceVertices, so the rows stay upright even when the box is
  // turned.
  ImDrawList* top = ImGui::GetForegroundDrawList();  // above every canvas
  // The panel spans from the top of the first row to the bottom of the last, which relies on the
  // rows running downwards even when the list opens above the box.
  const ScreenRect all{rows.front().x, rows.front().y, box.w, rows.back().y + rows.back().h - rows.front().y};
  const float radius = Radius(14.0f * scale_, box);
  top->AddRectFilled(ImVec2(all.x, all.y + 6 * scale_), ImVec2(all.x + all.w, all.y + all.h + 6 * scale_),
                     U32(style_.shadow), radius);
  top->AddRectFilled(Min(all), Max(all), U32(style_.fieldFace), radius);
  for (size_t i = 0; i < rows.size(); ++i) {
    const ScreenRect& row = rows[i];
    if (static_cast<int>(i) == dropdown.value())
      top->AddRectFilled(Min(Shrink(row, 3 * scale_)), Max(Shrink(row, 3 * scale_)), U32({1.0f, 0.85f, 0.7f, 1.0f}),
                         radius * 0.7f);
    const float size = row.h * 0.48f;
    top->AddText(FontFor(size, true), size, ImVec2(row.x + row.h * 0.35f, row.y + (row.h - size) * 0.5f),
                 U32(style_.fieldText), dropdown.options[i].c_str());
  }
  // The border comes last, so the highlight of the chosen row cannot cover it.
  top->AddRect(Min(all), Max(all), U32(style_.buttonFace), radius, 0, style_.fieldBorder * scale_);
}

void UIRenderer::DrawInputField(const InputField& field, const ScreenRect& r) {
  const float radius = Radius(16.0f * scale_, r);
  glm::vec4 face = IsDefaultWhite(field.color) ? style_.fieldFace : field.color;
  if (!field.interactable) face = UIStyle::Greyed(face);
  list_->AddRectFilled(Min(r), Max(r), U32(face), radius);
  list_->AddRect(Min(r), Max(r), U32(field.focused ? style_.buttonFace : style_.track), radius, 0,
                 style_.fieldBorder * scale_ * (field.focused ? 1.4f : 1.0f));
  const float size = r.h * 0.46f;
  ImFont* font = FontFor(size, true);
  const float pad = r.h * 0.3f;
  const bool empty = field.text.empty();
  const std::string& shown = empty ? field.placeholder : field.text;
  const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, shown.c_str()).x;
  // A text longer than the box scrolls so its end (where the caret is) stays in view.
  const float room = r.w - 2 * pad;
  // A text 260 wide in a room of 200 is moved 60 to the left. The placeholder is not moved, so its
  // beginning stays readable.
  const float x = r.x + pad - (width > room && !empty ? width - room : 0.0f);
  const float y = r.y + (r.h - size) * 0.5f;
  // The clip reaches half a pad beyond the text room on both sides, which leaves space for the
  // caret after the last letter.
  list_->PushClipRect(ImVec2(r.x + pad * 0.5f, r.y), ImVec2(r.x + r.w - pad * 0.5f, r.y + r.h), true);
  list_->AddText(font, size, ImVec2(x, y), U32(empty ? style_.placeholder : style_.fieldText), shown.c_str());
  // The caret shows for the first 0.55 of each second.
  const bool caretOn = std::fmod(ImGui::GetTime(), 1.0) < 0.55;
  if (field.focused && caretOn) {
    // While the placeholder is shown the caret stands at its start, where typing will begin.
    const float cx = empty ? r.x + pad : x + width + 2 * scale_;
    list_->AddRectFilled(ImVec2(cx, y), ImVec2(cx + 3 * scale_, y + size * 1.1f), U32(style_.buttonFace));
  }
  list_->PopClipRect();
}

void UIRenderer::DrawJoystick(const Joystick& stick, const ScreenRect& r) {
  const glm::vec2 c = r.center();
  const float radius = std::min(r.w, r.h) * 0.5f;
  const float knobR = radius * 0.42f;
  list_->AddCircleFilled(V(c), radius, U32({0.1f, 0.1f, 0.18f, 0.28f * stick.color.a}), 48);
  list_->AddCircle(V(c), radius - 2 * scale_, U32({1, 1, 1, 0.55f * stick.color.a}), 48, 4 * scale_);
  // The stick's y points up and the screen's down, hence the sign. With a radius of 100 the knob's
  // is 42, so a value of length 1 moves it 58 and its edge just meets the rim.
  const glm::vec2 knob = c + glm::vec2(stick.value().x, -stick.value().y) * (radius - knobR);
  list_->AddCircleFilled(ImVec2(knob.x, knob.y + 4 * scale_), knobR, U32(style_.shadow), 32);
  glm::vec4 face = IsDefaultWhite(stick.color) ? glm::vec4(1, 1, 1, 0.92f) : stick.color;
  list_->AddCircleFilled(V(knob), knobR, U32(face), 32);
}

void UIRenderer::DrawOverlay(const std::string& text) {
  if (!inFrame_ || text.empty()) return;
  ImDrawList* top = ImGui::GetForegroundDrawList();
  // The overlay uses fixed pixels and ignores scale_, so it keeps its size whatever the layout
  // does.
  const float size = 18.0f;
  ImFont* font = FontFor(size, false);
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.c_str());
  // The panel leaves 8 pixels around the text: it starts at 8, the text at 16, and it ends 8
  // beyond the text.
  top->AddRectFilled(ImVec2(8, 8), ImVec2(24 + extent.x, 24 + extent.y), U32(style_.overlayFace), 8.0f);
  top->AddText(font, size, ImVec2(16, 16), U32(style_.overlayText), text.c_str());
}

}  // namespace kf
