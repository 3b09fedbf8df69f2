/*
 * Reads the GL back buffer into an RGBA picture and writes such a picture to a PNG file.
 * ReadBackBuffer needs a current GL context and has to run before the buffers are swapped, since
 * the back buffer's content is undefined afterwards. WritePng reports failure through its result
 * and an error text.
 */
#include "engine/os/Screenshot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

// The one place in the program that compiles the PNG writer.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace kf {

PixelImage ReadBackBuffer(int pixelWidth, int pixelHeight) {
  PixelImage image;
  if (pixelWidth <= 0 || pixelHeight <= 0) return image;
  image.width = pixelWidth;
  image.height = pixelHeight;
  // Widening to size_t first keeps the product from overflowing int on large sizes.
  image.rgba.resize(static_cast<size_t>(pixelWidth) * pixelHeight * 4);
  glReadBuffer(GL_BACK);
  // Rows must arrive without padding, because the flip below steps by exactly width * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows start at the bottom; pictures start at the top.
  const size_t stride = static_cast<size_t>(pixelWidth) * 4;
  std::vector<uint8_t> row(stride);
  // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
  // places, and the middle row stays.
  for (int y = 0; y < pixelHeight / 2; ++y) {
    uint8_t* a = image.rgba.data() + stride * y;
    uint8_t* b = image.rgba.data() + stride * (pixelHeight - 1 - y);
    std::memcpy(row.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row.data(), stride);
  }
  // The window shows no transparency, whatever alpha the drawing left behind.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool WritePng(const std::string& path, const PixelImage& image, std::string& error) {
  // The size check keeps the writer from reading past the end of the pixels.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "there is no picture to write";
    return false;
  }
  if (path.empty()) {
    error = "no file name";
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // A bare file name has an empty parent and goes to the current folder. Passing ec makes a failed
  // lookup count as no folder instead of throwing.
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    error = "the folder " + parent.string() + " does not exist";
    return false;
  }
  // Cleared so that an error left by an earlier call is not reported as this one's.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = errno ? std::strerror(errno) : "the file could not be written";
    return false;
  }
  return true;
}

}  // namespace kf
