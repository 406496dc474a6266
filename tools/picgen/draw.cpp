/*
 * Paints, with QPainter on ARGB images, each picture the tool produces: champion portraits and
 * item icons for the picture constants, fixed window graphics, and for a lineup page its board,
 * trait strip, replacement chart and item-priority row, plus a contact sheet for looking pictures
 * over. Each exported ...Image function makes a NewImage, paints it through the helpers in the
 * anonymous namespace and returns it. All text goes through DrawText, which lays glyph outlines at
 * a 100-pixel reference font and scales their ink to fit a box; InitFonts reports whether Qt
 * really matches the one family everything uses. Page pictures take their sizes and content from
 * LineupPage, and ShownScale sizes their text so it reads at fixed pixel sizes once the page's box
 * shrinks the picture.
 */
#include "draw.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace picgen {
namespace {

constexpr const char* kFamily = "WenQuanYi Zen Hei";
constexpr double kSqrt3 = 1.7320508075688772;

// Every font in the file comes from here. No font merging means glyphs missing from the family are
// not filled in from another font, and with hinting and kerning off an advance measured at one
// size scales linearly to any other, which TextWidth and DrawText rely on. Sizes round to whole
// pixels, never below 1.
QFont FontAt(double pixels) {
  QFont font(QString::fromLatin1(kFamily));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoFontMerging));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  return font;
}

QString U(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Premultiplied ARGB lets the same image hold either a transparent ground or an opaque `fill`;
// `fill` is ignored when `transparent` is true.
QImage NewImage(QSize size, bool transparent, QColor fill = Qt::black) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(transparent ? QColor(0, 0, 0, 0) : fill);
  // Pixel density travels into the PNG's pHYs chunk through Qt's writer;
  // the encoder here writes none, but keep the image neutral anyway.
  image.setDotsPerMeterX(2835);
  image.setDotsPerMeterY(2835);
  return image;
}

void Antialias(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// --- text ----------------------------------------------------------------

struct TextLook {
  QColor fill = Qt::white;
  QColor outline = QColor(0, 0, 0, 215);
  double outlineEm = 0.13;  // outline width as a share of the glyph size
  double boldEm = 0.0;      // a stroke in the fill colour thickens the glyphs
};

// Draws the lines centred in `area`, as large as fits (the glyphs' ink, not
// their advance boxes, fills the area), but no larger than `maxEm` pixels per
// glyph when that is set. Returns the glyph size used.
double DrawText(QPainter& p, const QRectF& area, const QStringList& lines, const TextLook& look,
                double maxEm = 0.0) {
  // Nothing to draw or nowhere to draw it: the caller gets 0 as the glyph size.
  if (lines.isEmpty() || area.width() <= 0 || area.height() <= 0) {
    return 0.0;
  }
  // Text is laid out once at a 100-pixel reference size and then scaled, so the fit is computed
  // from the real ink of the glyph outlines rather than from font metrics.
  constexpr double kRef = 100.0;
  const QFont font = FontAt(kRef);
  const QFontMetricsF metrics(font);
  double widest = 0.0;
  for (const QString& line : lines) {
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  QPainterPath path;
  const double lineStep = kRef * 1.12;
  // Each line is centred against the widest advance and placed 1.12 reference sizes below the one
  // before, baseline at the ascent.
  for (int i = 0; i < lines.size(); ++i) {
    const double x = (widest - metrics.horizontalAdvance(lines[i])) / 2.0;
    path.addText(x, metrics.ascent() + lineStep * i, font, lines[i]);
  }
  const QRectF ink = path.boundingRect();
  if (ink.isEmpty()) {
    return 0.0;
  }
  // The outline grows the ink by half its width on every side.
  const double grow = look.outlineEm + look.boldEm;
  // The scale fits ink plus outline into both sides of the area. Example: a 50x50 area, ink 90x90,
  // outline 0.13 and no bold gives min(50/103, 50/103) = 0.485, so glyphs come out at 48.5 pixels.
  double scale = std::min(area.width() / (ink.width() + grow * kRef),
                          area.height() / (ink.height() + grow * kRef));
  if (maxEm > 0.0) {
    scale = std::min(scale, maxEm / kRef);
  }
  // Moves the ink's centre to the origin, scales it, then moves it to the area's centre; the text
  // ends up centred on its ink, not on its baseline.
  QTransform transform;
  transform.translate(area.center().x(), area.center().y());
  transform.scale(scale, scale);
  transform.translate(-ink.center().x(), -ink.center().y());
  const QPainterPath placed = transform.map(path);
  const double em = kRef * scale;
  p.save();
  p.setBrush(Qt::NoBrush);
  // Three passes in order: the outline stroke, widened by the bold amount so it still shows past
  // the bold stroke, then the bold stroke in the fill colour, then the fill itself on top, which
  // covers the inner half of both strokes.
  if (look.outlineEm > 0.0 && look.outline.alpha() > 0) {
    p.setPen(QPen(look.outline, (look.outlineEm + look.boldEm) * em, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(placed);
  }
  if (look.boldEm > 0.0) {
    p.setPen(QPen(look.fill, look.boldEm * em, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(placed);
  }
  p.fillPath(placed, look.fill);
  p.restore();
  return em;
}

double DrawText(QPainter& p, const QRectF& area, const QString& text, const TextLook& look,
                double maxEm = 0.0) {
  return DrawText(p, area, QStringList{text}, look, maxEm);
}

// The width a one-line text takes at `em` pixels per glyph.
double TextWidth(const QString& text, double em) {
  // Measured at 100 pixels and scaled linearly, matching the reference size DrawText lays out
  // with.
  return QFontMetricsF(FontAt(100.0)).horizontalAdvance(text) * em / 100.0;
}

// Breaks a name into the rows that let its glyphs be largest in a square:
// 日女 stays on one row, 伊泽瑞尔 becomes two rows of two.
QStringList SquareLines(const QString& name) {
  // Tries one to three rows and keeps the count giving the largest glyph size, min(1/columns,
  // 1/rows); ties keep the fewer rows. Three characters: one row gives 1/3, two rows of two give
  // 1/2, so the name splits into two plus one. Five characters: two rows (3 and 2) and three rows
  // (2, 2, 1) both give 1/3, so two rows win. An empty name yields no lines, which DrawText treats
  // as nothing to draw.
  const auto n = static_cast<int>(name.size());
  int bestRows = 1;
  double bestSize = 0.0;
  for (int rows = 1; rows <= 3 && rows <= n; ++rows) {
    const int columns = (n + rows - 1) / rows;
    const double size = std::min(1.0 / columns, 1.0 / rows);
    if (size > bestSize + 1e-9) {
      bestSize = size;
      bestRows = rows;
    }
  }
  const int columns = (n + bestRows - 1) / bestRows;
  QStringList lines;
  for (int i = 0; i < n; i += columns) {
    lines << name.mid(i, columns);
  }
  return lines;
}

// --- shapes --------------------------------------------------------------

// A hexagon standing on a point (the game's board), `radius` from centre to
// corner.
QPainterPath HexPath(QPointF centre, double radius) {
  QPolygonF polygon;
  for (int i = 0; i < 6; ++i) {
    // Starting at -90 degrees puts the first corner straight above the centre, so the hexagon
    // stands on a point and is sqrt(3) times the radius wide.
    const double angle = (60.0 * i - 90.0) * M_PI / 180.0;
    polygon << QPointF(centre.x() + radius * std::cos(angle),
                       centre.y() + radius * std::sin(angle));
  }
  polygon << polygon.front();
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

// A hexagon lying on a flat side, for the background patterns.
QPainterPath FlatHexPath(QPointF centre, double radius) {
  QPolygonF polygon;
  for (int i = 0; i < 6; ++i) {
    // Starting at 0 degrees puts a corner on each side, so the top and bottom are flat and the
    // hexagon is sqrt(3) times the radius high.
    const double angle = 60.0 * i * M_PI / 180.0;
    polygon << QPointF(centre.x() + radius * std::cos(angle),
                       centre.y() + radius * std::sin(angle));
  }
  polygon << polygon.front();
  QPainterPath path;
  path.addPolygon(polygon);
  path.closeSubpath();
  return path;
}

// A right-pointing arrow filling `box`.
void DrawArrow(QPainter& p, const QRectF& box, QColor colour) {
  // The shaft is 0.34 of the box height; the head is as long as the smaller of 0.45 of the width
  // and 0.8 of the height, so a short wide box still gets a head that does not outgrow its height.
  const double shaft = box.height() * 0.34;
  const double head = std::min(box.width() * 0.45, box.height() * 0.8);
  const double cy = box.center().y();
  QPolygonF arrow;
  // Seven points clockwise from the shaft's upper left corner: along the shaft, up to the head's
  // top, the tip at the right edge, down to the head's bottom and back along the shaft.
  arrow << QPointF(box.left(), cy - shaft / 2) << QPointF(box.right() - head, cy - shaft / 2)
        << QPointF(box.right() - head, box.top()) << QPointF(box.right(), cy)
        << QPointF(box.right() - head, box.bottom()) << QPointF(box.right() - head, cy + shaft / 2)
        << QPointF(box.left(), cy + shaft / 2);
  p.save();
  p.setPen(QPen(colour.darker(170), std::max(1.0, box.height() * 0.06), Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  p.setBrush(colour);
  p.drawPolygon(arrow);
  p.restore();
}

// A deterministic stream of numbers for scattered decoration.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  // The state wraps modulo 2^32 through unsigned overflow; the top 24 bits divided by 2^24 give a
  // value in [0, 1) that a double holds exactly.
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }

 private:
  std::uint32_t state_;
};

// --- portraits and icons ---------------------------------------------------

// The champion's square: its own colour, a head-and-shoulders shape and the
// name as large as the square allows. `textShare` is the part of the square
// the name may fill (less where a hexagon clips the corners).
void DrawPortrait(QPainter& p, const QRectF& square, const Champion& champion,
                  double textShare = 0.93) {
  // Lighter at the top and darker at the bottom of the champion's own colour, so each champion
  // reads by colour even before the name is read.
  const QColor base = ChampionColour(champion);
  const double w = square.width();
  p.save();
  QLinearGradient fill(square.topLeft(), square.bottomLeft());
  fill.setColorAt(0.0, base.lighter(128));
  fill.setColorAt(1.0, base.darker(165));
  p.fillRect(square, fill);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 46));
  // Head and shoulders as translucent dark ellipses; the shoulders' centre lies below the square
  // and reaches past its bottom edge, so callers rely on a clip or the image edge to cut it off.
  p.drawEllipse(QPointF(square.center().x(), square.top() + 0.38 * w), 0.2 * w, 0.22 * w);
  p.drawEllipse(QPointF(square.center().x(), square.top() + 1.04 * w), 0.44 * w, 0.38 * w);
  const double frame = std::max(1.0, 0.03 * w);
  p.setPen(QPen(base.darker(230), frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  // The frame is inset by half its width so the whole stroke falls inside the square.
  p.drawRect(square.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2));
  const double text = w * textShare;
  DrawText(p, QRectF(square.center().x() - text / 2, square.center().y() - text / 2, text, text),
           SquareLines(U(champion.name)), TextLook{Qt::white, QColor(0, 0, 0, 215), 0.11, 0.0});
  p.restore();
}

QPainterPath ItemShape(const QRectF& square, Corners corners) {
  QPainterPath path;
  if (corners == Corners::Rounded) {
    // The corner radius grows with the tile, 0.22 of its side.
    const double radius = square.width() * 0.22;
    path.addRoundedRect(square, radius, radius);
  } else {
    path.addRect(square);
  }
  return path;
}

// The item's tile: the colours of its two components run corner to corner,
// so a recipe can be read off the colours too; a component shows its own
// colour with a ring; the short name sits large in the middle.
void DrawItemIcon(QPainter& p, const QRectF& square, const Item& item) {
  const double w = square.width();
  const bool component = item.row == 0;
  // A component takes its colour from its column (1 to 9); a combined item takes its row for the
  // top-left colour and its column for the bottom-right, the numbers of its two components.
  const QColor a = ComponentColour(component ? item.column : item.row);
  const QColor b = ComponentColour(item.column);
  const QPainterPath shape = ItemShape(square, item.corners);
  p.save();
  QLinearGradient fill(square.topLeft(), square.bottomRight());
  if (component) {
    fill.setColorAt(0.0, a.lighter(130));
    fill.setColorAt(1.0, a.darker(150));
  } else {
    fill.setColorAt(0.0, a.darker(105));
    // The colour change is squeezed into the middle 0.42 to 0.58 of the diagonal, so each half
    // shows one component's colour plainly.
    fill.setColorAt(0.42, a.darker(118));
    fill.setColorAt(0.58, b.darker(118));
    fill.setColorAt(1.0, b.darker(135));
  }
  p.fillPath(shape, fill);
  // The clip keeps the component's ring inside a rounded tile; it is lifted again before the
  // frame, which is itself drawn inside the shape.
  p.setClipPath(shape);
  if (component) {
    p.setPen(QPen(QColor(255, 255, 255, 70), 0.06 * w));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(square.center(), 0.36 * w, 0.36 * w);
  }
  const double frame = std::max(1.0, 0.06 * w);
  p.setClipping(false);
  // Frame drawn inside the shape: a dark rim and a thin light inner line.
  const QRectF rim = square.adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(20, 16, 10), frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(ItemShape(rim, item.corners));
  const QRectF inner = square.adjusted(frame * 1.5, frame * 1.5, -frame * 1.5, -frame * 1.5);
  // Never thinner than 0.8 pixels, so it still shows on the smallest icons.
  p.setPen(QPen(QColor(255, 236, 190, 90), std::max(0.8, 0.02 * w)));
  p.drawPath(ItemShape(inner, item.corners));
  const QString label = U(item.label);
  if (component) {
    // A component's label gets a square in the middle; a combined item's gets a wide band of 0.88
    // by 0.54 of the tile so two glyphs can sit side by side.
    const double side = 0.68 * w;
    DrawText(p, QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side),
             label, TextLook{Qt::white, QColor(0, 0, 0, 225), 0.14, 0.02});
  } else {
    const QRectF area(square.left() + 0.06 * w, square.center().y() - 0.27 * w, 0.88 * w, 0.54 * w);
    DrawText(p, area, label, TextLook{Qt::white, QColor(0, 0, 0, 225), 0.12, 0.02});
  }
  p.restore();
}

// --- badges ----------------------------------------------------------------

QColor TierColour(const TraitCount& tc) {
  // Counts the breakpoints the count has reached: all of them gives gold, at least two silver,
  // otherwise bronze. With breakpoints {2, 4, 6}: 3 reaches one (bronze), 4 reaches two (silver),
  // 6 reaches all three (gold). A trait with two breakpoints goes from bronze straight to gold,
  // and a count below the first breakpoint is bronze.
  const auto& points = InfoOf(tc.trait).breakpoints;
  const auto reached =
      std::count_if(points.begin(), points.end(), [&](int b) { return tc.count >= b; });
  if (reached == static_cast<long>(points.size())) {
    return QColor(0xd9, 0xa9, 0x3a);  // gold
  }
  if (reached >= 2) {
    return QColor(0xa9, 0xb4, 0xbd);  // silver
  }
  return QColor(0xb0, 0x7a, 0x4f);  // bronze
}

// Width of a trait badge whose glyphs are `em` pixels.
double BadgeWidth(const TraitCount& tc, double em) {
  // 1.9 em for the hexagon section, the name's width, then 0.7 em of padding; DrawBadge's boxes
  // use the same 1.9 em offset, so the two must change together.
  return em * 1.9 + TextWidth(U(InfoOf(tc.trait).name), em) + em * 0.7;
}

// A badge: a hexagon in the trait's tier colour holding the count, then the
// trait's name.
void DrawBadge(QPainter& p, const QRectF& box, const TraitCount& tc, double em) {
  const QColor tier = TierColour(tc);
  p.save();
  // Dark rounded body with a rim in a darker shade of the tier colour.
  const double radius = box.height() * 0.22;
  p.setPen(QPen(tier.darker(140), std::max(1.0, em * 0.08)));
  p.setBrush(QColor(0x24, 0x2c, 0x37));
  p.drawRoundedRect(box, radius, radius);
  // A radius of half the box height makes the point-standing hexagon exactly as tall as the badge;
  // its centre sits 0.95 em in.
  const double hexRadius = box.height() * 0.5;
  const QPointF centre(box.left() + em * 0.95, box.center().y());
  p.setPen(QPen(tier.darker(200), std::max(1.0, em * 0.07)));
  p.setBrush(tier);
  p.drawPath(HexPath(centre, hexRadius));
  const double digit = hexRadius * 1.15;
  DrawText(p, QRectF(centre.x() - digit / 2, centre.y() - digit / 2, digit, digit),
           QString::number(tc.count),
           TextLook{QColor(0x17, 0x12, 0x0a), Qt::transparent, 0.0, 0.06});
  // The name box starts after the hexagon section and stops 0.35 em before the badge's right edge;
  // capping the glyph size at `em` keeps every badge's name at the same size instead of each
  // filling its box.
  const QRectF nameBox(box.left() + em * 1.9, box.top(), box.width() - em * 2.25, box.height());
  DrawText(p, nameBox, U(InfoOf(tc.trait).name),
           TextLook{Qt::white, QColor(0, 0, 0, 200), 0.1, 0.0}, em);
  p.restore();
}

// Lays badges out in rows no wider than `width`; returns the rows.
std::vector<std::vector<TraitCount>> FlowBadges(const std::vector<TraitCount>& traits, double em,
                                                double width) {
  // Starts with one empty row so the first badge has somewhere to go. Each badge counts with a 0.5
  // em gap after it; a new row opens only when the current one is non-empty, so a badge wider than
  // `width` still sits alone on a row.
  std::vector<std::vector<TraitCount>> rows(1);
  double used = 0.0;
  for (const TraitCount& tc : traits) {
    const double w = BadgeWidth(tc, em) + em * 0.5;
    if (!rows.back().empty() && used + w > width) {
      rows.emplace_back();
      used = 0.0;
    }
    rows.back().push_back(tc);
    used += w;
  }
  return rows;
}

double RowWidth(const std::vector<TraitCount>& row, double em) {
  double w = 0.0;
  for (const TraitCount& tc : row) {
    w += BadgeWidth(tc, em);
  }
  // Gaps of 0.5 em between badges, one fewer than the badges; DrawBadgeRow spaces them the same
  // way, so a centred row lands exactly.
  return w + em * 0.5 * static_cast<double>(row.size() - 1);
}

void DrawBadgeRow(QPainter& p, const std::vector<TraitCount>& row, double em, double centreX,
                  double top, double height) {
  // Starts half the row's width left of `centreX`, centring the row horizontally.
  double x = centreX - RowWidth(row, em) / 2.0;
  for (const TraitCount& tc : row) {
    const double w = BadgeWidth(tc, em);
    DrawBadge(p, QRectF(x, top, w, height), tc, em);
    x += w + em * 0.5;
  }
}

// The scale at which the program shows a picture whole in its box.
double ShownScale(QSize image, QSize box) {
  // Fits the picture whole in the box keeping its proportions. Example: a 400x300 picture in a
  // 200x200 box gives min(0.5, 0.667) = 0.5.
  return std::min(static_cast<double>(box.width()) / image.width(),
                  static_cast<double>(box.height()) / image.height());
}

void DarkBackground(QPainter& p, const QRectF& r) {
  QLinearGradient fill(r.topLeft(), r.bottomLeft());
  fill.setColorAt(0.0, QColor(0x1b, 0x22, 0x2c));
  fill.setColorAt(1.0, QColor(0x10, 0x14, 0x1a));
  p.fillRect(r, fill);
}

// A portrait in a rounded square, for the replacement pictures.
void DrawPortraitTile(QPainter& p, const QRectF& square, const Champion& champion) {
  p.save();
  QPainterPath clip;
  // The rounded square both clips the portrait's corners and, stroked afterwards with clipping
  // off, draws the gold border along the same outline.
  clip.addRoundedRect(square, square.width() * 0.12, square.width() * 0.12);
  p.setClipPath(clip);
  DrawPortrait(p, square, champion);
  p.setClipping(false);
  p.setPen(QPen(QColor(0xc9, 0xa4, 0x56), std::max(1.0, square.width() * 0.04)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(clip);
  p.restore();
}

// --- the board -------------------------------------------------------------

bool IsFrontLine(const Champion& champion) {
  // True as soon as any trait is one of the front-line traits.
  for (Trait t : champion.traits) {
    // Mech-Pilots merge into one mech that leads from the front.
    if (t == Trait::Vanguard || t == Trait::Brawler || t == Trait::Protector ||
        t == Trait::Blademaster || t == Trait::ManaReaver || t == Trait::MechPilot) {
      return true;
    }
  }
  return false;
}

bool IsInfiltrator(const Champion& champion) {
  return std::find(champion.traits.begin(), champion.traits.end(), Trait::Infiltrator) !=
         champion.traits.end();
}

// Places the champions on the 4x7 board: the front line on the top row (the
// one facing the enemy), infiltrators in the back corners, everyone else in
// the back rows from the middle out.
std::map<std::pair<int, int>, const Champion*> PlaceOnBoard(const std::vector<const char*>& late) {
  // Preference lists of (row, column) cells. Front: rows 0 and 1 from the middle column outward,
  // 14 cells. Back: rows 3 then 2, columns 3, 2, 4, 1, 5, then both outer columns, 14 cells.
  // Corners: outer columns first in rows 3, 2 and 1.
  const int middleOut[] = {3, 2, 4, 1, 5, 0, 6};
  std::vector<std::pair<int, int>> front, back, corners;
  for (int row : {0, 1}) {
    for (int c : middleOut) {
      front.emplace_back(row, c);
    }
  }
  for (int row : {3, 2}) {
    for (int c : {3, 2, 4, 1, 5}) {
      back.emplace_back(row, c);
    }
  }
  for (int row : {3, 2}) {
    for (int c : {0, 6}) {
      back.emplace_back(row, c);
    }
  }
  for (int row : {3, 2, 1}) {
    for (int c : {0, 6, 1, 5}) {
      corners.emplace_back(row, c);
    }
  }
  std::map<std::pair<int, int>, const Champion*> placed;
  // Takes the first free cell of the preference list; when all are taken, falls back to the first
  // free cell scanning from the top row. With all 28 cells taken the champion is left off the
  // board. A name listed twice is placed twice.
  auto put = [&](const std::vector<std::pair<int, int>>& preference, const Champion* champion) {
    for (const auto& cell : preference) {
      if (!placed.contains(cell)) {
        placed[cell] = champion;
        return;
      }
    }
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 7; ++c) {
        if (!placed.contains({r, c})) {
          placed[{r, c}] = champion;
          return;
        }
      }
    }
  };
  for (const char* name : late) {
    const Champion& champion = ChampionNamed(name);
    // Front-line traits are checked first, so a champion that is both front line and Infiltrator
    // goes to the front. Example: three front-liners fill (0,3), (0,2), (0,4) in turn.
    if (IsFrontLine(champion)) {
      put(front, &champion);
    } else if (IsInfiltrator(champion)) {
      put(corners, &champion);
    } else {
      put(back, &champion);
    }
  }
  return placed;
}

void DrawBoard(QPainter& p, const QRectF& area, const std::vector<const char*>& late) {
  // Pointy hexagons, odd rows shifted half a hexagon right: 7.5 hexagons
  // wide and 6.5 radii high.
  const double radius = std::min(area.width() / (7.5 * kSqrt3), area.height() / 6.5);
  const double hexW = kSqrt3 * radius;
  // The first centre is half a hexagon in from the left of the centred 7.5-wide block and one
  // radius below its top.
  const QPointF origin(area.center().x() - 7.5 * hexW / 2.0 + hexW / 2.0,
                       area.center().y() - 6.5 * radius / 2.0 + radius);
  const auto placed = PlaceOnBoard(late);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 7; ++col) {
      const QPointF centre(origin.x() + col * hexW + (row % 2) * hexW / 2.0,
                           origin.y() + row * 1.5 * radius);
      // Drawn at 0.95 of the radius so neighbouring cells keep a thin gap.
      const QPainterPath cell = HexPath(centre, radius * 0.95);
      const auto it = placed.find({row, col});
      p.save();
      if (it == placed.end()) {
        p.setPen(QPen(QColor(0x3d, 0x4a, 0x5c), std::max(1.0, radius * 0.05)));
        p.setBrush(QColor(0x25, 0x2f, 0x3d));
        p.drawPath(cell);
      } else {
        p.setClipPath(cell);
        // A square of two radii covers the whole hexagon, which clips it; a text share of 0.68
        // keeps the name clear of the clipped corners.
        const double side = 2.0 * radius;
        DrawPortrait(p, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                     *it->second, 0.68);
        p.setClipping(false);
        p.setPen(QPen(QColor(0xd4, 0xaf, 0x5a), std::max(1.5, radius * 0.08)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cell);
      }
      p.restore();
    }
  }
}

}  // namespace

// QFontInfo reports the family Qt actually matched; if it is not kFamily, the reason goes to
// `*why` and false comes back. `why` is written only on failure.
bool InitFonts(QString* why) {
  const QFont font = FontAt(20);
  const QFontInfo info(font);
  if (info.family() != QString::fromLatin1(kFamily)) {
    *why = QStringLiteral(
               "the font family \"%1\" is not installed (found \"%2\"); install "
               "fonts-wqy-zenhei")
               .arg(QString::fromLatin1(kFamily), info.family());
    return false;
  }
  return true;
}

// --- the picture constants -------------------------------------------------

QImage PortraitImage(const Champion& champion) {
  QImage image = NewImage({120, 120}, false);
  QPainter p(&image);
  Antialias(p);
  DrawPortrait(p, QRectF(0, 0, 120, 120), champion);
  return image;
}

QImage ItemIconImage(const Item& item) {
  // Rounded icons get a transparent ground so their corners stay clear; square ones are fully
  // covered by their tile.
  QImage image = NewImage({item.size, item.size}, item.corners == Corners::Rounded);
  QPainter p(&image);
  Antialias(p);
  DrawItemIcon(p, QRectF(0, 0, item.size, item.size), item);
  return image;
}

QImage RecipePlusImage() {
  constexpr double kSide = 650.0;
  QImage image = NewImage({650, 650}, true);
  QPainter p(&image);
  Antialias(p);
  const double bar = kSide * 0.2;
  const double reach = kSide * 0.84;
  const double round = bar * 0.22;
  QPainterPath plus;
  // One horizontal and one vertical rounded bar, each 0.84 of the side long and 0.2 thick.
  plus.addRoundedRect(QRectF((kSide - reach) / 2, (kSide - bar) / 2, reach, bar), round, round);
  plus.addRoundedRect(QRectF((kSide - bar) / 2, (kSide - reach) / 2, bar, reach), round, round);
  // QPainterPath fills odd-even by default, which would leave the crossing empty; the winding rule
  // and simplified() turn the two bars into one outline.
  plus.setFillRule(Qt::WindingFill);
  p.fillPath(plus.simplified(), Qt::white);
  return image;
}

QImage DefaultPromptIconImage() {
  QImage image = NewImage({50, 50}, true);
  QPainter p(&image);
  Antialias(p);
  // The gradient's centre sits up and left of the disc's, so its light side faces the top left.
  QRadialGradient disc(QPointF(21, 19), 30);
  disc.setColorAt(0.0, QColor(0x4c, 0xc4, 0x6a));
  disc.setColorAt(1.0, QColor(0x1f, 0x8f, 0x40));
  p.setPen(Qt::NoPen);
  p.setBrush(disc);
  p.drawEllipse(QPointF(25, 25), 24, 24);
  QPainterPath tick;
  tick.moveTo(13.5, 25.5);
  tick.lineTo(21.5, 33.5);
  tick.lineTo(37, 17.5);
  p.setPen(QPen(Qt::white, 5.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
  return image;
}

// --- the windows' stored pictures --------------------------------------------

QImage LogoImage(int size) {
  QImage image = NewImage({size, size}, true);
  QPainter p(&image);
  Antialias(p);
  const double s = size;
  const QRectF body(s * 0.02, s * 0.02, s * 0.96, s * 0.96);
  QLinearGradient fill(body.topLeft(), body.bottomRight());
  fill.setColorAt(0.0, QColor(0x22, 0x7c, 0x84));
  fill.setColorAt(1.0, QColor(0x14, 0x2b, 0x48));
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawRoundedRect(body, s * 0.22, s * 0.22);
  // Below 32 pixels the hexagon is left out and the glyph grows to 0.86 of the side with no
  // outline and a heavier bold stroke, so it stays readable at small sizes.
  if (size >= 32) {
    p.setPen(QPen(QColor(0xe2, 0xb9, 0x5c), std::max(1.0, s * 0.035)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(HexPath(body.center(), s * 0.4));
  }
  const double glyph = size >= 32 ? s * 0.52 : s * 0.86;
  DrawText(p, QRectF(s / 2 - glyph / 2, s / 2 - glyph / 2, glyph, glyph), U("棠"),
           TextLook{QColor(0xfb, 0xf4, 0xe2), QColor(0x0b, 0x1a, 0x2a, 220), size >= 32 ? 0.1 : 0.0,
                    size >= 32 ? 0.02 : 0.05});
  return image;
}

QImage BarUnitIconImage() {
  QImage image = NewImage({60, 60}, false, QColor(0x26, 0x26, 0x26));
  QPainter p(&image);
  Antialias(p);
  // The logo drawn at 56 pixels and inset by 2 on the opaque grey ground.
  p.drawImage(QRectF(2, 2, 56, 56), LogoImage(56));
  return image;
}

QImage TitlePlateImage() {
  QImage image = NewImage({139, 25}, true);
  QPainter p(&image);
  Antialias(p);
  p.setPen(QPen(QColor(0xd6, 0xd6, 0xd6), 1.0));
  p.setBrush(Qt::white);
  // The half-pixel offset puts the 1-pixel pen on pixel centres, keeping the border crisp.
  p.drawRoundedRect(QRectF(0.5, 0.5, 138, 24), 5, 5);
  return image;
}

QImage PairTileImage() {
  QImage image = NewImage({93, 82}, false, QColor(0x1b, 0x21, 0x29));
  QPainter p(&image);
  Antialias(p);
  const double r = 12.0;
  p.setPen(QPen(QColor(0x2e, 0x38, 0x45), 1.3));
  p.setBrush(Qt::NoBrush);
  // Flat hexagons in columns 1.5 radii apart, odd columns shifted down half a hexagon's height,
  // form a honeycomb; starting at -1 covers the edges with partial cells. `col % 2 != 0` is needed
  // because -1 % 2 is -1 in C++.
  for (int col = -1; col < 7; ++col) {
    for (int row = -1; row < 6; ++row) {
      const double x = col * 1.5 * r;
      const double y = row * kSqrt3 * r + (col % 2 != 0 ? kSqrt3 * r / 2 : 0.0);
      p.drawPath(FlatHexPath(QPointF(x, y), r));
    }
  }
  return image;
}

QImage ArtworkImage() {
  QImage image = NewImage({378, 553}, false);
  QPainter p(&image);
  Antialias(p);
  const QRectF all(0, 0, 378, 553);
  QLinearGradient fill(all.topLeft(), all.bottomLeft());
  fill.setColorAt(0.0, QColor(0x1d, 0x25, 0x30));
  fill.setColorAt(1.0, QColor(0x0d, 0x11, 0x16));
  p.fillRect(all, fill);
  QRadialGradient glow(QPointF(189, 40), 260);
  glow.setColorAt(0.0, QColor(0x3a, 0x8c, 0x96, 70));
  glow.setColorAt(1.0, QColor(0x3a, 0x8c, 0x96, 0));
  p.fillRect(all, glow);
  const double r = 34.0;
  p.setPen(QPen(QColor(255, 255, 255, 14), 1.2));
  p.setBrush(Qt::NoBrush);
  // The same honeycomb as PairTileImage, larger and faint enough to sit behind the glow.
  for (int col = -1; col < 10; ++col) {
    for (int row = -1; row < 11; ++row) {
      const double x = col * 1.5 * r;
      const double y = row * kSqrt3 * r + (col % 2 != 0 ? kSqrt3 * r / 2 : 0.0);
      p.drawPath(FlatHexPath(QPointF(x, y), r));
    }
  }
  // A fixed seed makes the 70 specks land identically on every run. Each speck takes four numbers
  // in turn (x, y, radius from 0.6 to 1.9, alpha from 50 to 159); changing that order or the count
  // moves every speck after it.
  Lcg random(20200713u);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 70; ++i) {
    const double x = random.Next() * 378;
    const double y = random.Next() * 553;
    const double size = 0.6 + random.Next() * 1.3;
    const int alpha = 50 + static_cast<int>(random.Next() * 110);
    p.setBrush(QColor(0xe8, 0xe0, 0xc8, alpha));
    p.drawEllipse(QPointF(x, y), size, size);
  }
  return image;
}

QImage GoldFrameImage() {
  QImage image = NewImage({356, 82}, false, QColor(0x14, 0x18, 0x1e));
  QPainter p(&image);
  Antialias(p);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x3b, 0x42, 0x4c), 2.0));
  p.drawRect(QRectF(1, 1, 354, 80));
  p.setPen(QPen(QColor(0x26, 0x2c, 0x35), 1.0));
  p.drawRect(QRectF(6.5, 6.5, 343, 69));
  const QColor gold(0xc9, 0xa4, 0x56);
  const double len = 26.0;
  const double t = 4.0;
  p.setPen(Qt::NoPen);
  p.setBrush(gold);
  // sx and sy point from each corner into the picture, so each corner gets a 26 by 4 bar and a 4
  // by 26 bar forming an L; normalized() turns the rectangles with negative extents into valid
  // ones.
  for (const QPointF& corner : {QPointF(0, 0), QPointF(356, 0), QPointF(0, 82), QPointF(356, 82)}) {
    const double sx = corner.x() == 0 ? 1.0 : -1.0;
    const double sy = corner.y() == 0 ? 1.0 : -1.0;
    p.drawRect(QRectF(corner, QPointF(corner.x() + sx * len, corner.y() + sy * t)).normalized());
    p.drawRect(QRectF(corner, QPointF(corner.x() + sx * t, corner.y() + sy * len)).normalized());
  }
  return image;
}

QImage WhiteRuleImage() {
  return NewImage({236, 5}, false, Qt::white);
}

QImage InfoIconImage() {
  QImage image = NewImage({16, 16}, true);
  QPainter p(&image);
  Antialias(p);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xa8, 0x7b, 0x3c));
  p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(6.9, 3.2, 2.2, 6.6), 1.0, 1.0);
  p.drawEllipse(QPointF(8, 12.2), 1.25, 1.25);
  return image;
}

QImage PlaceholderImage(QSize size, const QString& title, const QString& note, bool photo) {
  // Every size below follows `u`, the shorter side, so the placeholder keeps its proportions in
  // any shape.
  QImage image = NewImage(size, false, QColor(0xf3, 0xf3, 0xf3));
  QPainter p(&image);
  Antialias(p);
  const double w = size.width();
  const double h = size.height();
  const double u = std::min(w, h);
  p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), u * 0.012));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(u * 0.03, u * 0.03, w - u * 0.06, h - u * 0.06));
  // The empty place: a dashed square for a payment code, a framed landscape
  // sign for a photograph.
  // Sign, title and note stacked and centred as one block.
  const double side = u * 0.44;
  const double titleH = u * 0.085;
  const double noteH = u * 0.05;
  // The block is the sign, a 0.07 gap, the title, a 0.04 gap and the note; the sign's top is
  // chosen so the block is centred vertically. Example: 300x400 gives u = 300, side 132 and a
  // block of 132 + 21 + 25.5 + 12 + 15 = 205.5, so the sign starts at y = 97.25.
  const double block = side + u * 0.07 + titleH + u * 0.04 + noteH;
  const QRectF place(w / 2 - side / 2, (h - block) / 2, side, side);
  if (photo) {
    p.setPen(QPen(QColor(0xb4, 0xb4, 0xb4), u * 0.02, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawRoundedRect(place, u * 0.03, u * 0.03);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xc8, 0xc8));
    QPolygonF hills;
    hills << QPointF(place.left() + side * 0.1, place.bottom() - side * 0.12)
          << QPointF(place.left() + side * 0.38, place.top() + side * 0.42)
          << QPointF(place.left() + side * 0.56, place.top() + side * 0.64)
          << QPointF(place.left() + side * 0.7, place.top() + side * 0.5)
          << QPointF(place.right() - side * 0.1, place.bottom() - side * 0.12);
    p.drawPolygon(hills);
    p.drawEllipse(QPointF(place.left() + side * 0.72, place.top() + side * 0.25), side * 0.08,
                  side * 0.08);
  } else {
    QPen dashed(QColor(0xb4, 0xb4, 0xb4), u * 0.014, Qt::DashLine);
    p.setPen(dashed);
    p.drawRect(place);
    const double word = side * 0.5;
    DrawText(p,
             QRectF(place.center().x() - word / 2, place.center().y() - word / 4, word, word / 2),
             U("二维码"), TextLook{QColor(0xbc, 0xbc, 0xbc), Qt::transparent, 0.0, 0.0});
  }
  const TextLook dark{QColor(0x55, 0x55, 0x55), Qt::transparent, 0.0, 0.0};
  const double titleTop = place.bottom() + u * 0.07;
  DrawText(p, QRectF(w * 0.06, titleTop, w * 0.88, titleH), title, dark);
  const TextLook grey{QColor(0x80, 0x80, 0x80), Qt::transparent, 0.0, 0.0};
  DrawText(p, QRectF(w * 0.06, titleTop + titleH + u * 0.04, w * 0.88, noteH), note, grey);
  return image;
}

QImage BoardImage(const LineupPage& page) {
  const QSize size = page.board;
  QImage image = NewImage(size, false);
  QPainter p(&image);
  Antialias(p);
  const QRectF all(0, 0, size.width(), size.height());
  DarkBackground(p, all);
  // The footer sizes are divided by the scale the page shows the picture at. Example: a picture
  // shown at 0.5 gives a name of 32 pixels here, 16 on screen.
  const double k = ShownScale(size, page.boardBox);
  double footer = 0.0;
  std::vector<std::vector<TraitCount>> rows;
  double nameEm = 0.0;
  double badgeEm = 0.0;
  if (page.boardFooter) {
    // Sized so that the name shows at 16 and the badges at 12 pixels in the
    // page's box.
    nameEm = 16.0 / k;
    badgeEm = 12.0 / k;
    rows = FlowBadges(ActiveTraits(page), badgeEm, size.width() * 0.94);
    // The footer holds the name (1.7 name sizes), 2.1 badge sizes per badge row and 0.6 below the
    // last; the board gets what remains above it.
    footer = nameEm * 1.7 + static_cast<double>(rows.size()) * badgeEm * 2.1 + badgeEm * 0.6;
  }
  const double margin = size.height() * 0.025;
  DrawBoard(p,
            QRectF(margin, margin, size.width() - 2 * margin, size.height() - footer - 2 * margin),
            page.late);
  if (page.boardFooter) {
    double top = size.height() - footer;
    // A pen of 1/k pixels shows as one pixel after the page shrinks the picture.
    p.setPen(QPen(QColor(0xc9, 0xa4, 0x56, 120), std::max(1.0, 1.0 / k)));
    p.drawLine(QPointF(size.width() * 0.1, top), QPointF(size.width() * 0.9, top));
    DrawText(p, QRectF(0, top + nameEm * 0.25, size.width(), nameEm * 1.25), U(page.title),
             TextLook{QColor(0xf0, 0xcf, 0x78), QColor(0, 0, 0, 220), 0.12, 0.02}, nameEm);
    top += nameEm * 1.7;
    for (const auto& row : rows) {
      DrawBadgeRow(p, row, badgeEm, size.width() / 2.0, top, badgeEm * 1.7);
      top += badgeEm * 2.1;
    }
  }
  return image;
}

QImage TraitStripImage(const LineupPage& page) {
  const QSize size = page.traits;
  QImage image = NewImage(size, false, QColor(0x14, 0x19, 0x20));
  QPainter p(&image);
  Antialias(p);
  const auto traits = StripTraits(page);
  double em = size.height() * 0.55;
  const double width = size.width() * 0.96;
  // Badge widths grow linearly with em, so scaling em by width / RowWidth makes a too-wide row fit
  // exactly; a row that already fits keeps 0.55 of the height. The strip is one row, centred
  // vertically at a badge height of 1.7 em.
  em = std::min(em, em * width / RowWidth(traits, em));
  DrawBadgeRow(p, traits, em, size.width() / 2.0, (size.height() - em * 1.7) / 2.0, em * 1.7);
  return image;
}

QImage ReplacementImage(const LineupPage& page) {
  const QSize size = page.replacement;
  QImage image = NewImage(size, false);
  QPainter p(&image);
  Antialias(p);
  DarkBackground(p, QRectF(0, 0, size.width(), size.height()));
  // Three columns shared by all rows, so the arrows stand one under another:
  // what gives way (or the level badge), the arrow (or a plus), what comes
  // in. Widths count in portrait sides; portraits are 0.12 apart.
  constexpr double kGap = 0.12;
  constexpr double kBadge = 1.5;
  constexpr double kMiddle = 0.9;
  // A group of n portraits takes n sides plus n - 1 gaps; an empty group takes none.
  auto groupUnits = [](std::size_t n) {
    return n == 0 ? 0.0 : static_cast<double>(n) + kGap * static_cast<double>(n - 1);
  };
  double left = 0.0;
  double right = 0.0;
  for (const ReplacementRow& row : page.replacements) {
    // The left column is as wide as the widest give-way group or, on level rows, the badge; the
    // right as the widest take-over group.
    left = std::max(left, row.level > 0 ? kBadge : groupUnits(row.giveWay.size()));
    right = std::max(right, groupUnits(row.takeOver.size()));
  }
  // Two gaps on each side of the middle column. Example: give-way groups of up to two and
  // take-over groups of one give 2.12 + 0.9 + 1 + 0.48 = 4.5 portrait sides.
  const double units = left + kMiddle + right + 4 * kGap;
  const double rowH = size.height() / static_cast<double>(page.replacements.size());
  // Each portrait is at most 0.86 of a row's height, and all columns together at most 0.96 of the
  // width.
  const double side = std::min(rowH * 0.86, size.width() * 0.96 / units);
  const double gap = side * kGap;
  // The middle column's left edge, the same for every row, so arrows and plus signs line up.
  const double middleX = (size.width() - units * side) / 2.0 + left * side + 2 * gap;
  const QColor gold(0xe0, 0xb8, 0x4f);
  for (std::size_t i = 0; i < page.replacements.size(); ++i) {
    const ReplacementRow& row = page.replacements[i];
    const double top = rowH * static_cast<double>(i) + (rowH - side) / 2.0;
    const QRectF middle(middleX, top, kMiddle * side, side);
    // A level row puts the level badge right against the middle column and a plus in place of the
    // arrow.
    if (row.level > 0) {
      const QRectF badge(middleX - 2 * gap - kBadge * side, top + side * 0.16, kBadge * side,
                         side * 0.68);
      p.setPen(QPen(QColor(0x9f, 0xc8, 0xf0), std::max(1.0, side * 0.04)));
      p.setBrush(QColor(0x2f, 0x6a, 0xa6));
      p.drawRoundedRect(badge, side * 0.14, side * 0.14);
      DrawText(p, badge.adjusted(side * 0.1, side * 0.08, -side * 0.1, -side * 0.08),
               QString::number(row.level) + U("人口"),
               TextLook{Qt::white, QColor(0, 0, 0, 160), 0.08});
      DrawText(p, middle.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2), U("+"),
               TextLook{gold, QColor(0, 0, 0, 200), 0.1, 0.06});
    } else {
      // Give-way portraits are right-aligned to the middle column, so the arrows stay in line
      // however many portraits a row holds.
      double x = middleX - 2 * gap - groupUnits(row.giveWay.size()) * side;
      for (const char* name : row.giveWay) {
        DrawPortraitTile(p, QRectF(x, top, side, side), ChampionForHoverText(name));
        x += side + gap;
      }
      DrawArrow(p, middle.adjusted(0, side * 0.22, 0, -side * 0.22), gold);
    }
    // Take-over portraits start two gaps after the middle column, left-aligned in every row.
    double x = middle.right() + 2 * gap;
    for (const char* name : row.takeOver) {
      DrawPortraitTile(p, QRectF(x, top, side, side), ChampionForHoverText(name));
      x += side + gap;
    }
  }
  return image;
}

QImage ItemPriorityImage(const LineupPage& page) {
  const QSize size = page.priority;
  QImage image = NewImage(size, false);
  QPainter p(&image);
  Antialias(p);
  DarkBackground(p, QRectF(0, 0, size.width(), size.height()));
  // Three icons and two arrows of 0.6 icons, with gaps of 0.1.
  const double units = 3.0 + 2 * 0.6 + 4 * 0.1;
  const double side = std::min(size.height() * 0.86, size.width() * 0.96 / units);
  double x = (size.width() - units * side) / 2.0;
  const double top = (size.height() - side) / 2.0;
  for (std::size_t i = 0; i < page.priorityItems.size(); ++i) {
    DrawItemIcon(p, QRectF(x, top, side, side), ItemNamed(page.priorityItems[i]));
    x += side + side * 0.1;
    // An arrow and its gap follow every item except the last.
    if (i + 1 < page.priorityItems.size()) {
      DrawArrow(p, QRectF(x, top + side * 0.25, side * 0.6, side * 0.5), QColor(0xe0, 0xb8, 0x4f));
      x += side * 0.6 + side * 0.1;
    }
  }
  return image;
}

// --- review ----------------------------------------------------------------

QImage ContactSheet(const std::vector<SheetEntry>& entries) {
  constexpr int kColumns = 8;
  constexpr int kCellW = 190;
  constexpr int kCellH = 190;
  // Rows are the entries divided by eight, rounded up.
  const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
  QImage sheet = NewImage({kColumns * kCellW, rows * kCellH}, false, QColor(0x5a, 0x5f, 0x66));
  QPainter p(&sheet);
  Antialias(p);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const SheetEntry& e = entries[i];
    const int cx = static_cast<int>(i % kColumns) * kCellW;
    const int cy = static_cast<int>(i / kColumns) * kCellH;
    // A checkerboard under each picture shows where it is transparent.
    const QRect stage(cx + 6, cy + 6, 128, 128);
    // 8-pixel squares alternate with the parity of (x + y) / 8, giving the checkerboard.
    for (int y = 0; y < 128; y += 8) {
      for (int x = 0; x < 128; x += 8) {
        p.fillRect(QRect(stage.x() + x, stage.y() + y, 8, 8),
                   ((x + y) / 8) % 2 == 0 ? QColor(0x9a, 0x9a, 0x9a) : QColor(0xc4, 0xc4, 0xc4));
      }
    }
    // Large pictures shrink to fit the 128-pixel stage keeping their proportions; smaller ones
    // stay at their own size and are centred.
    QSize full = e.image.size();
    if (full.width() > 128 || full.height() > 128) {
      full.scale(128, 128, Qt::KeepAspectRatio);
    }
    p.drawImage(QRectF(stage.x() + (128 - full.width()) / 2.0,
                       stage.y() + (128 - full.height()) / 2.0, full.width(), full.height()),
                e.image);
    // And at the size of the box that shows it, on the lineup page's ground.
    const QRect box(cx + 140, cy + 6, 44, 44);
    p.fillRect(box, QColor(18, 22, 23));
    QSize shown = e.image.size();
    // The picture is scaled to fit `shownAt` keeping its proportions, which may enlarge it, then
    // centred in the 44-pixel box on the page's dark ground.
    shown.scale(e.shownAt, Qt::KeepAspectRatio);
    const QImage small = e.image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawImage(
        QPointF(box.x() + (44 - shown.width()) / 2.0, box.y() + (44 - shown.height()) / 2.0),
        small);
    p.setPen(Qt::white);
    p.setFont(FontAt(13));
    // The caption wraps within the cell's width under the stage.
    p.drawText(QRect(cx + 4, cy + 138, kCellW - 8, 48),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, e.caption);
  }
  return sheet;
}

}  // namespace picgen
