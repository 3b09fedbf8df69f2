#pragma once
// Pictures of the drawn frame: read back from GL and written as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace kf {

struct PixelImage {
  int width = 0, height = 0;
  /// RGBA, 8 bits a channel, top row first.
  std::vector<uint8_t> rgba;
};

/// Reads the back buffer of the current GL context (before it is presented), top row first.
PixelImage ReadBackBuffer(int pixelWidth, int pixelHeight);
/// Writes the image as a PNG file; false with `error` set when it cannot.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace kf
