// Byte-exact encoders: the same image gives the same bytes on every run (no
// time, text or density chunks; fixed compression and JPEG settings).
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

namespace picgen {

using Bytes = std::vector<std::uint8_t>;

// PNG at zlib level 9. An image of at most 256 colours is written with a
// palette; otherwise RGB when every pixel is opaque, RGBA when not.
Bytes EncodePng(const QImage& image);

// Baseline JPEG with optimised Huffman tables, the accurate integer DCT and
// 4:2:0 sampling.
Bytes EncodeJpeg(const QImage& image, int quality);

// An icon file whose entries are the given PNGs (square, at most 256 pixels).
Bytes EncodeIco(const std::vector<QImage>& images);

}  // namespace picgen
