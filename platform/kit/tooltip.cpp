/*
 * Shows tooltips for controls: one process-wide Service keeps each attached control's look and
 * feeds pointer events to a TooltipMachine, which is given the service as its view and is checked
 * every 500 ms by a timer. Showing renders the look into a premultiplied image at the primary
 * screen's pixel ratio, places it with PlaceTooltip and shows it in one shared, input-transparent
 * window made on first use. Attach must come first: moves for handles the machine does not hold
 * are dropped, and TooltipControlGone forgets a control. The tooltip_testing functions swap the
 * clock and expose the timer, window and shown state.
 */
#include "platform/kit/tooltip.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <climits>
#include <unordered_map>

#include "platform/kit/control.h"
#include "platform/runtime/testing.h"

namespace tangxi::kit {
namespace {

constexpr int kCheckMs = 500;
constexpr int kPadding = 5;
constexpr qreal kTextLeft = 2.5;

int TextFlags(const TooltipLook& look) {
  // Word wrap is on only when a maximum width is set.
  return Qt::AlignLeft | Qt::AlignTop | (look.maxWidth > 0 ? Qt::TextWordWrap : 0);
}

QRect TextExtent(const TooltipLook& look) {
  // Without a maximum width the measuring box is effectively unbounded; with one, the text gets
  // that width less the padding, never below 1.
  const int width = look.maxWidth > 0 ? std::max(1, look.maxWidth - kPadding) : INT_MAX / 4;
  return QFontMetrics(look.font).boundingRect(QRect(0, 0, width, INT_MAX / 4), TextFlags(look),
                                              look.text);
}

// A borderless, topmost, per-pixel transparent window without a taskbar
// button that never takes focus or the mouse (the pointer over it still
// belongs to the control under it).
class TooltipWindow final : public QWidget {
 public:
  TooltipWindow()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    // With a translucent background and no system background, the transparent corners of a rounded
    // tooltip stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }

  void Show(const QImage& image, QPoint at, const QString& text) {
    image_ = image;
    text_ = text;
    // The window takes the image's size in device-independent pixels: at dpr 2 a 200×60 image
    // gives a 100×30 window.
    setGeometry(QRect(at, image.deviceIndependentSize().toSize()));
    show();
    raise();
    update();
  }

  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Source composition copies the image's alpha as it is instead of blending it over earlier
    // contents.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), image_);
  }

 private:
  QImage image_;
  QString text_;
};

class Service final : public TooltipView {
 public:
  // The machine reads the test clock when one is set, else the steady clock in milliseconds.
  Service() : machine_([this] { return clock_ ? clock_() : Steady(); }, this) {}

  static Service& Get() {
    static Service service;
    return service;
  }

  bool Attach(std::int32_t handle, const TooltipLook& look, const TooltipTiming& timing) {
    Control* control = hooks::ControlForHandle(handle);
    // Unknown handles are refused, leaving the machine and looks unchanged.
    if (control == nullptr)
      return false;
    // Movements must reach the control even with no button held.
    control->setMouseTracking(true);
    // Attaching again replaces the control's look.
    looks_[handle] = look;
    StartTimer();
    machine_.Attach(handle, timing);
    return true;
  }

  void Gone(std::int32_t handle) {
    machine_.Remove(handle);
    looks_.erase(handle);
  }

  TooltipMachine& machine() { return machine_; }

  void ShowTooltip(std::int32_t handle, ScreenPoint pointer) override {
    auto it = looks_.find(handle);
    if (it == looks_.end())
      return;
    if (window_ == nullptr) {
      window_ = new TooltipWindow();
      // Clears the pointer when Qt destroys the window, so the next show makes a new one.
      QObject::connect(window_, &QObject::destroyed, [this] { window_ = nullptr; });
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpr = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    const QSize screenSize =
        screen != nullptr ? screen->geometry().size() : QSize(1 << 20, 1 << 20);
    QImage image = RenderTooltip(it->second, dpr);
    const QSize size = TooltipSize(it->second);
    ScreenPoint at = PlaceTooltip(pointer, {size.width(), size.height()},
                                  {screenSize.width(), screenSize.height()});
    window_->Show(image, QPoint(at.x, at.y), it->second.text);
  }

  // The handle is ignored: there is one shared window, so any hide hides it.
  void HideTooltip(std::int32_t) override {
    if (window_ != nullptr)
      window_->hide();
  }

  void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
  bool timerRunning() const { return timer_ != nullptr && timer_->isActive(); }
  QWidget* window() const { return window_; }
  QString shownText() const {
    const TooltipWindow* w = window_;
    if (w == nullptr || !w->isVisible())
      return QString();
    return w->text();
  }

 private:
  static std::int64_t Steady() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // From the first attachment until the program ends.
  void StartTimer() {
    // Made once, and only when an application object exists to own it.
    if (timer_ != nullptr || QCoreApplication::instance() == nullptr)
      return;
    timer_ = new QTimer(QCoreApplication::instance());
    timer_->setInterval(kCheckMs);
    QObject::connect(timer_, &QTimer::timeout, [this] { machine_.Check(); });
    // Clears timer_ when the application deletes the timer, so timerRunning then reports false.
    QObject::connect(timer_, &QObject::destroyed, [this] { timer_ = nullptr; });
    timer_->start();
  }

  TooltipMachine machine_;
  std::function<std::int64_t()> clock_;
  std::unordered_map<std::int32_t, TooltipLook> looks_;
  // Both die with the application at the latest, and say so.
  QTimer* timer_ = nullptr;
  TooltipWindow* window_ = nullptr;
};

ScreenPoint ToScreen(QPoint p) {
  return {p.x(), p.y()};
}

}  // namespace

bool AttachTooltip(std::int32_t handle, const TooltipLook& look, const TooltipTiming& timing) {
  return Service::Get().Attach(handle, look, timing);
}

void TooltipPointerEntered(std::int32_t handle, QPoint global) {
  Service::Get().machine().Enter(handle, ToScreen(global));
}

void TooltipPointerMoved(std::int32_t handle, QPoint global) {
  TooltipMachine& m = Service::Get().machine();
  if (m.Has(handle))
    m.Move(handle, ToScreen(global));
}

void TooltipPointerLeft(std::int32_t handle) {
  Service::Get().machine().Leave(handle);
}

void TooltipControlGone(std::int32_t handle) {
  Service::Get().Gone(handle);
}

QSize TooltipSize(const TooltipLook& look) {
  // Without a maximum width, text measuring 90×14 gives 95×19; the cap matters only when an
  // unbreakable word makes the extent wider than maxWidth.
  QSize size = TextExtent(look).size() + QSize(kPadding, kPadding);
  if (look.maxWidth > 0)
    size.setWidth(std::min(size.width(), look.maxWidth));
  return size;
}

QImage RenderTooltip(const TooltipLook& look, qreal dpr) {
  const QSize size = TooltipSize(look);
  // The image holds size × dpr device pixels and carries dpr, so it paints at size logical pixels.
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // Antialiasing only for rounded shapes keeps square edges crisp.
  p.setRenderHint(QPainter::Antialiasing, look.rounding > 0);
  const QRectF box(QPointF(0, 0), QSizeF(size));
  auto shape = [&](qreal inset) {
    QPainterPath path;
    const QRectF r = box.adjusted(inset, inset, -inset, -inset);
    if (look.rounding > 0) {
      path.addRoundedRect(r, look.rounding, look.rounding);
    } else {
      path.addRect(r);
    }
    return path;
  };
  // The gradient fill is skipped when both of its ends are fully transparent.
  if (look.top.alpha() != 0 || look.bottom.alpha() != 0) {
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, look.top);
    g.setColorAt(1, look.bottom);
    p.fillPath(shape(0), g);
  }
  // Insets of 0.5 and 1.5 centre each 1-pixel pen on a whole pixel row: the border on the
  // outermost row, the inner line one row inside it.
  if (look.border.alpha() != 0)
    p.strokePath(shape(0.5), QPen(look.border, 1));
  if (look.inner.alpha() != 0)
    p.strokePath(shape(1.5), QPen(look.inner, 1));
  const QRect extent = TextExtent(look);
  p.setFont(look.font);
  p.setPen(look.textColour);
  // Centres the text vertically: with a box height of 19 and an extent of 14, the text starts at y
  // 2.5.
  const QRectF textBox(kTextLeft, (size.height() - extent.height()) / 2.0, size.width() - kTextLeft,
                       extent.height());
  p.drawText(textBox, TextFlags(look), look.text);
  return image;
}

namespace tooltip_testing {

void SetClock(std::function<std::int64_t()> clock) {
  Service::Get().SetClock(std::move(clock));
}
// Runs the machine's check at once, without waiting for the timer.
void Check() {
  Service::Get().machine().Check();
}
bool TimerRunning() {
  return Service::Get().timerRunning();
}
QWidget* Window() {
  return Service::Get().window();
}
std::optional<std::int32_t> Shown() {
  return Service::Get().machine().shown();
}
QString ShownText() {
  return Service::Get().shownText();
}
std::size_t Attached() {
  // The number of handles the machine holds.
  return Service::Get().machine().size();
}

}  // namespace tooltip_testing

}  // namespace tangxi::kit
