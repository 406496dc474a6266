/*
 * Converts the window data's colours, transparency and alignment codes into Qt terms, and paints
 * the two things the kit draws by hand: glowing text and button faces. A TextImage stores its
 * settings and marks itself dirty in Set only when one of them differs. On Paint it renders the
 * text into a mask, builds a halo from it with GlowOf and draws the text over the halo, then
 * reuses that image until a setting or the device pixel ratio changes. GlowOf runs running-maximum
 * and box-mean passes over the mask's alpha. Button faces are chosen by name through
 * ButtonSkinNamed and painted per state by PaintButtonFace, which leaves the caller's painter as
 * it found it.
 */
#include "platform/kit/look.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtGlobal>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/kit/text.h"

namespace tangxi::kit {

// Red sits in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33. The top byte is
// ignored, so the colour is always opaque.
QColor ToQColor(Colour c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The top byte is the alpha, so 0x80FF0000 is red at alpha 128.
QColor ArgbToQColor(std::uint32_t argb) {
  return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

// Only 0 to 255 pass through unchanged; -1, 256 or any other value draws fully opaque.
int DrawAlpha(int transparency) {
  return transparency >= 0 && transparency <= 255 ? transparency : 255;
}

// An out-of-range value falls back to the top left instead of indexing past the tables below.
Qt::Alignment LabelAlignment(int value) {
  if (value < 0 || value > 8)
    return Qt::AlignLeft | Qt::AlignTop;
  static constexpr Qt::AlignmentFlag kH[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static constexpr Qt::AlignmentFlag kV[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  // For example, 5 gives kH[1] and kV[2], which is centred horizontally and at the bottom; 0 is
  // the top left and 8 the bottom right.
  return kH[value / 3] | kV[value % 3];
}

QString DisplayText(const Text& gbk) {
  QString s = FromGbk(gbk);
  // CR LF is replaced before a lone CR. In the other order, each CR LF would become two line
  // breaks.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// --- glow -----------------------------------------------------------------------

namespace {

// One pass of a running maximum or mean over rows or columns of an alpha
// plane, `radius` pixels either side.
void Pass(std::vector<int>& plane, int w, int h, int radius, bool rows, bool maximum) {
  // A radius of 0 or less leaves the plane unchanged.
  if (radius <= 0)
    return;
  // Lines and length swap roles so that one loop serves both directions. In a column pass,
  // successive pixels of a line lie w apart in the plane.
  const int lines = rows ? h : w;
  const int length = rows ? w : h;
  std::vector<int> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> int& {
      return rows ? plane[static_cast<std::size_t>(l * w + i)]
                  : plane[static_cast<std::size_t>(i * w + l)];
    };
    // The line is copied first because results are written back into the plane while later pixels
    // still need the original values.
    for (int i = 0; i < length; ++i)
      line[static_cast<std::size_t>(i)] = at(i);
    if (maximum) {
      for (int i = 0; i < length; ++i) {
        int m = 0;
        // This is a brute-force scan over the clamped window. Each pixel takes the brightest alpha
        // within radius, which thickens the strokes.
        for (int j = std::max(0, i - radius); j <= std::min(length - 1, i + radius); ++j) {
          m = std::max(m, line[static_cast<std::size_t>(j)]);
        }
        at(i) = m;
      }
    } else {
      // The mean slides along the line. The sum starts with the first radius values; each step
      // then adds the value radius ahead and drops the one radius+1 behind.
      int sum = 0;
      const int window = 2 * radius + 1;
      for (int j = 0; j < std::min(radius, length); ++j)
        sum += line[static_cast<std::size_t>(j)];
      for (int i = 0; i < length; ++i) {
        if (i + radius < length)
          sum += line[static_cast<std::size_t>(i + radius)];
        if (i - radius - 1 >= 0)
          sum -= line[static_cast<std::size_t>(i - radius - 1)];
        // The divisor stays 2·radius+1 near the ends of a line, where fewer values are summed, so
        // the result fades there. With radius 1, [0,255,0] becomes [85,85,85].
        at(i) = sum / window;
      }
    }
  }
}

}  // namespace

// Copies the mask's alpha into an int plane, widens it with maximum passes in both directions,
// softens it with two rounds of row and column means, then colours it. The scan lines are read as
// QRgb words, so the mask must be a 32-bit format.
QImage GlowOf(const QImage& mask, int size, int alpha, QColor colour) {
  const int w = mask.width();
  const int h = mask.height();
  std::vector<int> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < w; ++x)
      plane[static_cast<std::size_t>(y * w + x)] = qAlpha(line[x]);
  }
  // Spread the strokes by half the size, then soften over the other half,
  // so the halo reaches `size` pixels out and fades at its rim.
  const int spread = std::max(1, size / 2);
  // A size of 5 gives spread 2 and soften 3. A size of 1 gives 1 and 1, because both are held at
  // least 1.
  const int soften = std::max(1, (size + 1) / 2);
  Pass(plane, w, h, spread, true, true);
  Pass(plane, w, h, spread, false, true);
  // Two rounds of box means give a softer rim than one round would.
  for (int i = 0; i < 2; ++i) {
    Pass(plane, w, h, soften, true, false);
    Pass(plane, w, h, soften, false, false);
  }
  // The output keeps the mask's device pixel ratio, so it draws at the same logical size as the
  // text.
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(mask.devicePixelRatio());
  // Alpha is clamped so that cover·a/255 stays within 0 to 255. For example, cover 200 at alpha
  // 128 gives 100.
  const int a = std::clamp(alpha, 0, 255);
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // Blurring thins the halo; doubling brings its body back to full
      // strength while the rim still fades.
      const int cover = std::min(255, 2 * plane[static_cast<std::size_t>(y * w + x)]);
      const int pa = cover * a / 255;
      line[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), pa));
    }
  }
  return out;
}

// When every setting equals the stored one, nothing is marked dirty. Calling Set on each update
// therefore costs a comparison and no re-render.
void TextImage::Set(const QString& text, const QFont& font, QColor colour, int flags,
                    const Glow& glow, QSize box) {
  if (text == text_ && font == font_ && colour == colour_ && flags == flags_ && glow == glow_ &&
      box == box_) {
    return;
  }
  text_ = text;
  font_ = font;
  colour_ = colour;
  flags_ = flags;
  glow_ = glow;
  box_ = box;
  dirty_ = true;
}

void TextImage::Render(qreal dpr) {
  dirty_ = false;
  dpr_ = dpr;
  // The old image is dropped first, so an empty text or box leaves a null image, which Paint
  // skips.
  image_ = QImage();
  if (text_.isEmpty() || box_.isEmpty())
    return;
  // The glow reaches past the box by its size; the text itself is cut at the
  // box like any control's drawing.
  const int margin = glow_.size > 0 ? glow_.size + 2 : 0;
  // The mask is the box grown by the margin on every side, allocated in device pixels. For a
  // 100×20 box with glow size 4, the margin is 6, the full size is 112×32, and the mask is 224×64
  // at ratio 2.
  const QSize full = box_ + QSize(2 * margin, 2 * margin);
  QImage mask(full * dpr, QImage::Format_ARGB32_Premultiplied);
  mask.setDevicePixelRatio(dpr);
  mask.fill(Qt::transparent);
  {
    // The painter lives in its own block so it has finished with the mask before GlowOf reads it
    // or it is moved into image_.
    QPainter p(&mask);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font_);
    p.setPen(colour_);
    p.setClipRect(QRect(QPoint(margin, margin), box_));
    p.drawText(QRect(QPoint(margin, margin), box_), flags_, text_);
  }
  // A glow with a size but zero alpha would be invisible, so only the text is kept.
  if (glow_.size <= 0 || glow_.alpha <= 0) {
    image_ = std::move(mask);
    return;
  }
  // The glow size is scaled to device pixels because GlowOf works on the mask's raw pixels. The
  // text mask is then drawn over the halo so the letters stay on top.
  image_ = GlowOf(mask, qRound(glow_.size * dpr), glow_.alpha, glow_.colour);
  QPainter p(&image_);
  p.drawImage(QPoint(0, 0), mask);
}

void TextImage::Paint(QPainter& painter, QPointF at, qreal dpr) {
  // The image also renders again when the ratio differs from the last render's, because its pixels
  // were sized for that ratio.
  if (dirty_ || dpr != dpr_)
    Render(dpr);
  if (image_.isNull())
    return;
  // This is the same margin Render used. Drawing the image that far up and to the left puts the
  // box's top left at `at`.
  const int margin = glow_.size > 0 ? glow_.size + 2 : 0;
  painter.drawImage(at - QPointF(margin, margin), image_);
}

// --- buttons --------------------------------------------------------------------

ButtonSkin ButtonSkinNamed(std::string_view name) {
  struct Named {
    std::string_view name;
    ButtonSkin skin;
  };
  static constexpr Named kSkins[] = {
      {"", ButtonSkin::Default},
      {"默认皮肤按钮", ButtonSkin::Default},
      {"blue-panel", ButtonSkin::BluePanel},
      {"slate-bronze", ButtonSkin::SlateBronze},
      {"dark-cyan-frame", ButtonSkin::DarkCyanFrame},
      {"dark-cyan-bevel", ButtonSkin::DarkCyanBevel},
      {"transparent", ButtonSkin::Transparent},
      {"light-grey", ButtonSkin::LightGrey},
      {"teal-close", ButtonSkin::TealClose},
      {"white-cross", ButtonSkin::WhiteCross},
  };
  // The table is searched in order. Both the empty name and the named default skin give Default.
  for (const auto& s : kSkins) {
    if (s.name == name)
      return s.skin;
  }
  // Each unknown name is warned about once, because insert reports false for a name already in the
  // set.
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second) {
    qWarning("kit: unknown button skin \"%.*s\"; drawn with the default skin",
             static_cast<int>(name.size()), name.data());
  }
  return ButtonSkin::Default;
}

namespace {

// Hover is 25% lighter and Pressed correspondingly darker. Normal and Disabled keep the colour.
QColor Shade(QColor c, ButtonState s) {
  switch (s) {
    case ButtonState::Hover:
      return c.lighter(125);
    case ButtonState::Pressed:
      return c.darker(125);
    default:
      return c;
  }
}

// Fills r with a vertical gradient, both ends shaded for the state, inside a 1-pixel frame that is
// left out when the frame colour is fully transparent.
void Panel(QPainter& p, const QRectF& r, QColor top, QColor bottom, QColor frame, qreal radius,
           ButtonState state) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, Shade(top, state));
  g.setColorAt(1, Shade(bottom, state));
  p.setPen(frame.alpha() == 0 ? QPen(Qt::NoPen) : QPen(frame, 1));
  p.setBrush(g);
  // The half-pixel inset puts the 1-pixel frame on pixel centres inside r.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

}  // namespace

void PaintCross(QPainter& p, const QRectF& r, QColor colour, qreal width) {
  // save and restore keep the caller's pen and render hints.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
  p.restore();
}

void PaintButtonFace(QPainter& p, const QRectF& r, ButtonSkin skin, ButtonState state) {
  // The save here and the restore at the end keep the pens, brushes and hints that each skin sets
  // from leaking to the caller.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const bool disabled = state == ButtonState::Disabled;
  // The close skins size their crosses and squares from the shorter side, so these stay square in
  // a button that is not.
  const qreal side = std::min(r.width(), r.height());
  switch (skin) {
    case ButtonSkin::Default: {
      QColor frame = disabled                        ? QColor(110, 104, 92)
                     : state == ButtonState::Hover   ? QColor(232, 200, 120)
                     : state == ButtonState::Pressed ? QColor(170, 138, 70)
                                                     : QColor(200, 164, 92);
      Panel(p, r, disabled ? QColor(70, 70, 70) : QColor(48, 46, 44),
            disabled ? QColor(58, 58, 58) : QColor(22, 21, 20), frame, 2, state);
      break;
    }
    case ButtonSkin::BluePanel:
      Panel(p, r, disabled ? QColor(120, 140, 160) : QColor(52, 152, 245),
            disabled ? QColor(100, 118, 136) : QColor(22, 112, 214), QColor(120, 190, 255, 160), 3,
            state);
      break;
    case ButtonSkin::SlateBronze: {
      QColor frame = disabled                        ? QColor(100, 94, 86)
                     : state == ButtonState::Hover   ? QColor(226, 190, 128)
                     : state == ButtonState::Pressed ? QColor(190, 150, 90)
                                                     : QColor(150, 112, 66);
      Panel(p, r, QColor(58, 66, 76), QColor(30, 36, 44), frame, 1, state);
      if (!disabled) {
        // The inner rim of the bronze frame.
        p.setPen(QPen(QColor(frame.red(), frame.green(), frame.blue(), 70), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(2.5, 2.5, -2.5, -2.5));
      }
      break;
    }
    case ButtonSkin::DarkCyanFrame:
      Panel(p, r, QColor(26, 36, 44), QColor(14, 20, 26),
            disabled ? QColor(70, 90, 96) : QColor(60, 176, 206), 2, state);
      break;
    case ButtonSkin::DarkCyanBevel: {
      Panel(p, r, QColor(26, 36, 44), QColor(12, 18, 24), QColor(0, 0, 0, 0), 0, state);
      const QColor light = disabled ? QColor(90, 110, 116) : QColor(110, 214, 240);
      const QColor dark = disabled ? QColor(50, 64, 70) : QColor(24, 96, 120);
      const QRectF o = r.adjusted(0.5, 0.5, -0.5, -0.5);
      const QRectF i = r.adjusted(1.5, 1.5, -1.5, -1.5);
      // The bevel lines are drawn without antialiasing so each 1-pixel edge stays solid, in two
      // rings, the outer one and one a pixel inside. Pressed swaps the light and dark edges so the
      // face looks pushed in.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setBrush(Qt::NoBrush);
      for (const QRectF& b : {o, i}) {
        p.setPen(QPen(state == ButtonState::Pressed ? dark : light, 1));
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(QPen(state == ButtonState::Pressed ? light : dark, 1));
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
      }
      break;
    }
    case ButtonSkin::Transparent:
      // This skin draws nothing in the Normal and Disabled states.
      if (state == ButtonState::Hover || state == ButtonState::Pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, state == ButtonState::Hover ? 13 : 26));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 4, 4);
      }
      break;
    case ButtonSkin::LightGrey:
      Panel(p, r, disabled ? QColor(200, 200, 200) : QColor(236, 236, 236),
            disabled ? QColor(184, 184, 184) : QColor(204, 204, 204), QColor(150, 150, 150), 2,
            state);
      break;
    case ButtonSkin::TealClose: {
      // The cross spans 40% of the shorter side, centred. A side of 28 gives an 11.2-pixel cross
      // drawn at the minimum width of 2.
      const QRectF cross =
          QRectF(r.center() - QPointF(side * 0.2, side * 0.2), QSizeF(side * 0.4, side * 0.4));
      if (state == ButtonState::Hover || state == ButtonState::Pressed) {
        const QRectF square(r.center() - QPointF(side * 0.4, side * 0.4),
                            QSizeF(side * 0.8, side * 0.8));
        p.setPen(Qt::NoPen);
        p.setBrush(state == ButtonState::Pressed ? QColor(0, 118, 110) : QColor(0, 150, 140));
        p.drawRect(square);
        PaintCross(p, cross, Qt::white, std::max(2.0, side / 14));
      } else {
        PaintCross(p, cross, disabled ? QColor(90, 110, 108) : QColor(0, 170, 160),
                   std::max(2.0, side / 14));
      }
      break;
    }
    case ButtonSkin::WhiteCross: {
      if (state == ButtonState::Hover || state == ButtonState::Pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, state == ButtonState::Hover ? 30 : 60));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
      }
      // Here the cross spans half the shorter side. A side of 32 gives a 16-pixel cross 2 pixels
      // wide.
      const QRectF cross(r.center() - QPointF(side * 0.25, side * 0.25),
                         QSizeF(side * 0.5, side * 0.5));
      PaintCross(p, cross, disabled ? QColor(140, 140, 140) : Qt::white, std::max(1.5, side / 16));
      break;
    }
  }
  p.restore();
}

QColor ButtonCaptionColour(QColor stored, ButtonState state) {
  if (state != ButtonState::Disabled)
    return stored;
  // The grey level is moved halfway toward mid grey, so white becomes 191 and black becomes 64.
  const int grey = qGray(stored.rgb());
  return QColor((grey + 128) / 2, (grey + 128) / 2, (grey + 128) / 2);
}

}  // namespace tangxi::kit
