// tangxi_picgen: draws every picture the program carries and writes them
// under resources/pictures/. Run by hand after changing what a picture shows;
// the output is committed. See tools/README.md.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data.h"
#include "draw.h"
#include "encode.h"

#ifndef TANGXI_PICTURES_DIR
// This is the default output folder; it can be overridden at build time or with --out.
#define TANGXI_PICTURES_DIR "resources/pictures"
#endif

namespace picgen {
namespace {

namespace fs = std::filesystem;

// One file to write. Entries for all pictures are collected before any file is written.
struct Output {
  std::string path;  // relative to the pictures folder
  Bytes bytes;
};

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Builds a two-digit numbered file name; for example, stem portrait and 7 give portrait_07.png.
std::string Numbered(const char* stem, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s_%02d.png", stem, n);
  return name;
}

// Row 0 items are named by column alone, and all others by row and column; for example, row 2 and
// column 5 give items/combined_2_5.png.
std::string ItemPath(const Item& item) {
  char name[64];
  if (item.row == 0) {
    std::snprintf(name, sizeof name, "items/component_%d.png", item.column);
  } else {
    std::snprintf(name, sizeof name, "items/combined_%d_%d.png", item.row, item.column);
  }
  return name;
}

// Adds each picture constant to the output list and to the review sheet, along with the box size
// the program shows it in. Item icons are only added to the sheet here, because ItemPictures
// writes their files.
void Constants(std::vector<Output>& out, std::vector<SheetEntry>& sheet) {
  for (const Champion& champion : Champions()) {
    // A constantIndex of 0 means the champion has no portrait constant.
    if (champion.constantIndex == 0) {
      continue;
    }
    const QImage image = PortraitImage(champion);
    out.push_back({"constants/" + Numbered("portrait", champion.constantIndex), EncodePng(image)});
    sheet.push_back({QStringLiteral("%1 %2")
                         .arg(champion.constantIndex, 2, 10, QChar('0'))
                         .arg(U(champion.name)),
                     image,
                     {35, 35}});
  }
  int index = 0;
  for (const char* name : ItemIconNames()) {
    const Item& item = ItemNamed(name);
    // Icons are numbered from 1 in ItemIconNames order.
    ++index;
    sheet.push_back({QStringLiteral("%1 %2 %3x%3")
                         .arg(index, 2, 10, QChar('0'))
                         .arg(U(item.name))
                         .arg(item.size),
                     ItemIconImage(item), item.row == 0 ? QSize(25, 25) : QSize(30, 30)});
  }
  const QImage plus = RecipePlusImage();
  out.push_back({"constants/recipe_plus.png", EncodePng(plus)});
  sheet.push_back({QStringLiteral("RecipePlus 650x650"), plus, {16, 25}});
  const QImage tick = DefaultPromptIconImage();
  out.push_back({"constants/default_prompt_icon.png", EncodePng(tick)});
  sheet.push_back({QStringLiteral("DefaultPromptIcon 50x50"), tick, {35, 35}});
}

// All 54 pictures of the item chart; the 35 item icons among them are the
// picture constants too, so each is written once.
void ItemPictures(std::vector<Output>& out) {
  for (const Item& item : Items()) {
    out.push_back({ItemPath(item), EncodePng(ItemIconImage(item))});
  }
}

// The JPEG of the bar's window unit: the logo at the best quality that keeps
// it within the original's 3,787 bytes.
Bytes BarUnitIcon() {
  // Draws the picture once, then tries qualities from 100 downward and keeps the first encoding
  // within the limit. If nothing down to 30 fits, the quality-30 encoding is returned anyway.
  const QImage image = BarUnitIconImage();
  Bytes best;
  for (int quality = 100; quality >= 30; --quality) {
    best = EncodeJpeg(image, quality);
    if (best.size() <= 3787) {
      break;
    }
  }
  return best;
}

void ShellPictures(std::vector<Output>& out) {
  out.push_back({"shell/logo.png", EncodePng(LogoImage(320))});
  // The icon holds the logo drawn at 48, 32, 24 and 16 pixels, each stored as a PNG entry.
  out.push_back({"shell/program.ico",
                 EncodeIco({LogoImage(48), LogoImage(32), LogoImage(24), LogoImage(16)})});
  out.push_back({"shell/bar_unit_icon.jpg", BarUnitIcon()});
  out.push_back({"shell/title_plate.png", EncodePng(TitlePlateImage())});
  out.push_back({"shell/pair_tile.png", EncodePng(PairTileImage())});
  out.push_back({"shell/artwork.png", EncodePng(ArtworkImage())});
  out.push_back({"shell/gold_frame.png", EncodePng(GoldFrameImage())});
  out.push_back({"shell/white_rule.png", EncodePng(WhiteRuleImage())});
  out.push_back({"shell/info_icon.png", EncodePng(InfoIconImage())});
  // This note text is shared by both photo placeholders.
  const QString keep = U("请替换为部署者自己的图片");
  out.push_back({"shell/donation_code.png",
                 EncodePng(PlaceholderImage({682, 931}, U("收款码（占位图）"),
                                            U("请替换为部署者自己的收款码"), false))});
  out.push_back({"shell/donation_photo_wide.png",
                 EncodePng(PlaceholderImage({1162, 750}, U("照片（占位图）"), keep, true))});
  out.push_back({"shell/donation_photo_tall.png",
                 EncodePng(PlaceholderImage({527, 724}, U("照片（占位图）"), keep, true))});
  // The two pay codes are JPEGs at a fixed quality of 85, unlike the PNG placeholders above.
  out.push_back({"shell/pay_code_first.jpg",
                 EncodeJpeg(PlaceholderImage({900, 1253}, U("收款码一（占位图）"),
                                             U("请替换为部署者自己的收款码"), false),
                            85)});
  out.push_back({"shell/pay_code_second.jpg",
                 EncodeJpeg(PlaceholderImage({1242, 1686}, U("收款码二（占位图）"),
                                             U("请替换为部署者自己的收款码"), false),
                            85)});
}

void LineupPictures(std::vector<Output>& out) {
  for (const LineupPage& page : LineupPages()) {
    // Each page gets its own folder, named by page.window.
    const std::string folder = std::string("lineups/") + page.window + "/";
    out.push_back({folder + "board.png", EncodePng(BoardImage(page))});
    // The trait, replacement and priority pictures are written only when the page has that
    // content, so a folder may hold nothing but board.png.
    if (!page.traits.isEmpty()) {
      out.push_back({folder + "traits.png", EncodePng(TraitStripImage(page))});
    }
    if (!page.replacement.isEmpty()) {
      out.push_back({folder + "replacement.png", EncodePng(ReplacementImage(page))});
    }
    if (!page.priority.isEmpty()) {
      out.push_back({folder + "item_priority.png", EncodePng(ItemPriorityImage(page))});
    }
  }
}

// Returns whether the file was written. An existing file with identical bytes is left untouched,
// which keeps its timestamp. The error code from exists is ignored, so a failed check counts as a
// missing file. A failed write ends the process.
bool WriteIfChanged(const fs::path& path, const Bytes& bytes) {
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    const Bytes old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (old == bytes) {
      return false;
    }
  }
  // Creates any missing folders along the path, such as a page's lineups folder on the first run.
  fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) {
    std::fprintf(stderr, "picgen: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  return true;
}

// Exit status 2 marks a usage error, distinct from 1 for a missing font or a failed write.
int Usage() {
  std::fprintf(stderr,
               "usage: tangxi_picgen [--out DIR] [--contact-sheet FILE.png]\n"
               "  --out DIR              where to write the pictures (default: %s)\n"
               "  --contact-sheet FILE   also write a sheet of the 93 picture constants\n",
               TANGXI_PICTURES_DIR);
  return 2;
}

int Run(int argc, char** argv) {
  fs::path outDir = TANGXI_PICTURES_DIR;
  fs::path sheetPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A flag without a following value, or any other argument, prints the usage text and stops.
    if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (arg == "--contact-sheet" && i + 1 < argc) {
      sheetPath = argv[++i];
    } else {
      return Usage();
    }
  }
  QString why;
  // Fonts are checked before anything is drawn, so a missing font means no picture is written.
  if (!InitFonts(&why)) {
    std::fprintf(stderr, "picgen: %s\n", why.toUtf8().constData());
    return 1;
  }
  std::vector<Output> outputs;
  std::vector<SheetEntry> sheet;
  // The call order sets the order in which files are written; the sheet is filled only by
  // Constants.
  Constants(outputs, sheet);
  ItemPictures(outputs);
  ShellPictures(outputs);
  LineupPictures(outputs);

  // total counts the bytes of every picture, while changed counts only the files actually
  // rewritten.
  std::size_t total = 0;
  int changed = 0;
  for (const Output& o : outputs) {
    total += o.bytes.size();
    if (WriteIfChanged(outDir / o.path, o.bytes)) {
      ++changed;
    }
  }
  std::printf("%zu pictures, %zu bytes, %d written anew, in %s\n", outputs.size(), total, changed,
              outDir.c_str());
  if (!sheetPath.empty()) {
    // The sheet goes through the same write-if-changed path, but its result is not counted in
    // changed.
    WriteIfChanged(sheetPath, EncodePng(ContactSheet(sheet)));
    std::printf("contact sheet: %s\n", sheetPath.c_str());
  }
  return 0;
}

}  // namespace
}  // namespace picgen

int main(int argc, char** argv) {
  // Drawing needs no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  return picgen::Run(argc, argv);
}
