// The kit's controls on screen: every kind and skin drawn from the test
// window data, probed pixel by pixel, and driven with real input events.
#include <QIcon>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kit/look.h"
#include "platform/runtime/resources.h"
#include "tests/support/ui_driver.h"

namespace tangxi {
namespace {

using test::UiDriver;

constexpr std::string_view kGallery = "KitGalleryWindow";

int g_clicks = 0;

bool Near(QColor a, QColor b, int tolerance = 12) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

::testing::AssertionResult PixelNear(const QImage& image, QPoint at, QColor want,
                                     int tolerance = 12) {
  QColor got = image.pixelColor(at);
  if (Near(got, want, tolerance))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << at.x() << "," << at.y() << ") is " << got.name().toStdString()
         << ", expected about " << want.name().toStdString();
}

int CountNear(const QImage& image, QRect area, QColor want, int tolerance = 40) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      n += Near(image.pixelColor(x, y), want, tolerance);
  }
  return n;
}

// The bounding box of the pixels near a colour.
QRect Extent(const QImage& image, QRect area, QColor want) {
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (Near(image.pixelColor(x, y), want, 60))
        box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

class LookTest : public ::testing::Test {
 protected:
  LookTest() {
    RegisterHandler(kGallery, "CountClick", [](const EventArgs&) { ++g_clicks; });
    g_clicks = 0;
  }

  void Load(std::string_view window) {
    ui_.Initialize();
    // An ASSERT inside a void helper ends only this helper on failure, not the test, so the test's
    // later probes still run against whatever did load.
    ASSERT_TRUE(LoadWindow(ui_.Window(window)));
    // Pending events are processed so that layout and painting finish before any screenshot is
    // taken.
    ui_.Process();
    // An empty state names the saved file after the window alone.
    Keep(window, "");
  }

  // Screenshots for review go where TANGXI_KIT_SCREENSHOTS says.
  void Keep(std::string_view window, std::string_view state) {
    // Files are saved only when the variable is set, so ordinary runs write nothing; with the
    // variable "/tmp/s", window "KitGalleryWindow" and state "hovered" the file is
    // "/tmp/s/KitGalleryWindow_hovered.png".
    if (const char* dir = std::getenv("TANGXI_KIT_SCREENSHOTS")) {
      std::string file(dir);
      file.append("/").append(window);
      if (!state.empty())
        file.append("_").append(state);
      ui_.SaveScreenshot(window, file.append(".png"));
    }
  }

  // This grabs the window as it is painted at the moment of the call, so tests take a new shot
  // after any input instead of reusing an earlier image.
  QImage Shot(std::string_view window) { return ui_.Screenshot(window); }

  // A control's rectangle in its window, through any group boxes.
  QRect InWindow(std::string_view window, std::u8string_view control) {
    kit::Control* w = ui_.Widget(window, control);
    // mapTo adds the offset of every parent up to the top window, so a control inside a group box
    // gets its position in window pixels, the coordinates the screenshots use.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
  }

  UiDriver ui_;
};

// The table follows value/3 for the horizontal place (left, centre, right) and value%3 for the
// vertical one (top, centre, bottom); 5 gives 1 and 2, centre bottom, and every value outside 0 to
// 8 falls back to top left.
TEST(LookRules, AlignmentMapsValueToHorizontalAndVertical) {
  struct Case {
    int value;
    Qt::Alignment want;
  };
  const Case cases[] = {
      {0, Qt::AlignLeft | Qt::AlignTop},        {1, Qt::AlignLeft | Qt::AlignVCenter},
      {2, Qt::AlignLeft | Qt::AlignBottom},     {3, Qt::AlignHCenter | Qt::AlignTop},
      {4, Qt::AlignHCenter | Qt::AlignVCenter}, {5, Qt::AlignHCenter | Qt::AlignBottom},
      {6, Qt::AlignRight | Qt::AlignTop},       {7, Qt::AlignRight | Qt::AlignVCenter},
      {8, Qt::AlignRight | Qt::AlignBottom},    {9, Qt::AlignLeft | Qt::AlignTop},
      {10, Qt::AlignLeft | Qt::AlignTop},       {-1, Qt::AlignLeft | Qt::AlignTop},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kit::LabelAlignment(c.value), c.want) << c.value;
}

// Stored values 0 to 255 draw unchanged, while -1 and every value outside that range draw fully
// opaque as 255.
TEST(LookRules, TransparencyOutsideMinusOneTo255DrawsOpaque) {
  const std::pair<int, int> cases[] = {{-1, 255},  {0, 0},     {128, 128}, {200, 200},
                                       {255, 255}, {256, 255}, {-2, 255},  {1000, 255}};
  for (auto [stored, drawn] : cases)
    EXPECT_EQ(kit::DrawAlpha(stored), drawn) << stored;
}

TEST_F(LookTest, SkinnedWindowsPaintTheirBackgroundColour) {
  Load(kGallery);
  EXPECT_TRUE(PixelNear(Shot(kGallery), {595, 240}, QColor(38, 38, 38)));
  Load("KitLineupWindow");
  // The tolerance here is 2, far tighter than the default 12, so even a close shade of this
  // window's background fails.
  EXPECT_TRUE(PixelNear(Shot("KitLineupWindow"), {440, 150}, QColor(18, 22, 23), 2));
  // The bar without a window skin is dark between its controls.
  Load("KitBarWindow");
  EXPECT_TRUE(PixelNear(Shot("KitBarWindow"), {670, 60}, QColor(38, 38, 38)));
}

TEST_F(LookTest, CaptionsDrawInTheirStoredColour) {
  Load(kGallery);
  const QImage shot = Shot(kGallery);
  // The thresholds are minimums, not exact totals, because only the glyph strokes and their
  // antialiased edges carry the caption colour.
  EXPECT_GT(CountNear(shot, InWindow(kGallery, u8"标签红"), QColor(255, 0, 0), 30), 100);
  EXPECT_GT(CountNear(shot, InWindow(kGallery, u8"按钮默认"), QColor(255, 255, 255), 30), 30);
  EXPECT_GT(CountNear(shot, InWindow(kGallery, u8"按钮青铜"), QColor(197, 177, 135), 40), 30);
  // A disabled button's caption is greyed, not its stored gold.
  EXPECT_EQ(CountNear(shot, InWindow(kGallery, u8"按钮禁用"), QColor(197, 177, 135), 20), 0);
}

TEST_F(LookTest, ButtonNotShownIsAbsentUntilShown) {
  Load(kGallery);
  const QRect box = InWindow(kGallery, u8"按钮隐藏");
  EXPECT_FALSE(ui_.IsShown(kGallery, u8"按钮隐藏"));
  // Every pixel of the hidden button's box must lie within 3 of charcoal, so the count equals the
  // box area, and any drawing there breaks the equality.
  EXPECT_EQ(CountNear(Shot(kGallery), box, QColor(38, 38, 38), 3), box.width() * box.height());

  // Setting the property and then processing events forces a repaint, after which fewer than half
  // of the box's pixels may still look like background.
  WriteControlProperty(ui_.Control(kGallery, u8"按钮隐藏"), prop::ButtonExShown, 1);
  ui_.Process();
  EXPECT_TRUE(ui_.IsShown(kGallery, u8"按钮隐藏"));
  EXPECT_LT(CountNear(Shot(kGallery), box, QColor(38, 38, 38), 3), box.width() * box.height() / 2);
}

TEST_F(LookTest, GlowDrawsAHaloBehindTheText) {
  Load(kGallery);
  const QImage shot = Shot(kGallery);
  // Black text on charcoal: only a white glow brings light pixels.
  EXPECT_GT(CountNear(shot, InWindow(kGallery, u8"标签发光"), Qt::white, 60), 150);
  // The unlit label must show no light pixels at all, which shows that the light pixels in the
  // first label come from the glow alone.
  EXPECT_EQ(CountNear(shot, InWindow(kGallery, u8"标签无光"), Qt::white, 60), 0);
}

TEST_F(LookTest, LabelAlignmentPlacesTheText) {
  Load(kGallery);
  const QImage shot = Shot(kGallery);
  const QRect far = InWindow(kGallery, u8"标签右下");
  // Extent bounds the green text, and value 8 maps to right bottom, so the text must start to the
  // right of and below the label's centre.
  const QRect text8 = Extent(shot, far, Qt::green);
  EXPECT_GT(text8.left(), far.center().x());
  EXPECT_GT(text8.top(), far.center().y());
  // 10 lies outside 0 to 8: top left.
  const QRect other = InWindow(kGallery, u8"标签十");
  const QRect text10 = Extent(shot, other, Qt::green);
  EXPECT_LT(text10.right(), other.center().x());
  EXPECT_LT(text10.bottom(), other.center().y());
}

TEST_F(LookTest, TransparencyMinusOneAndOutOfRangeDrawOpaque) {
  Load(kGallery);
  const QImage shot = Shot(kGallery);
  // This is the test pictures' face colour; blending it at 128/255 over charcoal 38 gives red
  // 220×128/255 + 38×127/255 ≈ 129 and green 30×128/255 + 38×127/255 ≈ 34, which is the
  // half-transparent expectation below.
  const QColor face(220, 30, 30);
  // The first two pictures must show the bare face colour within 2, just as an opaque draw would.
  EXPECT_TRUE(PixelNear(shot, InWindow(kGallery, u8"图片无底").center(), face, 2));
  EXPECT_TRUE(PixelNear(shot, InWindow(kGallery, u8"图片超界").center(), face, 2));
  // 128 of 255 over charcoal.
  EXPECT_TRUE(PixelNear(shot, InWindow(kGallery, u8"图片半透").center(), QColor(129, 34, 34), 4));
}

TEST_F(LookTest, PictureIsFittedToItsBoxWhichKeepsItsSize) {
  Load(kGallery);
  const ControlRef box = ui_.Control(kGallery, u8"图片头像");
  const QRect r = InWindow(kGallery, u8"图片头像");
  QImage shot = Shot(kGallery);
  // The 120x120 portrait in 35 pixels: its 20-pixel blue band is 5 rows.
  EXPECT_TRUE(PixelNear(shot, r.topLeft() + QPoint(17, 2), QColor(30, 60, 220), 30));
  // Row 20 of the box maps back to about row 69 of the 120-pixel portrait (20×120/35), which lies
  // in its red body.
  EXPECT_TRUE(PixelNear(shot, r.topLeft() + QPoint(17, 20), QColor(220, 30, 30), 2));

  // A wide board picture: the box stays 35x35 and shows it stretched.
  ByteSet board = ByteSet::Borrow(FindEmbeddedFile("pictures/kit/board.png"));
  // Setting a new picture must not resize the box: width and height stay 35 and the property reads
  // back the same bytes.
  WriteControlProperty(box, prop::PictureExPicture, board);
  ui_.Process();
  EXPECT_EQ(ReadControlProperty(box, prop::Width).Int(), 35);
  EXPECT_EQ(ReadControlProperty(box, prop::Height).Int(), 35);
  EXPECT_EQ(ReadControlProperty(box, prop::PictureExPicture).Bytes(), board);
  shot = Shot(kGallery);
  // The stretched board covers the centre, so the centre no longer shows the empty box's grey 86.
  EXPECT_FALSE(PixelNear(shot, r.center(), QColor(86, 86, 86), 10));

  // The empty byte set clears it to the default grey box.
  WriteControlProperty(box, prop::PictureExPicture, ByteSet());
  ui_.Process();
  shot = Shot(kGallery);
  // After clearing, the centre returns to the empty box's grey and the property reads back empty.
  EXPECT_TRUE(PixelNear(shot, r.center(), QColor(86, 86, 86), 2));
  EXPECT_TRUE(ReadControlProperty(box, prop::PictureExPicture).Bytes().empty());
}

TEST_F(LookTest, ZoomFitKeepsProportionsInsideTheBox) {
  Load(kGallery);
  const QImage shot = Shot(kGallery);
  const QRect r = InWindow(kGallery, u8"图片棋盘");
  // 1085x583 in 200x140: 107 rows of picture, grey bands above and below.
  EXPECT_TRUE(PixelNear(shot, r.topLeft() + QPoint(100, 5), QColor(86, 86, 86), 2));
  EXPECT_TRUE(PixelNear(shot, r.topLeft() + QPoint(100, 134), QColor(86, 86, 86), 2));
  EXPECT_FALSE(PixelNear(shot, r.center() + QPoint(0, -20), QColor(86, 86, 86), 10));
}

TEST_F(LookTest, JpegPictureIsDrawn) {
  Load(kGallery);
  const QImage shot = Shot(kGallery);
  const QRect r = InWindow(kGallery, u8"图片照片");
  // The left and right probes check two differently coloured parts of the photo, and tolerance 8
  // allows for JPEG's lossy colour.
  EXPECT_TRUE(PixelNear(shot, r.topLeft() + QPoint(25, 25), Qt::black, 8));
  EXPECT_TRUE(PixelNear(shot, r.topLeft() + QPoint(75, 25), QColor(20, 200, 40), 8));
}

TEST_F(LookTest, BrokenPictureDrawsNothingAndKeepsTheBox) {
  Load(kGallery);
  const ControlRef box = ui_.Control(kGallery, u8"图片头像");
  const QRect r = InWindow(kGallery, u8"图片头像");
  // The data starts with the PNG signature, so it looks like a PNG until the bytes that follow,
  // which make the decode fail.
  const std::string junk = "\x89PNG\r\n\x1a\nthis is not the rest of a PNG";
  WriteControlProperty(box, prop::PictureExPicture, ByteSet(junk.data(), junk.size()));
  ui_.Process();
  // A picture that cannot be decoded draws like an empty box, grey 86, while the property still
  // stores every byte written.
  EXPECT_TRUE(PixelNear(Shot(kGallery), r.center(), QColor(86, 86, 86), 2));
  EXPECT_EQ(ReadControlProperty(box, prop::PictureExPicture).Bytes().size(), junk.size());
}

TEST_F(LookTest, LabelTakesItsMouseStateColours) {
  Load(kGallery);
  const QRect r = InWindow(kGallery, u8"标签下划线");
  // Before hover the caption shows red; after hover no red remains and light grey 236 text
  // appears, so the hover colour replaces the normal one entirely.
  EXPECT_GT(CountNear(Shot(kGallery), r, QColor(255, 0, 0), 40), 50);
  ui_.Hover(kGallery, u8"标签下划线");
  const QImage hovered = Shot(kGallery);
  EXPECT_EQ(CountNear(hovered, r, QColor(255, 0, 0), 40), 0);
  EXPECT_GT(CountNear(hovered, r, QColor(236, 236, 236), 30), 50);
}

TEST_F(LookTest, BronzeFrameLightensUnderThePointer) {
  Load(kGallery);
  const QRect r = InWindow(kGallery, u8"按钮青铜");
  // The probe is the middle of the button's top edge, and its lightness must rise by more than 20
  // once the pointer is over the button.
  const QPoint frame = r.topLeft() + QPoint(r.width() / 2, 0);
  const int before = Shot(kGallery).pixelColor(frame).lightness();
  ui_.Hover(kGallery, u8"按钮青铜");
  Keep(kGallery, "hovered");
  EXPECT_GT(Shot(kGallery).pixelColor(frame).lightness(), before + 20);
}

TEST_F(LookTest, DisabledButtonRaisesNoClick) {
  Load(kGallery);
  // The disabled button is clicked first and leaves the count at 0, then a click on the default
  // button makes it 1, which proves the handler does run from an enabled button.
  ui_.Click(kGallery, u8"按钮禁用");
  EXPECT_EQ(g_clicks, 0);
  ui_.Click(kGallery, u8"按钮默认");
  EXPECT_EQ(g_clicks, 1);
}

TEST_F(LookTest, GroupBoxesHoldTheirChildrenAndBalloonTipStaysHidden) {
  Load(kGallery);
  // The parent check shows that the edit box is created inside the group box widget, not directly
  // on the window.
  EXPECT_EQ(ui_.Widget(kGallery, u8"编辑框单行")->parentWidget(),
            ui_.Widget(kGallery, u8"分组框彩"));
  EXPECT_FALSE(ui_.IsShown(kGallery, u8"气球提示框1"));
  const QImage shot = Shot(kGallery);
  // The colour panel shows between its two edit boxes.
  const QRect panel = InWindow(kGallery, u8"分组框彩");
  // With tolerance 4 against charcoal, this probe must not land on bare background.
  EXPECT_FALSE(PixelNear(shot, panel.topLeft() + QPoint(140, 40), QColor(38, 38, 38), 4));
  // The problem box's red text on its dark editor.
  EXPECT_GT(CountNear(shot, InWindow(kGallery, u8"编辑框多行"), QColor(255, 0, 0), 40), 100);
  // The image button's light cross.
  EXPECT_GT(CountNear(shot, InWindow(kGallery, u8"图片按钮"), QColor(225, 225, 225), 30), 10);
}

TEST_F(LookTest, KitEditBoxTakesTypedTextWithWindowsLineBreaks) {
  Load(kGallery);
  // Typed text goes in after the preset content, so the property reads the preset text followed by
  // "ab".
  ui_.Type(kGallery, u8"编辑框单行", QStringLiteral("ab"));
  EXPECT_EQ(ui_.TextOf(kGallery, u8"编辑框单行", prop::EditboxExContent),
            "https://example.invalid/faqab");
  const ControlRef multi = ui_.Control(kGallery, u8"编辑框多行");
  // The text goes in as GBK and is read back converted to UTF-8, and the CR LF pair must survive
  // both conversions unchanged.
  WriteControlProperty(multi, prop::EditboxExContent, test::Gbk(u8"第一行\r\n第二行"));
  EXPECT_EQ(test::Utf8(ReadControlProperty(multi, prop::EditboxExContent).TextValue()),
            "第一行\r\n第二行");
}

TEST_F(LookTest, TitleBarWindowDrawsTitleAndIcon) {
  constexpr std::string_view kTitled = "KitTitledWindow";
  Load(kTitled);
  const QImage shot = Shot(kTitled);
  // The title in RGB(192,192,192) and the close cross in white, over the
  // dark artwork.
  EXPECT_GT(CountNear(shot, QRect(48, 16, 120, 24), QColor(192, 192, 192), 30), 40);
  EXPECT_GT(CountNear(shot, QRect(335, 16, 24, 24), Qt::white, 20), 12);
  const QIcon icon = ui_.WindowWidget(kTitled)->windowIcon();
  EXPECT_EQ(icon.availableSizes().size(), 2u);
}

TEST_F(LookTest, TitleBarButtonsMinimiseAndClose) {
  constexpr std::string_view kTitled = "KitTitledWindow";
  Load(kTitled);
  QWidget* window = ui_.WindowWidget(kTitled);
  // Traced: 367 − 8 − 12 = 347 is half a 24-pixel button in from the close button's edge, and the
  // minimise click lies one button width plus a 4-pixel gap further left, at 367 − 8 − 24 − 4 − 12
  // = 319.
  ui_.ClickAt(kTitled, QPoint(367 - 8 - 24 - 4 - 12, 28));
  EXPECT_TRUE(window->isMinimized());
  // The window is restored and events are processed before the next click so that the window is
  // back on screen when the close button is clicked.
  window->showNormal();
  ui_.Process();
  ui_.ClickAt(kTitled, QPoint(367 - 8 - 12, 28));
  EXPECT_FALSE(ui_.IsLoaded(kTitled));
}

TEST_F(LookTest, RuntimeControlsDrawPlainOnWhite) {
  constexpr std::string_view kPlain = "KitPlainWindow";
  Load(kPlain);
  const QImage shot = Shot(kPlain);
  // Zero tolerance means the plain window's background must be pure white.
  EXPECT_TRUE(PixelNear(shot, {410, 280}, Qt::white, 0));
  EXPECT_TRUE(PixelNear(shot, InWindow(kPlain, u8"图片框1").center(), QColor(220, 30, 30), 2));
  EXPECT_GT(CountNear(shot, InWindow(kPlain, u8"标签5"), QColor(255, 0, 0), 60), 100);
  // The classic edit box: white inside a grey frame.
  const QRect edit = InWindow(kPlain, u8"编辑框1");
  // Column 0 of the edit box must be its grey frame and column 150 its white interior.
  EXPECT_TRUE(PixelNear(shot, edit.topLeft() + QPoint(0, 10), QColor(122, 122, 122), 4));
  EXPECT_TRUE(PixelNear(shot, edit.topLeft() + QPoint(150, 10), Qt::white, 0));
  // The group box's frame runs down its left edge.
  const QRect group = InWindow(kPlain, u8"分组框1");
  EXPECT_TRUE(PixelNear(shot, group.topLeft() + QPoint(0, 120), QColor(160, 160, 160), 10));
}

}  // namespace
}  // namespace tangxi
