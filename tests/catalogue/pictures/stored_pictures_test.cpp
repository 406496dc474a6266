// The pictures stored with the windows: each decodes, with the real libpng
// and libjpeg, at the size its window expects.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/resources.h"
#include "tests/catalogue/pictures/decode.h"

namespace tangxi {
namespace {

using testing::Decoded;

// One embedded picture: its path and the width and height in pixels it must decode to.
struct PictureCase {
  const char* path;
  int width;
  int height;
};

// A path that FindEmbeddedFile does not know comes back as an empty view. That case is returned as
// a Decoded with ok still false and the error "not embedded", so the failure names its cause
// rather than a decoder error.
Decoded Decode(const std::string& path) {
  const auto bytes = FindEmbeddedFile(path);
  if (bytes.empty()) {
    Decoded missing;
    missing.error = "not embedded";
    return missing;
  }
  // Only the extension picks the decoder: a path ending in ".jpg" goes to libjpeg, and every other
  // path, including one ending in ".jpeg", goes to libpng.
  return path.ends_with(".jpg") ? testing::DecodeJpeg(bytes) : testing::DecodePng(bytes);
}

// The ASSERT in this void helper returns only from ExpectSizes. The first picture that fails to
// decode skips the rest of the list, but the calling test keeps running, so the file count below
// is still checked.
void ExpectSizes(std::span<const PictureCase> cases) {
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.path);
    const Decoded d = Decode(c.path);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
  }
}

// Shell pictures, PNG and JPEG mixed. Sizes are width first.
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

// The board, trait strip, replacement and item-priority pictures of the
// nineteen lineup pages.
constexpr PictureCase kLineups[] = {
    {"pictures/lineups/AstroVanguardWindow/board.png", 708, 512},
    {"pictures/lineups/AstroVanguardWindow/replacement.png", 346, 94},
    {"pictures/lineups/AstroVanguardWindow/item_priority.png", 184, 48},
    {"pictures/lineups/GreatDragonWindow/board.png", 822, 534},
    {"pictures/lineups/GreatDragonWindow/replacement.png", 227, 138},
    {"pictures/lineups/GreatDragonWindow/item_priority.png", 177, 53},
    {"pictures/lineups/ProjectManaReaverChronoSniperWindow/board.png", 824, 534},
    {"pictures/lineups/ProjectManaReaverChronoSniperWindow/replacement.png", 164, 49},
    {"pictures/lineups/ProjectManaReaverChronoSniperWindow/item_priority.png", 182, 52},
    {"pictures/lineups/OdysseyBlasterDemolitionistWindow/board.png", 701, 509},
    {"pictures/lineups/OdysseyBlasterDemolitionistWindow/replacement.png", 351, 91},
    {"pictures/lineups/OdysseyChronoBlademasterWindow/board.png", 710, 463},
    {"pictures/lineups/OdysseyChronoBlademasterWindow/replacement.png", 165, 100},
    {"pictures/lineups/OdysseyChronoBlademasterWindow/item_priority.png", 186, 51},
    {"pictures/lineups/BattlecastChronoBlasterWindow/board.png", 824, 475},
    {"pictures/lineups/BattlecastChronoBlasterWindow/replacement.png", 176, 40},
    {"pictures/lineups/BattlecastChronoBlasterWindow/item_priority.png", 178, 50},
    {"pictures/lineups/StarGuardianSorcererChronoWindow/board.png", 709, 461},
    {"pictures/lineups/StarGuardianSorcererChronoWindow/replacement.png", 210, 96},
    {"pictures/lineups/StarGuardianSorcererChronoWindow/item_priority.png", 180, 47},
    {"pictures/lineups/BattlecastMechInfiltratorWindow/board.png", 701, 462},
    {"pictures/lineups/BattlecastMechInfiltratorWindow/replacement.png", 137, 91},
    {"pictures/lineups/BattlecastMechInfiltratorWindow/item_priority.png", 183, 45},
    {"pictures/lineups/MechMysticProtectorWindow/board.png", 1085, 583},
    {"pictures/lineups/MechMysticProtectorWindow/replacement.png", 302, 93},
    {"pictures/lineups/MechMysticProtectorWindow/item_priority.png", 192, 62},
    {"pictures/lineups/StarGuardianSorcererWindow/board.png", 822, 478},
    {"pictures/lineups/StarGuardianSorcererWindow/replacement.png", 136, 95},
    {"pictures/lineups/StarGuardianSorcererWindow/item_priority.png", 181, 46},
    {"pictures/lineups/SorcererDemolitionistInfiltratorWindow/board.png", 770, 349},
    {"pictures/lineups/SorcererDemolitionistInfiltratorWindow/replacement.png", 210, 86},
    {"pictures/lineups/SorcererDemolitionistInfiltratorWindow/item_priority.png", 175, 47},
    {"pictures/lineups/DarkStarVanguardChronoWindow/board.png", 815, 504},
    {"pictures/lineups/DarkStarVanguardChronoWindow/replacement.png", 311, 85},
    {"pictures/lineups/DarkStarVanguardChronoWindow/item_priority.png", 185, 49},
    {"pictures/lineups/MysticDarkStarVanguardWindow/board.png", 796, 444},
    {"pictures/lineups/MysticDarkStarVanguardWindow/replacement.png", 231, 89},
    {"pictures/lineups/MysticDarkStarVanguardWindow/item_priority.png", 194, 54},
    {"pictures/lineups/ProtectorDragonWindow/board.png", 432, 255},
    {"pictures/lineups/ProtectorDragonWindow/traits.png", 490, 96},
    {"pictures/lineups/XayahRakanCelestialWindow/board.png", 421, 205},
    {"pictures/lineups/XayahRakanCelestialWindow/traits.png", 598, 97},
    {"pictures/lineups/AstroBrawlerBlasterWindow/board.png", 420, 199},
    {"pictures/lineups/AstroBrawlerBlasterWindow/traits.png", 876, 48},
    {"pictures/lineups/ProjectSniperWindow/board.png", 424, 206},
    {"pictures/lineups/ProjectSniperWindow/traits.png", 631, 47},
    {"pictures/lineups/ProtectorMysticCelestialWindow/board.png", 419, 195},
    {"pictures/lineups/ProtectorMysticCelestialWindow/traits.png", 589, 46},
    {"pictures/lineups/NotHammerGodWindow/board.png", 709, 461},
    {"pictures/lineups/NotHammerGodWindow/replacement.png", 205, 92},
};

TEST(StoredPictures, ShellPicturesDecodeAtTheirSizes) {
  ExpectSizes(kShell);
}

TEST(StoredPictures, LineupPagePicturesDecodeAtTheirSizes) {
  ExpectSizes(kLineups);
  // Every picture of the folder is one of these: a misnamed one would be
  // shown by no window.
  EXPECT_EQ(ListEmbeddedFiles("pictures/lineups/").size(), std::size(kLineups));
}

TEST(StoredPictures, ProgramIconHoldsFourPngImagesOfTheLogo) {
  // DecodeIcoOfPngs keeps the file's entry order. The expected order is largest first, and each
  // entry must be a square PNG.
  const auto entries = testing::DecodeIcoOfPngs(FindEmbeddedFile("pictures/shell/program.ico"));
  // If there are more or fewer than four entries, this stops the test before the loop indexes
  // sizes, which has only four slots.
  ASSERT_EQ(entries.size(), 4u);
  const int sizes[] = {48, 32, 24, 16};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Failures are tagged with the expected side, which is clearer than the index.
    SCOPED_TRACE(sizes[i]);
    ASSERT_TRUE(entries[i].ok) << entries[i].error;
    EXPECT_EQ(entries[i].width, sizes[i]);
    EXPECT_EQ(entries[i].height, sizes[i]);
  }
}

}  // namespace
}  // namespace tangxi
