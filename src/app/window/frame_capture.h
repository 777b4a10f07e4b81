#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace roam {

// What the window shows, read back from the drawn frame: RGB bytes, rows top to bottom.
struct FrameCapture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  // The colour at a pixel counted from the top-left; black outside the picture.
  struct Pixel {
    int r = 0, g = 0, b = 0;
  };
  Pixel At(int x, int y) const;

  static FrameCapture Read(int width, int height);
  bool SavePng(const std::string& path) const;
};

}  // namespace roam
