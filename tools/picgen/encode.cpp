/*
 * Turns drawn QImages into PNG, JPEG and icon file bytes held in memory. EncodePng first has Lay
 * pick a palette, RGB or RGBA layout and flatten the pixels, then points a row table into those
 * bytes and hands both to WritePng, which drives libpng through a write callback that appends to
 * the output vector. EncodeJpeg converts to 24-bit RGB and streams scanlines into libjpeg's memory
 * destination. EncodeIco encodes each image as a PNG first, because the directory's offsets depend
 * on those PNG sizes. Any encoder failure prints a message and ends the process instead of
 * returning an error.
 */
#include "encode.h"

#include <jpeglib.h>
#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE declared first

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace picgen {
namespace {

// What Lay decides for one image and what WritePng reads back: the PNG colour type, the bytes per
// pixel, and for palette images the colour table and its alpha list.
struct PngLayout {
  int colourType = PNG_COLOR_TYPE_RGB;
  int channels = 3;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;  // trimmed after the last translucent entry
  Bytes pixels;                        // rows of `channels` bytes per pixel
};

// Works in two passes. The first collects distinct colours into an ordered map. The second writes
// each pixel either as its palette index or as 3 or 4 channel bytes. The map stops growing at 257
// entries, which is enough to know that a palette will not fit without storing every colour.
PngLayout Lay(const QImage& source) {
  // Converting to ARGB32 lets each pixel be read as one QRgb, whatever the source format.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width();
  const int h = image.height();
  PngLayout layout;
  bool opaque = true;
  std::map<QRgb, int> colours;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c = row[x];
      if (qAlpha(c) == 0) {
        c = 0;  // every fully transparent pixel is one colour
        if (qAlpha(c) != 255) {
          opaque = false;
        }
      }
      if (colours.size() <= 256) {
        colours.emplace(c, 0);
      }
    }
  }
  // With at most 256 colours, palette indices follow the map's ascending key order, so the same
  // image always gives the same palette.
  if (colours.size() <= 256) {
    // Opaque entries last would shorten tRNS; sorting by the ARGB value puts
    // low alphas first, which is what tRNS wants.
    int index = 0;
    for (auto& [colour, slot] : colours) {
      slot = index++;
      layout.palette.push_back({static_cast<png_byte>(qRed(colour)),
                                static_cast<png_byte>(qGreen(colour)),
                                static_cast<png_byte>(qBlue(colour))});
      layout.paletteAlpha.push_back(static_cast<png_byte>(qAlpha(colour)));
    }
    // PNG treats palette entries past the end of tRNS as opaque, so trailing 255s can be dropped;
    // if every entry is opaque the list empties and no tRNS chunk is written.
    while (!layout.paletteAlpha.empty() && layout.paletteAlpha.back() == 255) {
      layout.paletteAlpha.pop_back();
    }
    layout.colourType = PNG_COLOR_TYPE_PALETTE;
    layout.channels = 1;
  } else if (!opaque) {
    layout.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    layout.channels = 4;
  }
  // The size is width × height × channels; for example, a 120×120 RGB image needs 43,200 bytes.
  layout.pixels.reserve(static_cast<std::size_t>(w) * h * layout.channels);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c = row[x];
      // This is the same folding as in the first pass, so colours.at finds the single key used for
      // every transparent pixel.
      if (qAlpha(c) == 0) {
        c = 0;
      }
      if (layout.channels == 1) {
        layout.pixels.push_back(static_cast<std::uint8_t>(colours.at(c)));
        continue;
      }
      layout.pixels.push_back(static_cast<std::uint8_t>(qRed(c)));
      layout.pixels.push_back(static_cast<std::uint8_t>(qGreen(c)));
      layout.pixels.push_back(static_cast<std::uint8_t>(qBlue(c)));
      if (layout.channels == 4) {
        layout.pixels.push_back(static_cast<std::uint8_t>(qAlpha(c)));
      }
    }
  }
  return layout;
}

// This is libpng's write callback. The io pointer is the Bytes vector given to png_set_write_fn,
// so encoded data accumulates in memory instead of in a file.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Flushing has nothing to do for an in-memory vector.
void NoFlush(png_structp) {}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "picgen: %s\n", what);
  std::exit(1);
}

// Kept free of C++ objects: libpng leaves it by longjmp on error.
bool WritePng(Bytes* out, const PngLayout* layout, png_uint_32 w, png_uint_32 h, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) {
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when libpng longjmps back here after an error; both structs are then
  // released and false tells the caller.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, &AppendToBytes, &NoFlush);
  // A fixed zlib level and memory level keep the compressed bytes the same from run to run.
  png_set_compression_level(png, 9);
  png_set_compression_mem_level(png, 9);
  // Palette indices get no row filter, while the other colour types let libpng choose among all
  // filters per row.
  png_set_filter(png, PNG_FILTER_TYPE_BASE,
                 layout->colourType == PNG_COLOR_TYPE_PALETTE ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
  png_set_IHDR(png, info, w, h, 8, layout->colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (layout->colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, layout->palette.data(), static_cast<int>(layout->palette.size()));
    if (!layout->paletteAlpha.empty()) {
      png_set_tRNS(png, info, layout->paletteAlpha.data(),
                   static_cast<int>(layout->paletteAlpha.size()), nullptr);
    }
  }
  // rows points into layout->pixels, which the caller keeps alive until png_write_png returns.
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// This replaces libjpeg's default error_exit. It must not return, so it formats the library's
// message and ends the process.
void JpegFail(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  std::fprintf(stderr, "picgen: JPEG: %s\n", message);
  std::exit(1);
}

// Values are written low byte first, as the icon format stores its fields.
void Put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, unsigned value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

Bytes EncodePng(const QImage& image) {
  PngLayout layout = Lay(image);
  const auto w = static_cast<png_uint_32>(image.width());
  const auto h = static_cast<png_uint_32>(image.height());
  std::vector<png_bytep> rows(h);
  // Each row holds w × channels bytes with no padding, matching how Lay appended them.
  const std::size_t stride = static_cast<std::size_t>(w) * layout.channels;
  for (png_uint_32 y = 0; y < h; ++y) {
    rows[y] = layout.pixels.data() + stride * y;
  }
  Bytes out;
  if (!WritePng(&out, &layout, w, h, rows.data())) {
    Fail("PNG encoding failed");
  }
  return out;
}

Bytes EncodeJpeg(const QImage& source, int quality) {
  // RGB888 rows are three bytes per pixel in R, G, B order, which is what input_components 3 and
  // JCS_RGB describe, so scanlines can be passed straight through.
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jerr.error_exit = &JpegFail;
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates buffer and sets size as it writes; the bytes are copied out before the
  // buffer is freed.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width());
  cinfo.image_height = static_cast<JDIMENSION>(image.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Quality and the other overrides are set after jpeg_set_defaults, which would otherwise reset
  // them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.optimize_coding = TRUE;
  cinfo.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg takes non-const row pointers but only reads them.
    auto* row = const_cast<JSAMPLE*>(image.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

Bytes EncodeIco(const std::vector<QImage>& images) {
  std::vector<Bytes> pngs;
  for (const QImage& image : images) {
    pngs.push_back(EncodePng(image));
  }
  Bytes out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, static_cast<unsigned>(images.size()));
  // Image data starts after the 6-byte header and one 16-byte entry per image; for example, with
  // four images the first PNG starts at byte 70.
  unsigned offset = 6 + 16 * static_cast<unsigned>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The width and height fields are one byte each, so a size of 256 wraps to 0.
    out.push_back(static_cast<std::uint8_t>(images[i].width() & 0xFF));  // 256 is stored as 0
    out.push_back(static_cast<std::uint8_t>(images[i].height() & 0xFF));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    // Each entry records its PNG's length and start. The offset then advances by that length, so
    // the next entry points just past it.
    Put32(out, static_cast<unsigned>(pngs[i].size()));
    Put32(out, offset);
    offset += static_cast<unsigned>(pngs[i].size());
  }
  for (const Bytes& png : pngs) {
    out.insert(out.end(), png.begin(), png.end());
  }
  return out;
}

}  // namespace picgen
