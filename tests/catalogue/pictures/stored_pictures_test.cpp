// The pictures stored with the windows: each decodes, with the real libpng
// and libjpeg, at the size its window expects.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/resources.h"
#include "tests/catalogue/pictures/decode.h"

namespace tangxi {
namespace {

using testing::Decoded;

struct PictureCase {
  const char* path;
  int width;
  int height;
};

Decoded Decode(const std::string& path) {
  const auto bytes = FindEmbeddedFile(path);
  if (bytes.empty()) {
    Decoded missing;
    missing.error = "not embedded";
    return missing;
  }
  return path.ends_with(".jpg") ? testing::DecodeJpeg(bytes) : testing::DecodePng(bytes);
}

void ExpectSizes(std::span<const PictureCase> cases) {
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.path);
    const Decoded d = Decode(c.path);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
  }
}

constexpr PictureCase kShell[] = {
    {"pictures/shell/logo.png", 320, 320},
    {"pictures/shell/title_plate.png", 139, 25},
    {"pictures/shell/pair_tile.png", 93, 82},
    {"pictures/shell/artwork.png", 378, 553},
    {"pictures/shell/gold_frame.png", 356, 82},
    {"pictures/shell/white_rule.png", 236, 5},
    {"pictures/shell/info_icon.png", 16, 16},
    {"pictures/shell/donation_code.png", 682, 931},
    {"pictures/shell/donation_photo_wide.png", 1162, 750},
    {"pictures/shell/donation_photo_tall.png", 527, 724},
    {"pictures/shell/pay_code_first.jpg", 900, 1253},
    {"pictures/shell/pay_code_second.jpg", 1242, 1686},
    {"pictures/shell/bar_unit_icon.jpg", 60, 60},
};

TEST(StoredPictures, ShellPicturesDecodeAtTheirSizes) {
  ExpectSizes(kShell);
}

TEST(StoredPictures, ProgramIconHoldsFourPngImagesOfTheLogo) {
  const auto entries = testing::DecodeIcoOfPngs(FindEmbeddedFile("pictures/shell/program.ico"));
  ASSERT_EQ(entries.size(), 4u);
  const int sizes[] = {48, 32, 24, 16};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(sizes[i]);
    ASSERT_TRUE(entries[i].ok) << entries[i].error;
    EXPECT_EQ(entries[i].width, sizes[i]);
    EXPECT_EQ(entries[i].height, sizes[i]);
  }
}

}  // namespace
}  // namespace tangxi
