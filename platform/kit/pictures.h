// Picture decoding for the kit's controls: PNG, JPEG and ICO bytes to images,
// decoded once per distinct picture and kept in a cache.
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tangxi::kit {

// The decoded image of these bytes (premultiplied ARGB32), from the cache
// when the same bytes were decoded before. Null when they do not decode; the
// fault is logged once per distinct picture.
std::shared_ptr<const QImage> DecodePicture(std::span<const std::uint8_t> bytes);

// Reads only the header: true when the bytes hold a PNG, JPEG or ICO picture
// that can be decoded. Used to check the window data at start.
bool ProbePicture(std::span<const std::uint8_t> bytes, std::string* why);

}  // namespace tangxi::kit
