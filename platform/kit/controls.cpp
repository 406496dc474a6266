// The control kinds of the window data, one widget class each.
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/kit/control.h"
#include "platform/kit/pictures.h"
#include "platform/kit/text.h"
#include "platform/runtime/resources.h"

namespace tangxi::kit {
namespace {

QColor ToQColor(Colour c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont ToQFont(const FontData& f) {
  QFont font(QString::fromStdString(f.face));
  font.setPixelSize(f.pixelSize);
  font.setBold(f.bold);
  font.setUnderline(f.underline);
  return font;
}

Qt::Alignment LabelAlignment(int value) {
  if (value < 0 || value > 8)
    return Qt::AlignLeft | Qt::AlignTop;
  static constexpr Qt::AlignmentFlag kH[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static constexpr Qt::AlignmentFlag kV[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  return kH[value / 3] | kV[value % 3];
}

ByteSet StoredPicture(const std::string& path) {
  return path.empty() ? ByteSet() : ByteSet::Borrow(FindEmbeddedFile(path));
}

// The window's skin unit: it configures the window (see WindowHost) and draws
// nothing of its own.
class WindowExControl final : public Control {
 public:
  using Control::Control;
  void Init() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
};

class ButtonExControl final : public Control {
 public:
  ButtonExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p), caption_(d.caption), shown_(d.shown) {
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
      if (!value.IsText())
        return false;
      caption_ = value.TextValue();
      update();
      return true;
    }
    if (property == prop::ButtonExShown) {
      if (!value.IsInt())
        return false;
      shown_ = value.Int() != 0;
      UpdateShown();
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  bool ShouldShow() const override { return visibleSetting() && shown_; }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      pressed_ = true;
      update();
    }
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
    p.setRenderHint(QPainter::Antialiasing);
    QColor face = pressed_       ? QColor(60, 60, 60)
                  : underMouse() ? QColor(90, 90, 90)
                                 : QColor(72, 72, 72);
    if (!isEnabled())
      face = QColor(110, 110, 110);
    p.fillRect(rect(), face);
    p.setPen(QColor(160, 140, 100));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(ToQFont(data().font));
    p.setPen(ToQColor(data().colour));
    p.drawText(rect(), Qt::AlignCenter, FromGbk(caption_));
  }

 private:
  Text caption_;
  bool shown_;
  bool pressed_ = false;
};

class LabelExControl final : public Control {
 public:
  LabelExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p), caption_(d.caption), alignment_(d.alignment) {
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

  bool WriteProperty(int property, const Value& value) override {
    if (property == prop::LabelExCaption) {
      if (!value.IsText())
        return false;
      caption_ = value.TextValue();
      update();
      return true;
    }
    if (property == prop::LabelExAlignment) {
      if (!value.IsInt())
        return false;
      alignment_ = value.Int();
      update();
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) {
      QPoint pos = e->position().toPoint();
      Fire(event::Feedback, pos.x(), pos.y());
    }
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (data().backColour)
      p.fillRect(rect(), ToQColor(*data().backColour));
    p.setFont(ToQFont(data().font));
    p.setPen(ToQColor(data().colour));
    int flags = static_cast<int>(LabelAlignment(alignment_));
    if (data().wordWrap)
      flags |= Qt::TextWordWrap;
    p.drawText(rect(), flags, FromGbk(caption_));
  }

 private:
  Text caption_;
  int alignment_;
};

// Shows a picture fitted to the box; the box never changes size.
class PictureView : public Control {
 public:
  PictureView(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    SetPicture(StoredPicture(d.picture));
    UpdateShown();
  }

 protected:
  void SetPicture(ByteSet bytes) {
    picture_ = std::move(bytes);
    image_ = picture_.empty() ? nullptr : DecodePicture(picture_.bytes());
    update();
  }
  const ByteSet& picture() const { return picture_; }

  void DrawPicture(QPainter& p) const {
    if (image_ == nullptr)
      return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRectF target = rect();
    if (data().fit == "zoom") {
      QSizeF s = QSizeF(image_->size()).scaled(size(), Qt::KeepAspectRatio);
      target = QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    } else if (data().fit == "centre") {
      target =
          QRectF(QPointF((width() - image_->width()) / 2.0, (height() - image_->height()) / 2.0),
                 QSizeF(image_->size()));
    }
    p.drawImage(target, *image_);
  }

 private:
  ByteSet picture_;
  std::shared_ptr<const QImage> image_;
};

class PictureExControl final : public PictureView {
 public:
  PictureExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : PictureView(d, w, h, host, p) {
    setMouseTracking(true);
  }

  bool ReadProperty(int property, Value* out) const override {
    if (property == prop::PictureExPicture) {
      *out = picture();
      return true;
    }
    return Control::ReadProperty(property, out);
  }

  bool WriteProperty(int property, const Value& value) override {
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
    if (data().skin.empty()) {
      p.fillRect(rect(), QColor(128, 128, 128));
      p.setPen(QColor(180, 180, 180));
      p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    DrawPicture(p);
  }
};

class PicBoxControl final : public PictureView {
 public:
  using PictureView::PictureView;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    DrawPicture(p);
  }
};

class ImagebuttonExControl final : public Control {
 public:
  ImagebuttonExControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host,
                       QWidget* p)
      : Control(d, w, h, host, p) {
    setAttribute(Qt::WA_Hover);
    UpdateShown();
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { pressed_ = e->button() == Qt::LeftButton; }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !pressed_)
      return;
    pressed_ = false;
    if (rect().contains(e->position().toPoint()) && isEnabled())
      Fire(event::Clicked);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), underMouse() ? QColor(70, 70, 70) : QColor(40, 40, 40));
    p.setPen(QPen(QColor(220, 220, 220), 2));
    QRectF r =
        QRectF(rect()).adjusted(width() * 0.3, height() * 0.3, -width() * 0.3, -height() * 0.3);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
  }

 private:
  bool pressed_ = false;
};

// An edit box: a Qt editor filling the control, single-line or multi-line by
// the control's height.
class EditControl final : public Control {
 public:
  EditControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const bool multiline = d.height >= 2 * d.font.pixelSize + 8;
    if (multiline) {
      multi_ = new QPlainTextEdit(this);
      multi_->setPlainText(FromGbk(d.text));
      editor_ = multi_;
    } else {
      single_ = new QLineEdit(this);
      single_->setText(FromGbk(d.text));
      editor_ = single_;
    }
    editor_->setFont(ToQFont(d.font));
    if (d.kind == ControlKind::EditboxEx) {
      QPalette pal = editor_->palette();
      pal.setColor(QPalette::Text, ToQColor(d.colour));
      editor_->setPalette(pal);
    }
    editor_->installEventFilter(this);
    setFocusProxy(editor_);
    layout->addWidget(editor_);
    UpdateShown();
  }

  bool ReadProperty(int property, Value* out) const override {
    if (property == prop::EditboxExContent) {
      *out = ToGbk(multi_ != nullptr ? multi_->toPlainText() : single_->text());
      return true;
    }
    return Control::ReadProperty(property, out);
  }

  bool WriteProperty(int property, const Value& value) override {
    if (property == prop::EditboxExContent) {
      if (!value.IsText())
        return false;
      if (multi_ != nullptr) {
        multi_->setPlainText(FromGbk(value.TextValue()));
      } else {
        single_->setText(FromGbk(value.TextValue()));
      }
      return true;
    }
    return Control::WriteProperty(property, value);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == editor_ && e->type() == QEvent::FocusIn)
      Fire(event::GotFocus);
    return false;
  }

 private:
  QWidget* editor_ = nullptr;
  QLineEdit* single_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
};

// Group boxes: containers that draw a frame or panel around their children.
class GroupControl final : public Control {
 public:
  GroupControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    UpdateShown();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (kind() == ControlKind::MinutesboxEx) {
      p.fillRect(rect(), QColor(30, 30, 30, 120));
    }
    p.setPen(kind() == ControlKind::GroupBox ? QColor(190, 190, 190) : QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!data().caption.empty()) {
      p.setFont(ToQFont(data().font.face.empty() ? FontData{"SimSun", 12} : data().font));
      p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                 FromGbk(data().caption));
    }
  }
};

class LabelControl final : public Control {
 public:
  LabelControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    UpdateShown();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (data().backColour)
      p.fillRect(rect(), ToQColor(*data().backColour));
    p.setFont(ToQFont(data().font.face.empty() ? FontData{"SimSun", 12} : data().font));
    p.setPen(ToQColor(data().colour));
    int flags = static_cast<int>(LabelAlignment(data().alignment));
    if (data().wordWrap)
      flags |= Qt::TextWordWrap;
    p.drawText(rect(), flags, FromGbk(data().caption));
  }
};

// The balloon-tip control: present, never given a text, never seen.
class QTipControl final : public Control {
 public:
  QTipControl(const ControlData& d, WindowId w, std::int32_t h, ControlHost* host, QWidget* p)
      : Control(d, w, h, host, p) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  bool ShouldShow() const override { return false; }
};

}  // namespace

Control* CreateControl(const ControlData& data, WindowId window, std::int32_t handle,
                       ControlHost* host, QWidget* parent) {
  switch (data.kind) {
    case ControlKind::WindowEx: {
      auto* c = new WindowExControl(data, window, handle, host, parent);
      c->Init();
      return c;
    }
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
    case ControlKind::GroupBox:
      return new GroupControl(data, window, handle, host, parent);
    case ControlKind::PicBox:
      return new PicBoxControl(data, window, handle, host, parent);
    case ControlKind::Label:
      return new LabelControl(data, window, handle, host, parent);
    case ControlKind::QTip:
      return new QTipControl(data, window, handle, host, parent);
  }
  return nullptr;
}

}  // namespace tangxi::kit
