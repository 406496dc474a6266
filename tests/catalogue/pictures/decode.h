// Decoding with the real libpng and libjpeg, for the picture tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tangxi::testing {

// A picture decoded to 8-bit RGBA rows.
struct Decoded {
  bool ok = false;
  std::string error;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  std::uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
};

// libpng's simplified read API.
Decoded DecodePng(std::span<const std::uint8_t> bytes);

// libjpeg; the pixels come back opaque.
Decoded DecodeJpeg(std::span<const std::uint8_t> bytes);

// An icon file's entries, each of which must be a PNG; an entry that is not
// comes back with ok false.
std::vector<Decoded> DecodeIcoOfPngs(std::span<const std::uint8_t> bytes);

}  // namespace tangxi::testing
