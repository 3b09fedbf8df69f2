#pragma once
// Draws the widget objects with Dear ImGui's draw lists in the style of a touch-first mobile game:
// rounded panels with soft shadows, raised buttons with a pressed state, fill images, sliders,
// toggles, drop-downs, text fields and rich text that fits its box. Each widget is drawn in layout
// space and its vertices are then moved onto the screen by its placement (turned, scaled, faded). Input never goes through ImGui: the widgets are
// hit-tested by UILayout / UIPointer, so drawing and touching agree by construction.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/ui/TextLayout.h"
#include "engine/ui/UILayerCache.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UIStyle.h"

struct ImFont;
struct ImDrawList;

namespace kf {

class UIRenderer {
 public:
  /// The GL texture of an art-kit picture by name; 0 when there is none.
  using TextureLookup = std::function<unsigned(const std::string& artName)>;

  UIRenderer() = default;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;
  ~UIRenderer();

  /// Creates the drawing context and the fonts; `useGl` also creates the GL objects (a GL 3.3
  /// context must be current). Without GL the frames are built but never drawn (tests, benchmarks).
  bool Init(bool useGl, float pixelRatio = 1.0f);
  void Shutdown();
  void SetTextureLookup(TextureLookup lookup) { textures_ = std::move(lookup); }

  /// Starts a frame for a window of `width` x `height` points drawn at `pixelRatio` pixels a point.
  void BeginFrame(float width, float height, float pixelRatio, float deltaSeconds);
  /// Draws the placed widgets back to front, then an open drop-down's list on top. Drawing starts
  /// after the layout's backdrop panel: the caller fills the screen with its colour (a clear costs
  /// a software rasteriser far less than a blended full-screen quad).
  void DrawWidgets(const UILayout& layout, const UIPointer& pointer);
  /// Small monospaced-looking lines in a dark box at the top-left corner (the frame-time overlay).
  void DrawOverlay(const std::string& text);
  /// Ends the frame and, with GL, draws it into the current framebuffer.
  void EndFrame();

  /// Vertices and draw commands of the last ended frame.
  int vertexCount() const { return vertices_; }
  int commandCount() const { return commands_; }
  /// False when the game's font could not be read and the built-in one is used.
  bool fontLoaded() const { return fontLoaded_; }
  /// Of the screen tiles the interface covered in the last drawn frame, the share drawn again.
  float redrawnShare() const { return layer_.redrawnShare(); }

  /// How `text` is fitted into `r` (screen pixels) at the scale of the frame begun last, as it is
  /// drawn: what a check that every text of a screen fits in every language reads.
  const FittedText& LayOutText(const Text& text, const ScreenRect& r) { return Fitted(text, r); }
  /// The part of its wanted size the label of a button or hold-to-act control is drawn at in `r`
  /// (1 when it fits as asked; 1 for other widgets), counting room for its icon whether or not the
  /// picture is there.
  float LabelScale(const Widget& pressable, const ScreenRect& r) const;

 private:
  void DrawWidget(const PlacedWidget& placed, const UIPointer& pointer, const Dropdown* open);
  /// The screen darkened behind a pop-up.
  void DrawDim(const PlacedWidget& popup);
  /// Cuts what follows to the scroll views around `placed` (or lifts the cut).
  void SetClip(const PlacedWidget& placed);
  /// Moves the vertices drawn since `firstVertex` from layout space onto the screen, greys and fades them.
  void PlaceVertices(const PlacedWidget& placed, int firstVertex);
  void DrawPanel(const Panel& panel, const ScreenRect& r);
  void DrawText(const Text& text, const ScreenRect& r);
  /// The text's lines fitted to `r`, from the last frame when nothing that shapes them changed.
  const FittedText& Fitted(const Text& text, const ScreenRect& r);
  void DrawLines(const FittedText& text, const ScreenRect& r, TextAlign align, glm::vec4 shadow);
  void DrawImage(const Image& image, const ScreenRect& r);
  void DrawButton(const Button& button, const ScreenRect& r, bool pressed);
  void DrawHoldButton(const HoldButton& hold, const ScreenRect& r, bool pressed);
  /// The raised face, greyed look and label shared by buttons and hold controls.
  void DrawPressable(const Widget& widget, const std::string& icon, const std::string& text, float fontSize,
                     bool interactable, float radius, const ScreenRect& r, bool pressed);
  void DrawSlider(const Slider& slider, const ScreenRect& r);
  void DrawToggle(const Toggle& toggle, const ScreenRect& r);
  void DrawDropdownBox(const Dropdown& dropdown, const ScreenRect& r, bool open);
  void DrawDropdownList(const Dropdown& dropdown, const ScreenRect& r);
  void DrawInputField(const InputField& field, const ScreenRect& r);
  void DrawJoystick(const Joystick& stick, const ScreenRect& r);
  void DrawRaisedFace(const ScreenRect& r, glm::vec4 face, float radius, bool pressed);
  void DrawLabel(const std::string& icon, const std::string& label, float fontSize, const ScreenRect& r,
                 glm::vec4 color);
  /// Where a pressable's icon and label go in `r`: the label's size, shrunk when it is too wide.
  struct LabelPlace {
    float wanted = 0, size = 0, textWidth = 0, iconSide = 0, gap = 0;
  };
  LabelPlace PlaceLabel(bool hasIcon, const std::string& label, float fontSize, const ScreenRect& r) const;
  void DrawFilledFan(const ScreenRect& r, float amount, unsigned texture, glm::vec4 color, bool round);
  void DrawRing(const ScreenRect& r, float width, float amount, glm::vec4 color);
  void LoadFonts(float pixelRatio);
  ImFont* FontFor(float pixels, bool bold) const;
  unsigned Texture(const std::string& name) const;

  const UIStyle& style_ = UIStyle::Default();
  TextureLookup textures_;
  mutable std::set<std::string> missing_;
  ImDrawList* list_ = nullptr;
  ImFont* fonts_[2][3] = {};
  float fontPixels_[3] = {};
  float scale_ = 1.0f;
  float screenW_ = 0, screenH_ = 0;
  bool initialised_ = false;
  bool gl_ = false;
  bool fontLoaded_ = false;
  bool inFrame_ = false;
  bool clipping_ = false;
  ScreenRect clip_;
  /// Fitting a long label is a search over sizes, and most labels stay put for many frames.
  struct FitEntry {
    std::string text;
    glm::vec4 color{0.0f};
    glm::vec2 box{0.0f}, sizes{0.0f};  // the rectangle; the font size and the smallest one
    float pixels = 0.0f;               // screen pixels to a reference pixel (window scale and density)
    TextFit fit = TextFit::Shrink;
    bool richText = false, bold = false;
    long lastFrame = 0;
    FittedText fitted;
  };
  std::unordered_map<const Text*, FitEntry> fits_;
  long frames_ = 0;
  int vertices_ = 0, commands_ = 0;
  UILayerCache layer_;
};

}  // namespace kf
