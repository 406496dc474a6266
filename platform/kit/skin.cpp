/*
 * Dresses top-level windows: ApplyWindowLook sets the font, icon and palette once, ApplyWindowSkin
 * attaches a WindowSkin to a run-time window host that has a WindowEx unit, and PaintWindow then
 * draws through that skin or, without one, fills the plain background colour. A static map from
 * window to skin lets PaintWindow find the skin. The skin is a child QObject of its window, so it
 * is destroyed with it, and its destructor removes the map entry. The skin filters the window's
 * own events to place the title-bar buttons on each resize and to start a system move when the
 * title bar is pressed.
 */
#include "platform/kit/skin.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>

#include <unordered_map>

#include "platform/kit/fonts.h"
#include "platform/kit/look.h"
#include "platform/kit/pictures.h"
#include "platform/kit/text.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/window_host.h"

namespace tangxi::kit {
namespace {

// Skin background used when neither the unit nor the window data gives a back colour.
constexpr QColor kCharcoal(38, 38, 38);
constexpr QColor kPlainWindow(255, 255, 255);
// Presses above this height on a border-type-4 window start a system move.
constexpr int kTitleBarHeight = 40;
constexpr int kTitleButton = 24;

// A title-bar button of border type 4: a white bar (minimise) or cross
// (close) on a square that lights up under the pointer.
class TitleButton final : public QWidget {
 public:
  enum class Kind { Minimise, Close };

  // WA_Hover makes Qt repaint the button as the pointer enters and leaves it, so the highlight
  // drawn in paintEvent follows the pointer.
  TitleButton(Kind kind, QWidget* window) : QWidget(window), kind_(kind), window_(window) {
    setAttribute(Qt::WA_Hover);
    resize(kTitleButton, kTitleButton);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton)
      pressed_ = true;
    update();
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    // A click needs the left button pressed on this button and released still inside it; releasing
    // outside cancels it.
    const bool click =
        pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    update();
    if (!click)
      return;
    if (kind_ == Kind::Minimise) {
      window_->showMinimized();
    } else if (auto* host = dynamic_cast<rt::WindowHost*>(window_)) {
      // The run time destroys the window; no handler of the program runs.
      host->RequestClose();
    } else {
      window_->close();
    }
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
      const bool close = kind_ == Kind::Close;
      // Close lights red and minimise a faint white; both grow more opaque while pressed (alpha
      // 255 over 200, 70 over 40).
      QColor back = close ? QColor(200, 40, 40, pressed_ ? 255 : 200)
                          : QColor(255, 255, 255, pressed_ ? 70 : 40);
      p.fillRect(rect(), back);
    }
    const QRectF r(rect());
    if (kind_ == Kind::Minimise) {
      p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
      p.drawLine(QPointF(r.width() * 0.28, r.height() * 0.5),
                 QPointF(r.width() * 0.72, r.height() * 0.5));
    } else {
      // The cross fills the middle 44% of the square with 28% left on each side, the same span as
      // the minimise bar.
      const QRectF cross(r.width() * 0.28, r.height() * 0.28, r.width() * 0.44, r.height() * 0.44);
      PaintCross(p, cross, Qt::white, 2);
    }
  }

 private:
  Kind kind_;
  QWidget* window_;
  bool pressed_ = false;
};

// What the kit keeps for one skinned window: its colours and title, the
// background picture scaled to the window, the title-bar buttons, and the
// dragging of a title-bar window.
class WindowSkin final : public QObject {
 public:
  // The window is the skin's parent and owns it; unit_ is only a reference, so the unit must
  // outlive the window.
  WindowSkin(QWidget& window, const ControlData& unit, const WindowData& data)
      : QObject(&window), window_(window), unit_(unit) {
    Skins()[&window] = this;
    // The unit's back colour wins over the window data's; with neither, the charcoal default
    // stays.
    if (unit.backColour) {
      background_ = ToQColor(*unit.backColour);
    } else if (data.backColour) {
      background_ = ToQColor(*data.backColour);
    }
    // Only a view of the embedded bytes is kept; Paint decodes and scales them when first needed.
    if (!unit.background.empty())
      picture_ = FindEmbeddedFile(unit.background);
    title_ = DisplayText(unit.title);
    // An empty face means the unit names no font, so the kit's default font is used.
    titleFont_ = unit.titleFont.face.empty() ? DefaultFont() : ResolveFont(unit.titleFont);
    // Only border type 4 gets title-bar buttons, each one only when the unit asks for it.
    if (unit.borderType == 4) {
      if (unit.closeButton)
        close_ = new TitleButton(TitleButton::Kind::Close, &window);
      if (unit.minimizeButton)
        minimise_ = new TitleButton(TitleButton::Kind::Minimise, &window);
      PlaceButtons();
    }
    window.installEventFilter(this);
  }

  // Removes the map entry so Of never hands out a destroyed skin.
  ~WindowSkin() override { Skins().erase(&window_); }

  static WindowSkin* Of(const QWidget& window) {
    auto it = Skins().find(&window);
    return it == Skins().end() ? nullptr : it->second;
  }

  void Paint(QPainter& p) {
    const QRect r = window_.rect();
    p.fillRect(r, background_);
    if (!picture_.empty()) {
      // scaledFor_ is recorded even when the decode fails, so a picture that does not decode is
      // not retried until the window size changes.
      if (scaled_ == nullptr || scaledFor_ != r.size()) {
        // Covers the window keeping the picture's proportions; scaled once
        // per window size.
        scaledFor_ = r.size();
        if (auto source = DecodePicture(picture_)) {
          // E.g. a 200×100 picture in a 300×300 window: expanding by the larger factor (3) gives
          // 600×300, which covers the whole window.
          QSize cover = source->size().scaled(r.size(), Qt::KeepAspectRatioByExpanding);
          scaled_ = ScaledPicture(picture_, cover, Fit::Stretch, window_.devicePixelRatioF());
        }
      }
      if (scaled_ != nullptr) {
        const QSize s = scaled_->deviceIndependentSize().toSize();
        // Centres the cover image: in the example above x is (300 − 600) / 2 = −150, so equal
        // parts spill off both sides.
        p.drawImage(QPoint((r.width() - s.width()) / 2, (r.height() - s.height()) / 2), *scaled_);
      }
    }
    // Border types 3 and 4 get a one-pixel grey frame; the −1 adjustment keeps its right and
    // bottom edges inside the window.
    if (unit_.borderType == 3 || unit_.borderType == 4) {
      p.setPen(QColor(72, 72, 72));
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (unit_.borderType == 4 && !title_.isEmpty()) {
      p.setFont(titleFont_);
      p.setPen(ToQColor(unit_.titleColour));
      // The title starts at x 48 and stops 64 pixels (two buttons of 24 plus 8 each) short of the
      // right edge.
      p.drawText(QRect(48, 16, r.width() - 48 - 2 * (kTitleButton + 8), kTitleButton),
                 Qt::AlignLeft | Qt::AlignVCenter, title_);
    }
  }

 protected:
  // Watches only its own window and always returns false, so the window still receives and handles
  // every event.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &window_)
      return false;
    if (e->type() == QEvent::Resize) {
      PlaceButtons();
    } else if (e->type() == QEvent::MouseButtonPress && unit_.borderType == 4) {
      // A title-bar window moves when its title bar is dragged.
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && m->position().y() < kTitleBarHeight &&
          window_.windowHandle() != nullptr) {
        window_.windowHandle()->startSystemMove();
      }
    }
    return false;
  }

 private:
  static std::unordered_map<const QWidget*, WindowSkin*>& Skins() {
    static std::unordered_map<const QWidget*, WindowSkin*> skins;
    return skins;
  }

  void PlaceButtons() {
    // The first button sits 8 pixels from the right edge, each further one 28 pixels (24 wide plus
    // a 4-pixel gap) to its left; close is placed first.
    int x = window_.width() - 8 - kTitleButton;
    for (TitleButton* b : {close_, minimise_}) {
      if (b == nullptr)
        continue;
      b->move(x, 16);
      // Raised above the window's other children each time it is placed.
      b->raise();
      x -= kTitleButton + 4;
    }
  }

  QWidget& window_;
  const ControlData& unit_;
  QColor background_ = kCharcoal;
  std::span<const std::uint8_t> picture_;
  std::shared_ptr<const QImage> scaled_;
  QSize scaledFor_;
  QString title_;
  QFont titleFont_;
  TitleButton* close_ = nullptr;
  TitleButton* minimise_ = nullptr;
};

}  // namespace

void ApplyWindowLook(QWidget& window, const WindowData& data) {
  window.setAutoFillBackground(false);
  // Tells Qt the window paints every pixel itself, which PaintWindow does by filling the whole
  // rect, so Qt skips erasing it first.
  window.setAttribute(Qt::WA_OpaquePaintEvent);
  window.setFont(DefaultFont());
  QIcon icon;
  if (!data.icon.empty())
    icon = DecodeIcon(FindEmbeddedFile(data.icon));
  if (icon.isNull()) {
    // A window without an icon of its own shows its skin unit's small picture.
    for (const auto& c : data.controls) {
      // Only the first WindowEx control with a picture supplies the icon.
      if (c.kind == ControlKind::WindowEx && !c.picture.empty()) {
        icon = DecodeIcon(FindEmbeddedFile(c.picture));
        break;
      }
    }
  }
  if (!icon.isNull())
    window.setWindowIcon(icon);
  // The plain windows' own controls draw on the window's colour.
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, data.backColour ? ToQColor(*data.backColour) : kPlainWindow);
  window.setPalette(palette);
}

void ApplyWindowSkin(QWidget& window, const ControlData& windowEx) {
  auto* host = dynamic_cast<rt::WindowHost*>(&window);
  // Only run-time window hosts get a skin, and at most one each; a second call is ignored.
  if (host == nullptr || WindowSkin::Of(window) != nullptr)
    return;
  new WindowSkin(window, windowEx, host->data());
}

void PaintWindow(QPainter& painter, const QWidget& window, const WindowData& data,
                 const ControlData* windowEx) {
  if (windowEx != nullptr) {
    // A WindowEx unit whose window has no registered skin falls back to the plain fill below.
    if (WindowSkin* skin = WindowSkin::Of(window)) {
      skin->Paint(painter);
      return;
    }
  }
  painter.fillRect(window.rect(), data.backColour ? ToQColor(*data.backColour) : kPlainWindow);
}

}  // namespace tangxi::kit
