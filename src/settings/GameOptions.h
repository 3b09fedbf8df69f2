#pragma once
// The player's options beyond the profile, kept in the settings store so that they survive a
// restart: cut by holding (an accessibility option, off unless chosen) and the graphics quality.
#include <string>

namespace kf {

enum class GraphicsQuality { Low = 0, High = 1 };

class GameOptions {
 public:
  /// Holding the cut button counts one press every kCutRepeatSeconds (off by default).
  static constexpr const char* kCutByHoldingKey = "_cut_by_holding";
  static constexpr float kCutRepeatSeconds = 0.2f;
  /// Low draws without shadows and far scenery, at a lower resolution (high by default).
  static constexpr const char* kGraphicsQualityKey = "_graphics_quality";

  static bool CutByHolding();
  static void SetCutByHolding(bool on);
  static GraphicsQuality Quality();
  /// Stores the quality and applies it to the running scene at once.
  static void SetQuality(GraphicsQuality quality);
};

}  // namespace kf
