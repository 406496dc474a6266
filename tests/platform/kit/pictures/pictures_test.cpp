// Picture decoding: PNG through libpng, JPEG through libjpeg, ICO
// directories, broken input, the decode cache and the scaled pictures.
#include <QApplication>
#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/kit/pictures.h"
#include "platform/runtime/resources.h"

namespace tangxi::kit {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The picture caches are shared by the whole process, so each test here starts by clearing them.
class PicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv, so they are static and outlive it; the
    // application is created only when none exists, is never deleted, and serves every later test
    // in the process.
    static int argc = 1;
    static char arg0[] = "kit_pictures_test";
    static char* argv[] = {arg0, nullptr};
    if (QCoreApplication::instance() == nullptr)
      new QApplication(argc, argv);
  }
  // Clearing before each test stops results cached by one test from satisfying another test's
  // decode, sharing or budget checks.
  void SetUp() override { ClearPictureCaches(); }
};

std::span<const std::uint8_t> Embedded(const char* path) {
  auto bytes = FindEmbeddedFile(path);
  // A missing resource is reported, but its empty span is still returned, so the calling test goes
  // on and fails at the decode.
  EXPECT_FALSE(bytes.empty()) << path;
  return bytes;
}

// The image is encoded in memory through Qt's writer, so tests can build pictures on the fly
// instead of reading files.
Bytes Encode(const QImage& image, const char* format) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return Bytes(out.begin(), out.end());
}

TEST_F(PicturesTest, PngDecodesToPremultipliedPixels) {
  auto image = DecodePicture(Embedded("pictures/kit/portrait.png"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(120, 120));
  EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(image->pixel(60, 60), qRgb(220, 30, 30));
  EXPECT_EQ(image->pixel(60, 5), qRgb(30, 60, 220));

  QImage half(4, 4, QImage::Format_ARGB32);
  // At alpha 128, premultiplying gives red 200×128/255 ≈ 100 and green 100×128/255 ≈ 50, hence the
  // checks within 1.
  half.fill(qRgba(200, 100, 0, 128));
  auto translucent = DecodePicture(Encode(half, "PNG"));
  ASSERT_NE(translucent, nullptr);
  // This reads the stored 32-bit word straight from scanline 1, so the check sees the channels
  // exactly as they are held.
  const QRgb px = reinterpret_cast<const QRgb*>(translucent->constScanLine(1))[1];
  EXPECT_EQ(qAlpha(px), 128);
  EXPECT_NEAR(qRed(px), 100, 1);  // premultiplied once, at decode
  EXPECT_NEAR(qGreen(px), 50, 1);
}

TEST_F(PicturesTest, JpegDecodesOpaque) {
  auto image = DecodePicture(Embedded("pictures/kit/green.jpg"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size(), QSize(200, 100));
  const QColor left = image->pixelColor(40, 50);
  const QColor right = image->pixelColor(160, 50);
  // The left half must be near black (channel sum under 20) and the right half near green 200 and
  // red 20, opaque, within JPEG's lossy error.
  EXPECT_LT(left.red() + left.green() + left.blue(), 20);
  EXPECT_NEAR(right.green(), 200, 6);
  EXPECT_NEAR(right.red(), 20, 6);
  EXPECT_EQ(right.alpha(), 255);
}

TEST_F(PicturesTest, IcoGivesEveryImageAndItsLargestAsPicture) {
  auto bytes = Embedded("pictures/kit/logo.ico");
  auto largest = DecodePicture(bytes);
  ASSERT_NE(largest, nullptr);
  // Of the directory's two images the 32-pixel one is the larger, so it is the one DecodePicture
  // returns.
  EXPECT_EQ(largest->size(), QSize(32, 32));
  const QIcon icon = DecodeIcon(bytes);
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
  // The 16-pixel image is a BMP entry: orange in the middle, clear corners.
  const QImage small = icon.pixmap(16, 16).toImage();
  EXPECT_EQ(small.size(), QSize(16, 16));
  EXPECT_NEAR(small.pixelColor(8, 8).red(), 255, 2);
  EXPECT_NEAR(small.pixelColor(8, 8).green(), 140, 4);
  EXPECT_EQ(small.pixelColor(0, 0).alpha(), 0);
  std::string why;
  EXPECT_TRUE(ProbePicture(bytes, &why)) << why;
}

TEST_F(PicturesTest, BrokenPicturesDecodeToNothing) {
  auto png = Embedded("pictures/kit/portrait.png");
  auto jpeg = Embedded("pictures/kit/green.jpg");
  Bytes noise(4096);
  // The fixed seed makes the noise identical on every run.
  std::mt19937 random(7);
  for (auto& b : noise)
    b = static_cast<std::uint8_t>(random());
  // Half a PNG keeps its header, so the cheap check passes even though decoding fails; it is the
  // only case below that expects true.
  Bytes cutPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  Bytes cutJpeg(jpeg.begin(), jpeg.begin() + 20);
  Bytes pngSignatureOnly(png.begin(), png.begin() + 8);
  // An icon whose one image lies past the end of the file.
  Bytes badIco = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 0xFF, 0, 0, 0, 22, 0, 0, 0};
  // A PNG header that asks for 100000 x 100000 pixels.
  QImage tiny(1, 1, QImage::Format_RGB32);
  Bytes huge = Encode(tiny, "PNG");
  const std::uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
  // PNG's IHDR width and height are big-endian fields at byte offsets 16 and 20 (after the 8-byte
  // signature, 4-byte length and 4-byte type), so the same four bytes overwrite both.
  std::copy(side, side + 4, huge.begin() + 16);
  std::copy(side, side + 4, huge.begin() + 20);

  struct Case {
    const char* name;
    std::span<const std::uint8_t> bytes;
    bool headerReads;  // what the cheap check at start says
  };
  const Case cases[] = {
      {"noise", noise, false},
      {"half a PNG", cutPng, true},
      {"PNG signature alone", pngSignatureOnly, false},
      {"JPEG cut in its header", cutJpeg, false},
      {"icon image outside the file", badIco, false},
      {"huge PNG", huge, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodePicture(c.bytes), nullptr) << c.name;
    EXPECT_EQ(ScaledPicture(c.bytes, QSize(35, 35), Fit::Stretch, 1.0), nullptr) << c.name;
    std::string why;
    EXPECT_EQ(ProbePicture(c.bytes, &why), c.headerReads) << c.name;
    // The reason is filled exactly when the check refuses, and stays empty when the check passes.
    EXPECT_EQ(why.empty(), c.headerReads) << c.name << ": " << why;
  }
  EXPECT_EQ(DecodePicture({}), nullptr);
}

// Damaged copies of real pictures: nothing crashes, and a PNG or JPEG that
// decodes passed the header check. (An icon with one damaged image still
// decodes from its others, though the check at start refuses it.)
TEST_F(PicturesTest, DamagedPicturesNeverCrash) {
  // Qt's messages from thousands of broken inputs are silenced here, and the default handler is
  // reinstalled at the end.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  std::mt19937 random(11);
  for (const char* path :
       {"pictures/kit/portrait.png", "pictures/kit/green.jpg", "pictures/kit/logo.ico"}) {
    auto original = Embedded(path);
    for (int round = 0; round < 300; ++round) {
      Bytes damaged(original.begin(), original.end());
      // Each round replaces 1 to 8 random bytes, and every third round also truncates the data to
      // a random length below its size, which can be zero.
      const int flips = 1 + static_cast<int>(random() % 8);
      for (int i = 0; i < flips; ++i) {
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
      }
      if (round % 3 == 0)
        damaged.resize(random() % damaged.size());
      std::string why;
      const bool header = ProbePicture(damaged, &why);
      auto image = DecodePicture(damaged);
      if (image != nullptr) {
        if (!std::string_view(path).ends_with(".ico")) {
          EXPECT_TRUE(header) << path << " round " << round;
        }
        EXPECT_FALSE(image->isNull());
      }
      (void)DecodeIcon(damaged);
    }
  }
  qInstallMessageHandler(nullptr);
}

int g_warnings = 0;

TEST_F(PicturesTest, FaultIsLoggedOncePerPicture) {
  g_warnings = 0;
  // Only warnings are counted, and the previous handler is reinstalled before the count is
  // checked.
  QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString&) {
        if (type == QtWarningMsg)
          ++g_warnings;
      });
  const std::string junk = "\xFF\xD8\xFF this is no JPEG at all";
  Bytes copy1(junk.begin(), junk.end());
  // These are two separate buffers with equal content, plus a scaled request on one of them; the
  // test expects a single warning across all three failed calls.
  Bytes copy2 = copy1;
  EXPECT_EQ(DecodePicture(copy1), nullptr);
  EXPECT_EQ(DecodePicture(copy2), nullptr);
  EXPECT_EQ(ScaledPicture(copy2, QSize(10, 10), Fit::Zoom, 1.0), nullptr);
  qInstallMessageHandler(previous);
  EXPECT_EQ(g_warnings, 1);
}

TEST_F(PicturesTest, SameBytesDecodeOnce) {
  auto png = Embedded("pictures/kit/portrait.png");
  Bytes copy1(png.begin(), png.end());
  Bytes copy2(png.begin(), png.end());
  auto a = DecodePicture(copy1);
  // Pointer equality shows that equal bytes at different addresses return the same decoded object.
  EXPECT_EQ(DecodePicture(copy2), a);  // equal content at another address
  EXPECT_EQ(DecodePicture(png), a);    // the embedded constant itself
  copy2[copy2.size() - 20] ^= 1;       // other content is another picture
  EXPECT_NE(DecodePicture(copy2), a);
}

TEST_F(PicturesTest, BoxKeepsThePictureScaledToItsSize) {
  auto board = Embedded("pictures/kit/board.png");
  auto scaled = ScaledPicture(board, QSize(440, 236), Fit::Stretch, 1.0);
  ASSERT_NE(scaled, nullptr);
  EXPECT_EQ(scaled->size(), QSize(440, 236));
  // A repeat request with the same bytes, size, fit and scale returns the same shared object.
  EXPECT_EQ(ScaledPicture(board, QSize(440, 236), Fit::Stretch, 1.0), scaled);  // shared
  auto zoomed = ScaledPicture(board, QSize(200, 200), Fit::Zoom, 1.0);
  // Zoom keeps the ratio: 200/1085 scales the 583 rows to about 107.5, giving 200x107.
  EXPECT_EQ(zoomed->size(), QSize(200, 107));
  auto hidpi = ScaledPicture(board, QSize(440, 236), Fit::Stretch, 2.0);
  // Scale 2.0 doubles the pixel size, while the device-independent size stays at the box's
  // 440x236.
  EXPECT_EQ(hidpi->size(), QSize(880, 472));
  EXPECT_EQ(hidpi->deviceIndependentSize(), QSizeF(440, 236));
}

TEST_F(PicturesTest, DecodedPicturesStayWithinTheCacheBudget) {
  std::vector<Bytes> pictures;
  // Each 1200x1200 picture at 4 bytes a pixel takes 5,760,000 bytes, so eight make about 46 MB,
  // well over 16 MiB, and the cache must release earlier decodes to stay within the budget.
  for (int i = 0; i < 8; ++i) {
    QImage big(1200, 1200, QImage::Format_RGB32);
    big.fill(qRgb(i * 30, 0, 0));
    pictures.push_back(Encode(big, "PNG"));
  }
  for (const auto& p : pictures)
    ASSERT_NE(DecodePicture(p), nullptr);
  EXPECT_LE(DecodeCacheBytes(), 16u * 1024 * 1024);
  EXPECT_GT(DecodeCacheBytes(), 0u);
}

TEST(Fitting, FittedRectPerMode) {
  struct Case {
    QSize picture, box;
    Fit fit;
    QRect want;
  };
  // Stretch fills the box whatever the ratio; Zoom scales 100x50 by 0.5 to 50x25 and centres it at
  // y (50−25)/2 = 12; Centre keeps the size and offsets by half the difference, giving 10 and 15
  // for 20x10 in 40x40 or −20 for 80x80 in 40x40; 1085x583 zoomed into 440x236 is bound by height,
  // 1085×236/583 ≈ 439 wide.
  const Case cases[] = {
      {{120, 120}, {35, 35}, Fit::Stretch, {0, 0, 35, 35}},
      {{236, 5}, {813, 1}, Fit::Stretch, {0, 0, 813, 1}},
      {{1085, 583}, {440, 236}, Fit::Zoom, {0, 0, 439, 236}},
      {{100, 50}, {50, 50}, Fit::Zoom, {0, 12, 50, 25}},
      {{20, 10}, {40, 40}, Fit::Centre, {10, 15, 20, 10}},
      {{80, 80}, {40, 40}, Fit::Centre, {-20, -20, 80, 80}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FittedRect(c.picture, c.box, c.fit), c.want);
  EXPECT_EQ(FitNamed(""), Fit::Stretch);
  EXPECT_EQ(FitNamed("zoom"), Fit::Zoom);
  EXPECT_EQ(FitNamed("centre"), Fit::Centre);
}

}  // namespace
}  // namespace tangxi::kit
