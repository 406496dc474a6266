// The control kinds of the window data, one widget class each.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/kit/control.h"
#include "platform/kit/fonts.h"
#include "platform/kit/look.h"
#include "platform/kit/pictures.h"
#include "platform/kit/text.h"
#include "platform/runtime/resources.h"

namespace tangxi::kit {
namespace {

// An empty path gives an empty ByteSet, so the control draws no picture; otherwise the embedded
// file found under that path is wrapped with ByteSet::Borrow.
ByteSet StoredPicture(const std::string& path) {
  return path.empty() ? ByteSet() : ByteSet::Borrow(FindEmbeddedFile(path));
}

// An empty face name falls back to the kit's default font; ClassicFontOf below falls back to the
// classic font instead. The constructors copy the result into a QFont member.
const QFont& KitFont(const FontData& f) {
  return f.face.empty() ? DefaultFont() : ResolveFont(f);
}
const QFont& ClassicFontOf(const FontData& f) {
  return f.face.empty() ? ClassicFont() : ResolveFont(f);
}

// A glow needs both a positive size and a positive alpha; otherwise a default Glow is returned and
// no glow is drawn.
Glow GlowOf(const ControlData& d) {
  if (d.glowSize <= 0 || d.glowAlpha <= 0)
    return {};
  return {d.glowSize, d.glowAlpha, ToQColor(d.glowColour)};
}

// The window's skin unit: it configures the window (see ApplyWindowSkin)
// and draws nothing of its own.
class WindowExControl final : public Control {
 public:
  // Mouse events pass through to whatever lies beneath, and Qt paints no background for it.
  // UpdateShown is called in each kind's own constructor rather than in Control's, because a
  // virtual call during base construction would reach Control::ShouldShow and not the kind's
  // override.
  WindowExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    UpdateShown();
  }
};

class ButtonExControl final : public Control {
 public:
  // caption_ keeps the text as the program gave it, for reads, and display_ holds the converted
  // copy used for painting. shown_ is the second visibility switch.
  ButtonExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p),
        caption_(d.caption),
        display_(DisplayText(d.caption)),
        shown_(d.shown),
        skin_(ButtonSkinNamed(d.skin)),
        font_(KitFont(d.font)),
        colour_(ToQColor(d.colour)),
        glow_(GlowOf(d)),
        alpha_(DrawAlpha(d.transparency)) {
    // WA_Hover makes Qt repaint on enter and leave, which paintEvent needs in order to draw the
    // hover state from underMouse().
    setAttribute(Qt::WA_Hover);
    UpdateShown();
  }

  bool ReadProperty(int property, Value* out) const override {
    if (property == prop::ButtonExCaption) {
      *out = caption_;
      return true;
    }
    if (property == prop::ButtonExShown) {
      *out = shown_;
      return true;
    }
    return Control::ReadProperty(property, out);
  }

  bool WriteProperty(int property, const Value& value) override {
    if (property == prop::ButtonExCaption) {
      // A non-text value is refused with false, and the caption is left unchanged.
      if (!value.IsText())
        return false;
      caption_ = value.TextValue();
      display_ = DisplayText(caption_);
      update();
      return true;
    }
    if (property == prop::ButtonExShown) {
      if (!value.IsInt())
        return false;
      // Any nonzero integer counts as shown.
      shown_ = value.Int() != 0;
      UpdateShown();
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  // The button shows only when both Visible and Shown are set.
  bool ShouldShow() const override { return visibleSetting() && shown_; }

  // A press only records the left button and repaints in the pressed state; nothing is fired until
  // release.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      pressed_ = true;
      update();
    }
  }

  // A click needs a left release after a left press on this button, with the pointer still inside
  // and the button enabled. A press followed by a drag out and a release clears the pressed look
  // but fires nothing.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !pressed_)
      return;
    pressed_ = false;
    update();
    if (rect().contains(e->position().toPoint()) && isEnabled())
      Fire(event::Clicked);
  }

  void paintEvent(QPaintEvent*) override {
    // Disabled wins over pressed, and pressed wins over hover. Pressed also needs the pointer
    // still over the button, so dragging out shows the hover-free normal face.
    const ButtonState state = !isEnabled()               ? ButtonState::Disabled
                              : pressed_ && underMouse() ? ButtonState::Pressed
                              : underMouse()             ? ButtonState::Hover
                                                         : ButtonState::Normal;
    QPainter p(this);
    // alpha_ is scaled to an opacity, so 255 is opaque and 128 is about half.
    p.setOpacity(alpha_ / 255.0);
    PaintButtonFace(p, QRectF(rect()), skin_, state);
    text_.Set(display_, font_, ButtonCaptionColour(colour_, state), Qt::AlignCenter, glow_, size());
    // While pressed, the caption is drawn one pixel right and down.
    const qreal shift = state == ButtonState::Pressed ? 1 : 0;
    text_.Paint(p, QPointF(shift, shift), devicePixelRatioF());
  }

 private:
  Text caption_;
  QString display_;
  bool shown_;
  bool pressed_ = false;
  ButtonSkin skin_;
  QFont font_;
  QColor colour_;
  Glow glow_;
  int alpha_;
  TextImage text_;
};

class LabelExControl final : public Control {
 public:
  LabelExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p),
        caption_(d.caption),
        display_(DisplayText(d.caption)),
        alignment_(d.alignment),
        font_(KitFont(d.font)),
        glow_(GlowOf(d)),
        alpha_(DrawAlpha(d.transparency)) {
    UpdateShown();
  }

  bool ReadProperty(int property, Value* out) const override {
    if (property == prop::LabelExCaption) {
      *out = caption_;
      return true;
    }
    if (property == prop::LabelExAlignment) {
      *out = alignment_;
      return true;
    }
    return Control::ReadProperty(property, out);
  }

  // Text and integer writes are checked by type and the label is repainted; anything else goes to
  // the standard properties.
  bool WriteProperty(int property, const Value& value) override {
    if (property == prop::LabelExCaption) {
      if (!value.IsText())
        return false;
      caption_ = value.TextValue();
      display_ = DisplayText(caption_);
      update();
      return true;
    }
    if (property == prop::LabelExAlignment) {
      if (!value.IsInt())
        return false;
      // Any integer is stored as the alignment; LabelAlignment maps it to Qt flags at paint time.
      alignment_ = value.Int();
      update();
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  // The label repaints on enter and leave only when it has a hover colour, since without one the
  // drawing does not change.
  void enterEvent(QEnterEvent*) override {
    hovered_ = true;
    if (data().hoverColour)
      update();
  }
  void leaveEvent(QEvent*) override {
    hovered_ = false;
    if (data().hoverColour)
      update();
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton)
      return;
    pressed_ = true;
    if (data().pressedColour)
      update();
  }
  // Feedback fires on every left release, even if no press was seen, with the release point in
  // label coordinates. That point can lie outside the label when the pointer moved away.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton)
      return;
    pressed_ = false;
    if (data().pressedColour)
      update();
    QPoint pos = e->position().toPoint();
    Fire(event::Feedback, pos.x(), pos.y());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(alpha_ / 255.0);
    if (data().backColour)
      p.fillRect(rect(), ToQColor(*data().backColour));
    // A pressed colour wins over a hover colour, and each is used only when it is set; otherwise
    // the normal colour is drawn.
    Colour colour = data().colour;
    if (pressed_ && data().pressedColour) {
      colour = *data().pressedColour;
    } else if (hovered_ && data().hoverColour) {
      colour = *data().hoverColour;
    }
    int flags = static_cast<int>(LabelAlignment(alignment_));
    if (data().wordWrap)
      flags |= Qt::TextWordWrap;
    text_.Set(display_, font_, ToQColor(colour), flags, glow_, size());
    text_.Paint(p, QPointF(0, 0), devicePixelRatioF());
  }

 private:
  Text caption_;
  QString display_;
  int alignment_;
  QFont font_;
  Glow glow_;
  int alpha_;
  bool hovered_ = false;
  bool pressed_ = false;
  TextImage text_;
};

// Shows a picture fitted to the box; the box never changes size. The
// picture decodes on the box's first paint, and the box keeps it scaled to
// its own size.
class PictureView : public Control {
 public:
  // The picture bytes are taken at construction, but scaling waits for the first DrawPicture
  // because stale_ starts true.
  PictureView(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p), fit_(FitNamed(d.fit)) {
    picture_ = StoredPicture(d.picture);
  }

 protected:
  // A new picture drops the scaled copy and marks it stale, so the next paint rescales it.
  void SetPicture(ByteSet bytes) {
    picture_ = std::move(bytes);
    scaled_ = nullptr;
    stale_ = true;
    update();
  }
  const ByteSet& picture() const { return picture_; }

  void DrawPicture(QPainter& p) {
    if (stale_) {
      // stale_ is cleared before scaling, so a picture that yields no image is not retried on each
      // paint. It is tried again only after a new picture or a resize.
      stale_ = false;
      scaled_ = picture_.empty()
                    ? nullptr
                    : ScaledPicture(picture_.bytes(), size(), fit_, devicePixelRatioF());
    }
    if (scaled_ == nullptr)
      return;
    // The image is centred in the box. For example, a 100x60 box with a 60x60 scaled image puts
    // its corner at (20, 0). With Stretch, the same corner is used with the full box size.
    const QSize s = scaled_->deviceIndependentSize().toSize();
    const QRect target(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2),
                       fit_ == Fit::Stretch ? size() : s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, *scaled_);
  }

  // The scaled copy fits the old size, so it is discarded and rebuilt on the next paint.
  void resizeEvent(QResizeEvent* e) override {
    Control::resizeEvent(e);
    scaled_ = nullptr;
    stale_ = true;
  }

 private:
  ByteSet picture_;
  Fit fit_;
  std::shared_ptr<const QImage> scaled_;
  bool stale_ = true;
};

class PictureExControl final : public PictureView {
 public:
  // plain_ is set when the skin equals that literal name; for any other skin the default grey box
  // is drawn under the picture.
  PictureExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : PictureView(d, w, h, host, p),
        plain_(d.skin == "默认颜色图片框"),
        alpha_(DrawAlpha(d.transparency)) {
    // Mouse tracking delivers moves without a button held, so MovedOver fires on every pointer
    // move over the box.
    setMouseTracking(true);
    UpdateShown();
  }

  bool ReadProperty(int property, Value* out) const override {
    if (property == prop::PictureExPicture) {
      *out = picture();
      return true;
    }
    return Control::ReadProperty(property, out);
  }

  bool WriteProperty(int property, const Value& value) override {
    // Only a byte set is accepted; it replaces the picture and triggers a rescale and a repaint.
    if (property == prop::PictureExPicture) {
      if (!value.IsBytes())
        return false;
      SetPicture(value.Bytes());
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override {
    QPoint pos = e->position().toPoint();
    Fire(event::MovedOver, pos.x(), pos.y());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(alpha_ / 255.0);
    if (!plain_) {
      // The kit's default box: grey, with a lighter edge.
      p.fillRect(rect(), QColor(86, 86, 86));
      p.setPen(QColor(140, 140, 140));
      // The rectangle is shrunk by one pixel so the one-pixel pen stays inside the widget.
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    DrawPicture(p);
  }

 private:
  bool plain_;
  int alpha_;
};

class PicBoxControl final : public PictureView {
 public:
  // This kind has no properties of its own and no opacity; it just draws the picture.
  PicBoxControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : PictureView(d, w, h, host, p) {
    UpdateShown();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawPicture(p);
  }
};

// The kit's default image button, a light cross on dark, or its picture.
class ImagebuttonExControl final : public PictureView {
 public:
  ImagebuttonExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host,
                       QWidget* p)
      : PictureView(d, w, h, host, p), alpha_(DrawAlpha(d.transparency)) {
    setAttribute(Qt::WA_Hover);
    UpdateShown();
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton)
      return;
    pressed_ = true;
    update();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !pressed_)
      return;
    pressed_ = false;
    update();
    if (rect().contains(e->position().toPoint()) && isEnabled())
      Fire(event::Clicked);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setOpacity(alpha_ / 255.0);
    // With a picture, the state shows only as a white veil while hovered: alpha 30, or 50 when
    // pressed as well.
    if (!picture().empty()) {
      DrawPicture(p);
      if (underMouse())
        p.fillRect(rect(), QColor(255, 255, 255, pressed_ ? 50 : 30));
      return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = pressed_ && underMouse() ? QColor(24, 24, 24)
                        : underMouse()           ? QColor(78, 78, 78)
                                                 : QColor(46, 46, 46);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(face);
    // The half-pixel inset puts the one-pixel outline on pixel centres, inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The cross scales with the shorter side. A 50x30 button gives side 30, a 13.2-pixel cross
    // centred in it, and a stroke of max(1.5, 30/14 ≈ 2.14).
    const qreal side = std::min(width(), height());
    const QRectF cross(QRectF(rect()).center() - QPointF(side * 0.22, side * 0.22),
                       QSizeF(side * 0.44, side * 0.44));
    PaintCross(p, cross, isEnabled() ? QColor(225, 225, 225) : QColor(130, 130, 130),
               std::max(1.5, side / 14));
  }

 private:
  int alpha_;
  bool pressed_ = false;
};

// An edit box: a Qt editor filling the control, single-line or multi-line by
// the control's height, with the clipboard and input methods of Qt's editors.
class EditControl final : public Control {
 public:
  EditControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    // Zero margins let the editor fill the whole control.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // EditboxEx takes the kit font and kit style, and EditBox takes the classic ones.
    const bool kit = d.kind == ControlKind::EditboxEx;
    const QFont& font = kit ? KitFont(d.font) : ClassicFontOf(d.font);
    // The editor kind is fixed at construction and a later resize does not switch it. For a font
    // 17 pixels high the threshold is 40: a height of 40 gives a multi-line editor, and 39 a
    // single line.
    const bool multiline = d.height >= 2 * QFontMetrics(font).height() + 6;
    if (multiline) {
      multi_ = new QPlainTextEdit(this);
      multi_->setPlainText(DisplayText(d.text));
      editor_ = multi_;
    } else {
      single_ = new QLineEdit(this);
      single_->setText(FromGbk(d.text));
      editor_ = single_;
    }
    editor_->setFont(font);
    editor_->setStyleSheet(StyleSheet(d, kit, multiline));
    // The control is the editor's focus proxy, so its own focusInEvent is not reached; this filter
    // sees the editor's focus-in and raises GotFocus instead.
    editor_->installEventFilter(this);
    setFocusProxy(editor_);
    layout->addWidget(editor_);
    UpdateShown();
  }

  bool ReadProperty(int property, Value* out) const override {
    if (property == prop::EditboxExContent) {
      // Exactly one of single_ and multi_ is set by the constructor, so one of the two branches
      // always applies.
      QString text = multi_ != nullptr ? multi_->toPlainText() : single_->text();
      // The program's texts end their lines with CR LF.
      if (multi_ != nullptr)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
      *out = ToGbk(text);
      return true;
    }
    return Control::ReadProperty(property, out);
  }

  bool WriteProperty(int property, const Value& value) override {
    if (property == prop::EditboxExContent) {
      if (!value.IsText())
        return false;
      if (multi_ != nullptr) {
        multi_->setPlainText(DisplayText(value.TextValue()));
      } else {
        single_->setText(FromGbk(value.TextValue()));
      }
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  // Returning false lets the editor still handle every event it is sent.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == editor_ && e->type() == QEvent::FocusIn)
      Fire(event::GotFocus);
    return false;
  }

 private:
  static QString StyleSheet(const ControlData& d, bool kit, bool multiline) {
    const QString type = multiline ? QStringLiteral("QPlainTextEdit") : QStringLiteral("QLineEdit");
    if (!kit) {
      // The classic white edit box with its thin grey frame.
      QColor text = ToQColor(d.colour);
      return QStringLiteral(
                 "%1 { background: white; color: %2; border: 1px solid #7a7a7a; padding: 0 1px; "
                 "selection-background-color: #3399ff; selection-color: white; }")
          .arg(type, text.name());
    }
    // Without a back colour the kit editor uses dark grey. Its alpha is capped at 235, so an
    // opaque setting of 255 still draws at 235.
    QColor back = d.backColour ? ToQColor(*d.backColour) : QColor(22, 22, 22);
    back.setAlpha(std::min(DrawAlpha(d.transparency), 235));
    const QColor text = ToQColor(d.colour);
    return QStringLiteral(
               "%1 { background: rgba(%2,%3,%4,%5); color: %6; border: 1px solid #4a4a4a; "
               "border-radius: 2px; padding: 0 3px; selection-background-color: #2f6f9f; "
               "selection-color: white; }"
               "%1:focus { border-color: #7a7a7a; }")
        .arg(type)
        .arg(back.red())
        .arg(back.green())
        .arg(back.blue())
        .arg(back.alpha())
        .arg(text.name());
  }

  QWidget* editor_ = nullptr;
  QLineEdit* single_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
};

// The kit's group boxes: a panel or a plain frame, holding their children.
class MinutesboxExControl final : public Control {
 public:
  // The skin name "colour-panel" picks the gradient panel; any other skin gives the plain
  // translucent frame.
  MinutesboxExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host,
                      QWidget* p)
      : Control(d, w, h, host, p),
        panel_(d.skin == "colour-panel"),
        alpha_(DrawAlpha(d.transparency)),
        display_(DisplayText(d.caption)),
        font_(KitFont(d.font)) {
    UpdateShown();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(alpha_ / 255.0);
    // A half-pixel inset keeps the antialiased one-pixel outline inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (panel_) {
      QLinearGradient g(r.topLeft(), r.bottomLeft());
      g.setColorAt(0, QColor(34, 52, 64, 225));
      g.setColorAt(1, QColor(20, 32, 42, 225));
      p.setBrush(g);
      p.setPen(QPen(QColor(78, 120, 140), 1));
      p.drawRoundedRect(r, 4, 4);
    } else {
      p.setBrush(QColor(0, 0, 0, 60));
      p.setPen(QPen(QColor(120, 106, 78), 1));
      p.drawRoundedRect(r, 4, 4);
    }
    if (!display_.isEmpty()) {
      p.setFont(font_);
      p.setPen(ToQColor(data().colour));
      // The caption sits 8 pixels in from each side and 4 from the top, inside the frame.
      p.drawText(rect().adjusted(8, 4, -8, 0), Qt::AlignLeft | Qt::AlignTop, display_);
    }
  }

 private:
  bool panel_;
  int alpha_;
  QString display_;
  QFont font_;
};

// The run time's own group box: a classic etched frame with its caption.
class GroupBoxControl final : public Control {
 public:
  GroupBoxControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p), display_(DisplayText(d.caption)), font_(ClassicFontOf(d.font)) {
    UpdateShown();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QFontMetrics fm(font_);
    // With a caption, the frame's top edge moves down half a line, so the line passes through the
    // caption's middle; a font 16 pixels high gives 8.
    const int top = display_.isEmpty() ? 0 : fm.height() / 2;
    // The frame is drawn grey, then white offset by one pixel, giving the etched look; the -2
    // leaves room for that white copy.
    const QRect frame = rect().adjusted(0, top, -2, -2);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(frame);
    p.setPen(Qt::white);
    p.drawRect(frame.translated(1, 1));
    if (!display_.isEmpty()) {
      // The caption box starts 8 pixels in and is 4 pixels wider than the text. It is filled with
      // the parent's window colour, or white without a parent, to hide the frame line behind the
      // text.
      const QRect caption(8, 0, fm.horizontalAdvance(display_) + 4, fm.height());
      p.fillRect(caption,
                 parentWidget() != nullptr ? parentWidget()->palette().window() : Qt::white);
      p.setFont(font_);
      p.setPen(ToQColor(data().colour));
      p.drawText(caption, Qt::AlignCenter, display_);
    }
  }

 private:
  QString display_;
  QFont font_;
};

// The run time's own label.
class LabelControl final : public Control {
 public:
  LabelControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p), display_(DisplayText(d.caption)), font_(ClassicFontOf(d.font)) {
    UpdateShown();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (data().backColour)
      p.fillRect(rect(), ToQColor(*data().backColour));
    int flags = static_cast<int>(LabelAlignment(data().alignment));
    if (data().wordWrap)
      flags |= Qt::TextWordWrap;
    // The classic label is drawn with no glow and no opacity.
    text_.Set(display_, font_, ToQColor(data().colour), flags, {}, size());
    text_.Paint(p, QPointF(0, 0), devicePixelRatioF());
  }

 private:
  QString display_;
  QFont font_;
  TextImage text_;
};

// The balloon-tip control: present, never given a text, never seen.
class QTipControl final : public Control {
 public:
  QTipControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    // The control stays hidden and passes mouse events through, and ShouldShow always returns
    // false, so no Visible write can show it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  bool ShouldShow() const override { return false; }
};

}  // namespace

// Both edit kinds share EditControl. Each widget is created with parent as its Qt parent.
Control* CreateControl(const ControlData& data, WindowId window, std::int32_t handle,
                       ControlHost* host, QWidget* parent) {
  switch (data.kind) {
    case ControlKind::WindowEx:
      return new WindowExControl(data, window, handle, host, parent);
    case ControlKind::ButtonEx:
      return new ButtonExControl(data, window, handle, host, parent);
    case ControlKind::LabelEx:
      return new LabelExControl(data, window, handle, host, parent);
    case ControlKind::PictureEx:
      return new PictureExControl(data, window, handle, host, parent);
    case ControlKind::ImagebuttonEx:
      return new ImagebuttonExControl(data, window, handle, host, parent);
    case ControlKind::EditboxEx:
    case ControlKind::EditBox:
      return new EditControl(data, window, handle, host, parent);
    case ControlKind::MinutesboxEx:
      return new MinutesboxExControl(data, window, handle, host, parent);
    case ControlKind::GroupBox:
      return new GroupBoxControl(data, window, handle, host, parent);
    case ControlKind::PicBox:
      return new PicBoxControl(data, window, handle, host, parent);
    case ControlKind::Label:
      return new LabelControl(data, window, handle, host, parent);
    case ControlKind::QTip:
      return new QTipControl(data, window, handle, host, parent);
  }
  // Reached for a kind missing from the switch, so callers must expect nullptr.
  return nullptr;
}

}  // namespace tangxi::kit
