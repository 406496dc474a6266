/*
 * Decodes PNG, JPEG and PNG-in-ICO bytes into RGBA buffers of four bytes per pixel, reporting
 * failure through Decoded's ok flag and error text. JPEG fatal errors go through JpegFail, which
 * longjmps back into ReadJpeg with the formatted message. ICO entries are each decoded with
 * DecodePng and checked against the directory's size bytes.
 */
#include "decode.h"

#include <jpeglib.h>
#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE declared first

#include <csetjmp>
#include <cstring>

namespace tangxi::testing {
namespace {

// The manager comes first so that the jpeg_error_mgr pointer libjpeg keeps in cinfo->err can be
// cast back to the whole JpegError.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr cinfo) {
  auto* error = reinterpret_cast<JpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, error->message);
  std::longjmp(error->jump, 1);
}

// Kept free of C++ objects with destructors: libjpeg leaves it by longjmp.
bool ReadJpeg(const std::uint8_t* data, std::size_t size, JpegError* error, Decoded* out) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&error->manager);
  error->manager.error_exit = &JpegFail;
  // setjmp returns nonzero only when JpegFail jumps here, so the decompressor is destroyed and
  // false returned; on the first pass decoding proceeds.
  if (setjmp(error->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  // Set before jpeg_start_decompress so that libjpeg emits four bytes per pixel, matching the
  // width*4 row stride below.
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  out->rgba.resize(static_cast<std::size_t>(out->width) * out->height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    // For a 10-pixel-wide image, scanline 3 is written at byte 3*10*4 = 120.
    JSAMPROW row =
        out->rgba.data() + static_cast<std::size_t>(cinfo.output_scanline) * out->width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

unsigned Read16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}
unsigned Read32(const std::uint8_t* p) {
  return Read16(p) | (Read16(p + 2) << 16);
}

}  // namespace

Decoded DecodePng(std::span<const std::uint8_t> bytes) {
  Decoded out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    out.error = image.message;
    return out;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    out.error = image.message;
    png_image_free(&image);
    return out;
  }
  out.ok = true;
  return out;
}

Decoded DecodeJpeg(std::span<const std::uint8_t> bytes) {
  Decoded out;
  JpegError error{};
  out.ok = ReadJpeg(bytes.data(), bytes.size(), &error, &out);
  if (!out.ok)
    out.error = error.message;
  return out;
}

std::vector<Decoded> DecodeIcoOfPngs(std::span<const std::uint8_t> bytes) {
  std::vector<Decoded> entries;
  // An ICO header is six bytes: a zero reserved word, type 1, then the entry count.
  if (bytes.size() < 6 || Read16(&bytes[0]) != 0 || Read16(&bytes[2]) != 1)
    return entries;
  const unsigned count = Read16(&bytes[4]);
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * static_cast<std::size_t>(i);
    // With a count of 3 in a 30-byte file, the second entry at 22 needs 38 bytes, so one error
    // entry is added and the walk stops.
    if (at + 16 > bytes.size()) {
      entries.emplace_back().error = "directory cut short";
      break;
    }
    const unsigned size = Read32(&bytes[at + 8]);
    const unsigned offset = Read32(&bytes[at + 12]);
    // Compares against the bytes left after offset so the sum cannot wrap: with 1000 bytes, offset
    // 990 and size 20 fail.
    if (offset > bytes.size() || size > bytes.size() - offset) {
      entries.emplace_back().error = "entry outside the file";
      continue;
    }
    Decoded entry = DecodePng(bytes.subspan(offset, size));
    // The directory's own width and height (0 meaning 256) must agree.
    const int w = bytes[at] == 0 ? 256 : bytes[at];
    const int h = bytes[at + 1] == 0 ? 256 : bytes[at + 1];
    if (entry.ok && (entry.width != w || entry.height != h)) {
      entry.ok = false;
      entry.error = "directory and PNG disagree on the size";
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tangxi::testing
