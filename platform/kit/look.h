// The kit's drawing vocabulary: colours as the window data stores them, the
// transparency and alignment rules, text with a glow, and the button skins.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <string_view>

#include "platform/runtime/window_data.h"

namespace tangxi::kit {

// 0x00BBGGRR, as the window data keeps colours.
QColor ToQColor(Colour c);
// 0xAARRGGBB, as the tooltip command takes them.
QColor ArgbToQColor(std::uint32_t argb);

// The opacity a transparency setting draws with: the kit keeps -1 to 255,
// draws -1 as 255, and takes any other value as 255.
int DrawAlpha(int transparency);

// LabelEx.Alignment: 0 to 8 give horizontal = value / 3 and vertical =
// value % 3 (near, centre, far); any other value is the top left.
Qt::Alignment LabelAlignment(int value);

// A GBK caption as drawn: CR LF and a lone CR end a line.
QString DisplayText(const Text& gbk);

struct Glow {
  int size = 0;  // 0: none
  int alpha = 0;
  QColor colour;
  bool operator==(const Glow&) const = default;
};

// A text drawn into a box, with its glow, rendered once into an image and
// blitted on every paint; it renders again only when something it shows
// changes.
class TextImage {
 public:
  void Set(const QString& text, const QFont& font, QColor colour, int flags, const Glow& glow,
           QSize box);
  // Draws at the box's top left; renders first if a setting changed.
  void Paint(QPainter& painter, QPointF at, qreal dpr);
  bool empty() const { return text_.isEmpty(); }

 private:
  void Render(qreal dpr);

  QString text_;
  QFont font_;
  QColor colour_;
  int flags_ = 0;
  Glow glow_;
  QSize box_;
  QImage image_;
  qreal dpr_ = 0;
  bool dirty_ = true;
};

// The soft halo of a glow: the text's coverage spread by `size` pixels and
// blurred, in `colour` at `alpha`. `mask` is premultiplied ARGB32 text.
QImage GlowOf(const QImage& mask, int size, int alpha, QColor colour);

enum class ButtonSkin {
  Default,  // "默认皮肤按钮": a dark face in a gold frame
  BluePanel,
  SlateBronze,
  DarkCyanFrame,
  DarkCyanBevel,
  Transparent,
  LightGrey,
  TealClose,
  WhiteCross,
};
// Unknown names draw as the default skin (and are logged once).
ButtonSkin ButtonSkinNamed(std::string_view utf8);

enum class ButtonState { Normal, Hover, Pressed, Disabled };

// The face of a button in one of its states, without its caption.
void PaintButtonFace(QPainter& painter, const QRectF& rect, ButtonSkin skin, ButtonState state);

// The caption colour of a button: the stored colour, greyed when disabled.
QColor ButtonCaptionColour(QColor stored, ButtonState state);

// A cross of white bars, as the title-bar and close skins draw it.
void PaintCross(QPainter& painter, const QRectF& rect, QColor colour, qreal width);

}  // namespace tangxi::kit
