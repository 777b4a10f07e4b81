/*
 * Reads the drawn frame back from OpenGL into a top-down RGB picture that can be sampled by pixel
 * or saved as a PNG. Read needs a current context and should run before the buffers are swapped,
 * as the back buffer's content is undefined afterwards.
 */
#include "app/window/frame_capture.h"

#include <stb_image_write.h>

#include <cstring>

#include "app/window/gl.h"

namespace roam {

FrameCapture::Pixel FrameCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Widened before multiplying so large pictures do not overflow. In a picture 4 wide, pixel (1,
  // 2) starts at byte 27.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

FrameCapture FrameCapture::Read(int width, int height) {
  FrameCapture capture;
  capture.width = width;
  capture.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> bottomUp(row * height);
  // Rows are packed tight to fit the buffer. The default alignment of 4 would pad a 5-pixel row
  // from 15 bytes to 16 and write past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  capture.rgb.resize(bottomUp.size());
  // OpenGL's rows run bottom-up; pictures run top-down.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&capture.rgb[static_cast<std::size_t>(y) * row],
                &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  return capture;
}

bool FrameCapture::SavePng(const std::string& path) const {
  stbi_flip_vertically_on_write(0);
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace roam
