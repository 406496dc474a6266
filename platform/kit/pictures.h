// Picture decoding for the kit's controls: PNG (libpng's simplified API), JPEG
// (libjpeg) and ICO bytes to 32-bit images, decoded once per distinct picture,
// and the pictures scaled to the boxes that show them.
#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tangxi::kit {

// The decoded image of these bytes (premultiplied ARGB32), from the cache
// when the same bytes were decoded before. Null when they do not decode; the
// fault is logged once per distinct picture. For an ICO, its largest image.
std::shared_ptr<const QImage> DecodePicture(std::span<const std::uint8_t> bytes);

// Reads only the header: true when the bytes hold a PNG, JPEG or ICO picture
// that can be decoded. Used to check the window data at start.
bool ProbePicture(std::span<const std::uint8_t> bytes, std::string* why);

// Every image of an ICO file (PNG and BMP entries), as one icon. Empty when
// the bytes are no icon that decodes; a PNG or JPEG gives a one-image icon.
QIcon DecodeIcon(std::span<const std::uint8_t> bytes);

// How a picture fills its box.
enum class Fit { Stretch, Zoom, Centre };
Fit FitNamed(const std::string& stored);

// Where the picture is drawn inside a box of `box` size.
QRect FittedRect(QSize picture, QSize box, Fit fit);

// The picture scaled for a box: the image as it will be drawn at FittedRect's
// size (times `dpr`), shared between boxes that show the same picture at the
// same size. Null when the bytes do not decode.
std::shared_ptr<const QImage> ScaledPicture(std::span<const std::uint8_t> bytes, QSize box, Fit fit,
                                            qreal dpr);

// Drops every cached decode and scaled picture (the benchmarks' cold start).
void ClearPictureCaches();

// The decoded pictures kept beyond the boxes that show them, in bytes.
std::size_t DecodeCacheBytes();

}  // namespace tangxi::kit
