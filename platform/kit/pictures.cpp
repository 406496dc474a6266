/*
 * Turns PNG, JPEG or ICO bytes into premultiplied ARGB32 images and keeps them in two process-wide
 * caches keyed by the bytes' content. ScaledPicture asks the scaled cache, which holds only weak
 * references, so a scaled image lasts while some box holds it. On a miss, the scaled cache takes
 * the decoded image from the decode cache and scales it for the box. The decode cache is a
 * byte-bounded LRU that also remembers bytes that failed to decode. It sniffs the format from the
 * first bytes and passes them to libpng, libjpeg or the ICO reader, each of which checks picture
 * sizes before allocating pixels. ProbePicture runs only the header checks.
 */
#include "platform/kit/pictures.h"

#include <QtGlobal>

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <csetjmp>
#include <cstdio>

#include <algorithm>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/runtime/resources.h"

namespace tangxi::kit {
namespace {

// Larger pictures are refused before their pixels are allocated: a damaged
// header must not ask for gigabytes.
constexpr std::uint32_t kMaxSide = 16384;
// At 4 bytes a pixel, this caps one decoded image at 256 MiB. 8192×8192 is exactly the limit and
// passes; 16384×16384 passes the side test but fails this one.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

// Decoded pictures kept beyond the boxes that show them; boxes keep their
// own scaled copies, so this only saves decoding a picture again when it is
// written into a box once more (the stage portraits).
constexpr std::size_t kDecodeBudget = 16u * 1024 * 1024;

using Bytes = std::span<const std::uint8_t>;

// Taking 64-bit arguments keeps width·height from overflowing for any 32-bit header values. A zero
// on either side is refused.
bool SizeAllowed(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}

// --- content keys -----------------------------------------------------------

struct Key {
  // A picture is identified by its byte length together with a hash of its bytes. Ordering
  // compares the length first.
  std::size_t size = 0;
  std::uint64_t hash = 0;
  friend bool operator<(const Key& a, const Key& b) {
    return a.size != b.size ? a.size < b.size : a.hash < b.hash;
  }
  friend bool operator==(const Key& a, const Key& b) = default;
};

struct KeyHash {
  // Folds the length into the hash to pick unordered_map buckets.
  std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.hash ^ k.size); }
};

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

std::uint64_t HashBytes(Bytes b) {
  // The tail word below is zero-padded. Seeding with the length keeps inputs that differ only by
  // trailing zero bytes from folding identical words.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ b.size();
  std::size_t i = 0;
  // Whole 8-byte words are read with memcpy, which avoids unaligned loads; their byte order
  // follows the machine.
  for (; i + 8 <= b.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, b.data() + i, 8);
    h = (h ^ Mix(w)) * 0x9FB21C651E98DF25ull;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  // The last 0 to 7 bytes go into a zeroed word. For a length that is a multiple of 8, this copies
  // nothing.
  std::memcpy(&tail, b.data() + i, b.size() - i);
  return Mix(h ^ Mix(tail ^ 0xA5A5A5A5A5A5A5A5ull));
}

// Pictures embedded in the executable never move or change, so their
// address identifies them and they are hashed only once.
class EmbeddedKeys {
 public:
  // Returns false for bytes outside the embedded files, so the caller hashes them itself. Bytes
  // inside an embedded file are hashed once per address.
  bool Find(Bytes b, Key* key) {
    if (!IsEmbedded(b))
      return false;
    auto it = keys_.find(b.data());
    // An entry for the same address but a different length is rehashed and replaced.
    if (it == keys_.end() || it->second.size != b.size()) {
      it = keys_.insert_or_assign(b.data(), Key{b.size(), HashBytes(b)}).first;
    }
    *key = it->second;
    return true;
  }

 private:
  bool IsEmbedded(Bytes b) {
    // The range table is built once, on first use, from every embedded file that has bytes.
    if (!built_) {
      for (const auto& path : ListEmbeddedFiles("")) {
        auto file = FindEmbeddedFile(path);
        if (!file.empty())
          ranges_.emplace_back(file.data(), file.data() + file.size());
      }
      std::sort(ranges_.begin(), ranges_.end());
      built_ = true;
    }
    // upper_bound finds the first range ordered after the picture's own (start, end) pair, and
    // stepping back reaches the ranges that start at or before it.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(),
                               std::make_pair(b.data(), b.data() + b.size()));
    // The range starting at or before the picture's first byte.
    while (it != ranges_.begin()) {
      --it;
      // The first range found that starts at or before the picture decides. The picture counts as
      // embedded only if it also ends within that range.
      if (it->first <= b.data())
        return b.data() + b.size() <= it->second;
    }
    return false;
  }

  bool built_ = false;
  std::vector<std::pair<const std::uint8_t*, const std::uint8_t*>> ranges_;
  std::unordered_map<const std::uint8_t*, Key> keys_;
};

Key KeyOf(Bytes b) {
  // A single table is kept for the process and built when the first key is taken.
  static EmbeddedKeys embedded;
  Key key;
  if (embedded.Find(b, &key))
    return key;
  return {b.size(), HashBytes(b)};
}

// --- formats ------------------------------------------------------------------

enum class Format { Png, Jpeg, Ico, Unknown };

Format Sniff(Bytes b) {
  // The eight-byte PNG signature.
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0)
    return Format::Png;
  if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
    return Format::Jpeg;
  // ICO needs a zero reserved word and type 1, both little-endian. IcoDirectory checks the same
  // fields again, along with the count.
  if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0)
    return Format::Ico;
  return Format::Unknown;
}

// Little-endian reads with no bounds check; callers check the length first.
std::uint16_t U16(Bytes b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t U32(Bytes b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// --- PNG: libpng's simplified API, straight into the image's pixels ----------

// Format_ARGB32 keeps each pixel as one 0xAARRGGBB word, which is the bytes
// B, G, R, A on a little-endian machine.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr png_uint_32 kPngFormat = PNG_FORMAT_BGRA;
// The extended colour space with the same byte layout, so JPEG rows land directly in a Qt 32-bit
// image.
constexpr J_COLOR_SPACE kJpegSpace = JCS_EXT_BGRA;
#else
// On a big-endian machine, the same word is stored as A, R, G, B.
constexpr png_uint_32 kPngFormat = PNG_FORMAT_ARGB;
constexpr J_COLOR_SPACE kJpegSpace = JCS_EXT_ARGB;
#endif

bool PngHeader(Bytes b, png_image* image, std::string* why) {
  // The simplified API needs a zeroed struct with its version set before any call.
  std::memset(image, 0, sizeof(*image));
  image->version = PNG_IMAGE_VERSION;
  // This reads only the header, so the size check below runs before any pixel memory exists. On
  // failure, the state is freed here; on success, the caller must finish the read or free it.
  if (png_image_begin_read_from_memory(image, b.data(), b.size()) == 0) {
    *why = std::string("PNG: ") + image->message;
    png_image_free(image);
    return false;
  }
  if (!SizeAllowed(image->width, image->height)) {
    *why = "PNG: picture too large";
    png_image_free(image);
    return false;
  }
  return true;
}

QImage DecodePng(Bytes b, std::string* why) {
  png_image image;
  if (!PngHeader(b, &image, why))
    return {};
  // Set after the header is read; it asks libpng to convert whatever the file holds into this
  // layout.
  image.format = kPngFormat;
  QImage out(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_ARGB32);
  // A null image means Qt could not allocate the pixels. libpng's state must still be freed here.
  if (out.isNull()) {
    png_image_free(&image);
    *why = "PNG: out of memory";
    return {};
  }
  // Frees the image's libpng state, whether it succeeds or not.
  if (png_image_finish_read(&image, nullptr, out.bits(),
                            static_cast<png_int_32>(out.bytesPerLine()), nullptr) == 0) {
    *why = std::string("PNG: ") + image.message;
    return {};
  }
  // libpng writes straight alpha. Converting here gives the premultiplied form that every decoder
  // returns.
  out.convertTo(QImage::Format_ARGB32_Premultiplied);
  return out;
}

// --- JPEG: libjpeg with its errors turned into a return -----------------------

struct JpegState {
  // All libjpeg state sits in one heap block, so the address stored in client_data stays fixed
  // while libjpeg runs.
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg's error exit must not return. It formats the message into the state, then jumps back to
// the setjmp in whichever of JpegBegin or JpegPixels is running.
extern "C" void JpegFail(j_common_ptr info) {
  auto* state = reinterpret_cast<JpegState*>(info->client_data);
  (*info->err->format_message)(info, state->message);
  std::longjmp(state->jump, 1);
}

// Warnings are dropped, not printed.
extern "C" void JpegQuiet(j_common_ptr, int) {}

// The functions that run libjpeg hold nothing with a destructor, so that the
// long jump out of a failing libjpeg call skips no C++ clean-up.
bool JpegBegin(JpegState* s, const std::uint8_t* data, std::size_t size) {
  s->info.err = jpeg_std_error(&s->errors);
  s->errors.error_exit = JpegFail;
  s->errors.emit_message = JpegQuiet;
  s->message[0] = '\0';
  // setjmp returns nonzero when JpegFail jumps back here, with the message already in s->message.
  if (setjmp(s->jump) != 0)
    return false;
  jpeg_create_decompress(&s->info);
  // Stored so that JpegFail can find the state from the libjpeg struct.
  s->info.client_data = s;
  jpeg_mem_src(&s->info, data, static_cast<unsigned long>(size));
  // Reads only the header, which fills image_width and image_height for the size check.
  jpeg_read_header(&s->info, TRUE);
  return true;
}

bool JpegPixels(JpegState* s, std::uint8_t* bits, std::size_t stride) {
  // This function sets its own jump point, because the one in JpegBegin belongs to a call that has
  // already returned.
  if (setjmp(s->jump) != 0)
    return false;
  s->info.out_color_space = kJpegSpace;
  jpeg_start_decompress(&s->info);
  // If the library did not honour the four-byte layout, the rows would have the wrong width for
  // the image. The function then returns false without any message.
  if (s->info.output_components != 4)
    return false;
  while (s->info.output_scanline < s->info.output_height) {
    // Each scan line is written straight into the image row with the same index, stride bytes
    // apart.
    JSAMPROW row = bits + stride * s->info.output_scanline;
    jpeg_read_scanlines(&s->info, &row, 1);
  }
  jpeg_finish_decompress(&s->info);
  return true;
}

class JpegReader {
 public:
  // The decompress struct is zeroed before JpegBegin runs. The destructor destroys it whether or
  // not JpegBegin succeeded.
  explicit JpegReader(Bytes b) : state_(new JpegState()) {
    std::memset(&state_->info, 0, sizeof(state_->info));
    begun_ = JpegBegin(state_.get(), b.data(), b.size());
  }
  ~JpegReader() { jpeg_destroy_decompress(&state_->info); }
  JpegReader(const JpegReader&) = delete;
  JpegReader& operator=(const JpegReader&) = delete;

  // Fails with libjpeg's message when the header could not be read; otherwise it applies the same
  // size limits as PNG.
  bool Header(std::string* why) const {
    if (!begun_) {
      *why = std::string("JPEG: ") + state_->message;
      return false;
    }
    if (!SizeAllowed(state_->info.image_width, state_->info.image_height)) {
      *why = "JPEG: picture too large";
      return false;
    }
    return true;
  }

  QImage Decode(std::string* why) {
    if (!Header(why))
      return {};
    QImage out(static_cast<int>(state_->info.image_width),
               static_cast<int>(state_->info.image_height), QImage::Format_RGB32);
    if (out.isNull()) {
      *why = "JPEG: out of memory";
      return {};
    }
    // An empty message means JpegPixels failed its component check and not inside libjpeg, which
    // is why "colour space" is reported.
    if (!JpegPixels(state_.get(), out.bits(), static_cast<std::size_t>(out.bytesPerLine()))) {
      *why =
          std::string("JPEG: ") + (state_->message[0] != '\0' ? state_->message : "colour space");
      return {};
    }
    // Opaque pixels are their own premultiplied form.
    return out;
  }

 private:
  std::unique_ptr<JpegState> state_;
  bool begun_ = false;
};

// --- ICO: a directory of PNG or BMP images -------------------------------------

struct IcoEntry {
  Bytes bytes;
  int width = 0;  // from the directory; 0 stands for 256
  int height = 0;
};

bool IcoDirectory(Bytes b, std::vector<IcoEntry>* entries, std::string* why) {
  if (b.size() < 6 || U16(b, 0) != 0 || U16(b, 2) != 1) {
    *why = "ICO: not an icon file";
    return false;
  }
  const std::size_t count = U16(b, 4);
  // Each directory entry takes 16 bytes after the 6-byte header, so three images need at least 54
  // bytes.
  if (count == 0 || b.size() < 6 + 16 * count) {
    *why = "ICO: the directory is cut short";
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * i;
    const std::uint32_t size = U32(b, at + 8);
    const std::uint32_t offset = U32(b, at + 12);
    // Writing the test as size > b.size() - offset means offset + size can never overflow.
    // Zero-sized images are refused too.
    if (size == 0 || offset > b.size() || size > b.size() - offset) {
      *why = "ICO: image " + std::to_string(i) + " lies outside the file";
      return false;
    }
    // The directory's width and height bytes hold 0 to mean 256.
    entries->push_back(
        {b.subspan(offset, size), b[at] == 0 ? 256 : b[at], b[at + 1] == 0 ? 256 : b[at + 1]});
  }
  return true;
}

struct DibHeader {
  int width = 0, height = 0, bpp = 0;
  std::size_t headerSize = 0, paletteSize = 0;
};

bool ReadDibHeader(Bytes b, DibHeader* h, std::string* why) {
  // The header-size field must be at least 40 and fit in the entry, because the palette and pixels
  // are located after it.
  if (b.size() < 40 || U32(b, 0) < 40 || U32(b, 0) > b.size()) {
    *why = "ICO: bitmap header cut short";
    return false;
  }
  h->headerSize = U32(b, 0);
  h->width = static_cast<std::int32_t>(U32(b, 4));
  // The height counts the colour rows and the mask rows.
  h->height = static_cast<std::int32_t>(U32(b, 8)) / 2;
  h->bpp = U16(b, 14);
  const std::uint32_t compression = U32(b, 16);
  std::uint32_t colours = U32(b, 32);
  // Only uncompressed bitmaps are read, with positive sizes inside the picture limits; negative
  // heights are refused. Short-circuiting guarantees SizeAllowed only sees positive values.
  if (compression != 0 || h->width <= 0 || h->height <= 0 || !SizeAllowed(h->width, h->height)) {
    *why = "ICO: unsupported bitmap";
    return false;
  }
  if (h->bpp != 1 && h->bpp != 4 && h->bpp != 8 && h->bpp != 24 && h->bpp != 32) {
    *why = "ICO: unsupported bit depth " + std::to_string(h->bpp);
    return false;
  }
  if (h->bpp <= 8) {
    // A zero or oversized colour count means the full palette for the depth, for example 16
    // entries at 4 bits.
    if (colours == 0 || colours > (1u << h->bpp))
      colours = 1u << h->bpp;
    h->paletteSize = colours;
  }
  // Rows are padded to 4 bytes. A width of 20 at 4 bits is 80 bits, giving 12 bytes per row; the
  // 1-bit AND-mask row for the same width takes 4.
  const std::size_t xorStride = ((static_cast<std::size_t>(h->width) * h->bpp + 31) / 32) * 4;
  const std::size_t andStride = ((static_cast<std::size_t>(h->width) + 31) / 32) * 4;
  // The AND mask is required only below 32 bits. A 32-bit bitmap only has to hold its header and
  // colour rows.
  const std::size_t need =
      h->headerSize + 4 * h->paletteSize + (xorStride + (h->bpp == 32 ? 0 : andStride)) * h->height;
  if (need > b.size()) {
    *why = "ICO: bitmap cut short";
    return false;
  }
  return true;
}

QImage DecodeDib(Bytes b, std::string* why) {
  DibHeader h;
  if (!ReadDibHeader(b, &h, why))
    return {};
  const std::size_t xorStride = ((static_cast<std::size_t>(h.width) * h.bpp + 31) / 32) * 4;
  const std::size_t andStride = ((static_cast<std::size_t>(h.width) + 31) / 32) * 4;
  const std::size_t paletteAt = h.headerSize;
  const std::size_t xorAt = paletteAt + 4 * h.paletteSize;
  const std::size_t andAt = xorAt + xorStride * h.height;
  // The mask is used only when every mask row fits, which a 32-bit bitmap may not provide.
  const bool hasMask = andAt + andStride * h.height <= b.size();
  QImage out(h.width, h.height, QImage::Format_ARGB32);
  if (out.isNull()) {
    *why = "ICO: out of memory";
    return {};
  }
  bool anyAlpha = false;
  for (int y = 0; y < h.height; ++y) {
    // Rows are stored bottom-up.
    const std::uint8_t* row = b.data() + xorAt + xorStride * (h.height - 1 - y);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < h.width; ++x) {
      QRgb px = 0;
      if (h.bpp == 32) {
        const std::uint8_t* p = row + 4 * x;
        // Pixels are stored as B, G, R, A. Any nonzero alpha means the icon carries its own
        // transparency.
        px = qRgba(p[2], p[1], p[0], p[3]);
        anyAlpha = anyAlpha || p[3] != 0;
      } else if (h.bpp == 24) {
        const std::uint8_t* p = row + 3 * x;
        px = qRgb(p[2], p[1], p[0]);
      } else {
        // Palette pixels are packed starting from the high bits. At 4 bits, x = 3 falls in byte 1
        // with shift 0, which is the low nibble.
        const int perByte = 8 / h.bpp;
        const int shift = 8 - h.bpp * (x % perByte + 1);
        std::size_t index = (row[x / perByte] >> shift) & ((1u << h.bpp) - 1);
        // An index past the palette reads entry 0 instead of reading beyond the palette.
        if (index >= h.paletteSize)
          index = 0;
        const std::uint8_t* c = b.data() + paletteAt + 4 * index;
        px = qRgb(c[2], c[1], c[0]);
      }
      line[x] = px;
    }
  }
  // Without alpha of its own, the AND mask tells which pixels are transparent.
  if (!anyAlpha && hasMask) {
    for (int y = 0; y < h.height; ++y) {
      const std::uint8_t* mask = b.data() + andAt + andStride * (h.height - 1 - y);
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < h.width; ++x) {
        // A set mask bit makes the pixel fully transparent. A clear bit makes it opaque, since
        // bitmaps without alpha leave the alpha byte at 0.
        const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
        line[x] = transparent ? 0 : (line[x] | 0xFF000000u);
      }
    }
  } else if (!anyAlpha) {
    // With neither mask nor alpha, every pixel is made opaque; otherwise the whole icon would be
    // invisible.
    for (int y = 0; y < h.height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < h.width; ++x)
        line[x] |= 0xFF000000u;
    }
  }
  out.convertTo(QImage::Format_ARGB32_Premultiplied);
  return out;
}

QImage DecodeIcoEntry(const IcoEntry& entry, std::string* why) {
  // An ICO entry holds either a complete PNG file or a bare bitmap without a file header.
  if (Sniff(entry.bytes) == Format::Png)
    return DecodePng(entry.bytes, why);
  return DecodeDib(entry.bytes, why);
}

std::vector<QImage> DecodeIcoAll(Bytes b, std::string* why) {
  std::vector<IcoEntry> entries;
  std::vector<QImage> out;
  if (!IcoDirectory(b, &entries, why))
    return out;
  // Entries that fail to decode are skipped. `why` keeps the last failure, which matters only when
  // none of them decodes.
  for (const auto& e : entries) {
    QImage image = DecodeIcoEntry(e, why);
    if (!image.isNull())
      out.push_back(std::move(image));
  }
  return out;
}

QImage DecodeIcoLargest(Bytes b, std::string* why) {
  std::vector<IcoEntry> entries;
  if (!IcoDirectory(b, &entries, why))
    return {};
  // Sorted by area, largest first, with the stable sort keeping directory order among equal sizes.
  // The first image that decodes wins, so a damaged large image falls back to a smaller one.
  std::stable_sort(entries.begin(), entries.end(), [](const IcoEntry& x, const IcoEntry& y) {
    return x.width * x.height > y.width * y.height;
  });
  for (const auto& e : entries) {
    QImage image = DecodeIcoEntry(e, why);
    if (!image.isNull())
      return image;
  }
  return {};
}

QImage Decode(Bytes b, std::string* why) {
  switch (Sniff(b)) {
    case Format::Png:
      return DecodePng(b, why);
    case Format::Jpeg:
      // The temporary reader lasts for this expression only; its destructor releases the libjpeg
      // state after decoding.
      return JpegReader(b).Decode(why);
    case Format::Ico:
      return DecodeIcoLargest(b, why);
    case Format::Unknown:
      break;
  }
  *why = "not a PNG, JPEG or ICO picture";
  return {};
}

// --- caches -------------------------------------------------------------------

class DecodeCache {
 public:
  std::shared_ptr<const QImage> Get(Bytes b) {
    if (b.empty())
      return nullptr;
    // Bytes are looked up by content, so the same picture at two addresses shares one decoded
    // image.
    const Key key = KeyOf(b);
    // Bytes that failed before return null at once, with no decode and no new warning, until
    // Clear.
    if (failed_.count(key) != 0)
      return nullptr;
    auto it = index_.find(key);
    if (it != index_.end()) {
      // splice moves the hit to the front without invalidating the iterator stored in index_.
      lru_.splice(lru_.begin(), lru_, it->second);
      return it->second->image;
    }
    std::string why;
    QImage image = Decode(b, &why);
    if (image.isNull()) {
      failed_.insert(key);
      qWarning("kit: a picture of %zu bytes does not decode (%s); it is left empty", b.size(),
               why.c_str());
      return nullptr;
    }
    auto shared = std::make_shared<const QImage>(std::move(image));
    // The entry records Qt's byte count for the image, and bytes_ totals these counts.
    lru_.push_front({key, shared, static_cast<std::size_t>(shared->sizeInBytes())});
    index_[key] = lru_.begin();
    bytes_ += lru_.front().bytes;
    // Images evicted here stay alive for callers that still hold their shared_ptr; only the
    // cache's own reference is dropped.
    Trim();
    return shared;
  }

  void Clear() {
    lru_.clear();
    index_.clear();
    failed_.clear();
    bytes_ = 0;
  }

  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Key key;
    std::shared_ptr<const QImage> image;
    std::size_t bytes;
  };

  // The newest picture stays even when it alone passes the budget.
  void Trim() {
    // The oldest entries are evicted first, from the back. A 2048×2048 image is exactly 16 MiB and
    // fits; a second one exceeds the budget and evicts the older one.
    while (bytes_ > kDecodeBudget && lru_.size() > 1) {
      bytes_ -= lru_.back().bytes;
      index_.erase(lru_.back().key);
      lru_.pop_back();
    }
  }

  std::list<Entry> lru_;
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  std::set<Key> failed_;
  std::size_t bytes_ = 0;
};

// Created on first use and shared by every caller in the process.
DecodeCache& Decoded() {
  static DecodeCache cache;
  return cache;
}

// Scaled pictures live as long as a box shows them; boxes that show the same
// picture at the same size share one.
class ScaledCache {
 public:
  std::shared_ptr<const QImage> Get(Bytes b, QSize box, Fit fit, qreal dpr) {
    if (b.empty() || box.isEmpty())
      return nullptr;
    const Key key = KeyOf(b);
    // The ratio is kept in thousandths so keys compare as integers; 1.25 becomes 1250.
    const int milliDpr = qRound(dpr * 1000);
    ScaledKey sk{key, box.width(), box.height(), static_cast<int>(fit), milliDpr};
    auto it = map_.find(sk);
    if (it != map_.end()) {
      // An expired entry falls through and is replaced below.
      if (auto alive = it->second.lock())
        return alive;
    }
    std::shared_ptr<const QImage> source = Decoded().Get(b);
    if (source == nullptr)
      return nullptr;
    // The target is the fitted size in device pixels. A 200×100 picture zoomed into a 100×100 box
    // at ratio 2 becomes 200×100.
    QSize target = FittedRect(source->size(), box, fit).size() * dpr;
    std::shared_ptr<const QImage> scaled;
    // Centre draws the picture at its own size, and an unchanged or empty target needs no copy. In
    // these cases the decoded image itself is shared.
    if (fit == Fit::Centre || target == source->size() || target.isEmpty()) {
      scaled = source;
    } else {
      QImage image = source->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      // The copy is tagged with the ratio so it draws at the box's logical size.
      image.setDevicePixelRatio(dpr);
      scaled = std::make_shared<const QImage>(std::move(image));
    }
    map_[sk] = scaled;
    // Expired entries are swept only once the map passes twice the last survivor count, which is
    // at least 64. With 100 survivors, the next sweep comes at 201 entries.
    if (map_.size() > 2 * sweepAt_)
      Sweep();
    return scaled;
  }

  // Only the weak references are dropped; images still held by boxes stay alive.
  void Clear() { map_.clear(); }

 private:
  struct ScaledKey {
    Key key;
    int width, height, fit, milliDpr;
    friend bool operator<(const ScaledKey& a, const ScaledKey& b) {
      return std::tie(a.key, a.width, a.height, a.fit, a.milliDpr) <
             std::tie(b.key, b.width, b.height, b.fit, b.milliDpr);
    }
  };

  void Sweep() {
    std::erase_if(map_, [](const auto& entry) { return entry.second.expired(); });
    sweepAt_ = std::max<std::size_t>(64, map_.size());
  }

  std::map<ScaledKey, std::weak_ptr<const QImage>> map_;
  std::size_t sweepAt_ = 64;
};

// Created on first use and shared by every caller in the process.
ScaledCache& Scaled() {
  static ScaledCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const QImage> DecodePicture(std::span<const std::uint8_t> bytes) {
  return Decoded().Get(bytes);
}

// Checks headers and size limits without allocating any pixels. For an ICO, every entry's header
// must pass, whereas decoding just skips bad entries.
bool ProbePicture(std::span<const std::uint8_t> bytes, std::string* why) {
  switch (Sniff(bytes)) {
    case Format::Png: {
      png_image image;
      if (!PngHeader(bytes, &image, why))
        return false;
      png_image_free(&image);
      return true;
    }
    case Format::Jpeg:
      return JpegReader(bytes).Header(why);
    case Format::Ico: {
      std::vector<IcoEntry> entries;
      if (!IcoDirectory(bytes, &entries, why))
        return false;
      for (const auto& e : entries) {
        if (Sniff(e.bytes) == Format::Png) {
          png_image image;
          if (!PngHeader(e.bytes, &image, why))
            return false;
          png_image_free(&image);
        } else {
          DibHeader h;
          if (!ReadDibHeader(e.bytes, &h, why))
            return false;
        }
      }
      return true;
    }
    case Format::Unknown:
      break;
  }
  *why = "not a PNG, JPEG or ICO picture";
  return false;
}

// An ICO yields every image that decodes, so the icon holds each size; these bypass the decode
// cache. Other formats go through DecodePicture, and a failure there leaves the icon empty.
QIcon DecodeIcon(std::span<const std::uint8_t> bytes) {
  QIcon icon;
  std::string why;
  if (Sniff(bytes) == Format::Ico) {
    std::vector<QImage> images = DecodeIcoAll(bytes, &why);
    for (const auto& image : images)
      icon.addPixmap(QPixmap::fromImage(image));
    if (images.empty())
      qWarning("kit: an icon does not decode (%s)", why.c_str());
    return icon;
  }
  if (auto image = DecodePicture(bytes))
    icon.addPixmap(QPixmap::fromImage(*image));
  return icon;
}

// Any other name, including an empty one, stretches.
Fit FitNamed(const std::string& stored) {
  if (stored == "zoom")
    return Fit::Zoom;
  if (stored == "centre")
    return Fit::Centre;
  return Fit::Stretch;
}

QRect FittedRect(QSize picture, QSize box, Fit fit) {
  switch (fit) {
    case Fit::Stretch:
      return QRect(QPoint(0, 0), box);
    case Fit::Zoom: {
      // Zoom keeps the aspect ratio and centres the result. A 200×100 picture in a 100×100 box
      // gives 100×50 at (0, 25).
      QSize s = picture.scaled(box, Qt::KeepAspectRatio);
      return QRect(QPoint((box.width() - s.width()) / 2, (box.height() - s.height()) / 2), s);
    }
    case Fit::Centre:
      // Centre keeps the picture's own size, so a picture larger than the box gets negative
      // offsets; 200 wide in a box 100 wide starts at -50.
      return QRect(
          QPoint((box.width() - picture.width()) / 2, (box.height() - picture.height()) / 2),
          picture);
  }
  // Reached only for a value outside the enum, which stretches.
  return QRect(QPoint(0, 0), box);
}

std::shared_ptr<const QImage> ScaledPicture(std::span<const std::uint8_t> bytes, QSize box, Fit fit,
                                            qreal dpr) {
  return Scaled().Get(bytes, box, fit, dpr);
}

// Both caches are emptied and the remembered failures are forgotten, so bytes that failed are
// decoded and warned about again.
void ClearPictureCaches() {
  Scaled().Clear();
  Decoded().Clear();
}

// The total size of the decoded images the cache keeps, not counting scaled copies.
std::size_t DecodeCacheBytes() {
  return Decoded().bytes();
}

}  // namespace tangxi::kit
