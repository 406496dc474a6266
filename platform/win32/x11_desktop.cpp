#include "platform/win32/x11_desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/win32/window_placement.h"

// Xlib comes last: its macros (None, Bool, Status, ...) clash with Qt's headers.
#include <X11/Xlib.h>

namespace tangxi::win32 {
namespace {

constexpr std::int32_t kHwndTop = 0;
constexpr std::int32_t kHwndBottom = 1;

// X11 resource ids stay below 2^29; a handle from there up is not a window
// of another program.
constexpr std::int32_t kXIdLimit = 0x20000000;

// EWMH source indications. Window managers obey a pager (2) where they may
// refuse an application (1) that asks for the focus or a layer.
constexpr long kSourceApplication = 1;
constexpr long kSourcePager = 2;
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

// Frames and nested windows are shallow; the bound only guards against a
// tree that changes under our feet.
constexpr int kMaxTreeDepth = 16;

// The X11 window of a widget, 0 while it has none. Qt may replace the X11
// window under the same QWindow (it does so to change the stays-on-top hint of
// a hidden window) without telling the widget, so the QWindow is asked.
unsigned long XWindowOf(const QWidget* widget) {
  const QWindow* window = widget->windowHandle();
  return window != nullptr && window->handle() != nullptr ? window->winId() : 0;
}

int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// Xlib's default error handler ends the process, and another program's window
// may vanish at any moment. The requests made meanwhile have replies, whose
// status tells the failure.
class QuietErrors {
 public:
  QuietErrors() : previous_(XSetErrorHandler(IgnoreError)) {}
  ~QuietErrors() { XSetErrorHandler(previous_); }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  XErrorHandler previous_;
};

// The items of a 32-bit list property, empty when it is missing or of
// another type.
std::vector<unsigned long> ReadList(Display* display, Window window, Atom property, Atom type) {
  QuietErrors quiet;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) != Success) {
    return items;
  }
  if (data != nullptr && actualType == type && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr)
    XFree(data);
  return items;
}

}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::Create() {
  auto* app = qGuiApp;
  if (app == nullptr)
    return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->display() == nullptr)
    return nullptr;
  return std::unique_ptr<X11Desktop>(new X11Desktop(x11->display()));
}

X11Desktop::X11Desktop(Display* display) : display_(display) {
  root_ = XDefaultRootWindow(display_);
  const char* names[] = {"_NET_ACTIVE_WINDOW", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", "ATOM",
                         "WINDOW"};
  Atom atoms[std::size(names)] = {};
  XInternAtoms(display_, const_cast<char**>(names), static_cast<int>(std::size(names)), False,
               atoms);
  netActiveWindow_ = atoms[0];
  netWmState_ = atoms[1];
  netWmStateAbove_ = atoms[2];
  atomType_ = atoms[3];
  windowType_ = atoms[4];
}

// --- what the run time tells us -------------------------------------------

// The run time shows and activates through the desktop: a window shown or
// activated comes to the front and takes the focus, as on Windows.
void X11Desktop::OwnWindowShown(std::int32_t handle) {
  own_.insert(handle);
  if (QWidget* w = OwnWindow(handle)) {
    w->raise();
    w->activateWindow();
  }
}

void X11Desktop::OwnWindowActivated(std::int32_t handle) {
  own_.insert(handle);
  if (QWidget* w = OwnWindow(handle)) {
    w->raise();
    w->activateWindow();
  }
}

void X11Desktop::OwnWindowHidden(std::int32_t handle) {
  auto it = aboveWhileShown_.find(handle);
  if (it == aboveWhileShown_.end())
    return;
  // Window managers drop the state of a withdrawn window; Qt writes the flag
  // back before the window is mapped again.
  QWidget* widget = OwnWindow(handle);
  if (widget != nullptr && !widget->isVisible()) {
    widget->setWindowFlag(Qt::WindowStaysOnTopHint, it->second);
  }
  aboveWhileShown_.erase(it);
}

void X11Desktop::OwnWindowDestroyed(std::int32_t handle) {
  own_.erase(handle);
  aboveWhileShown_.erase(handle);
}

// --- placement --------------------------------------------------------------

bool X11Desktop::SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y, int cx,
                              int cy, std::uint32_t flags) {
  QWidget* widget = IsOwnHandle(window) ? OwnWindow(window) : nullptr;
  if (widget == nullptr && !ForeignExists(window))
    return false;

  bool move = (flags & SWP_NOMOVE) == 0;
  bool size = (flags & SWP_NOSIZE) == 0;
  if (widget != nullptr) {
    if (move)
      widget->move(x, y);
    if (size)
      widget->resize(cx, cy);
  } else if (move && size) {
    XMoveResizeWindow(display_, static_cast<XId>(window), x, y,
                      static_cast<unsigned>(std::max(cx, 1)),
                      static_cast<unsigned>(std::max(cy, 1)));
  } else if (move) {
    XMoveWindow(display_, static_cast<XId>(window), x, y);
  } else if (size) {
    XResizeWindow(display_, static_cast<XId>(window), static_cast<unsigned>(std::max(cx, 1)),
                  static_cast<unsigned>(std::max(cy, 1)));
  }

  if ((flags & SWP_NOZORDER) == 0) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      SetAbove(window, insertAfter == HWND_TOPMOST);
    } else if (insertAfter == kHwndTop || insertAfter == kHwndBottom) {
      bool top = insertAfter == kHwndTop;
      if (widget != nullptr && top) {
        widget->raise();
      } else if (widget != nullptr) {
        widget->lower();
      } else if (top) {
        XRaiseWindow(display_, static_cast<XId>(window));
      } else {
        XLowerWindow(display_, static_cast<XId>(window));
      }
    }
  }
  XFlush(display_);
  return true;
}

// Ours before it is shown: the Qt flag, which Qt turns into the window's
// state before mapping it, so it appears in the upper layer at once. Ours on
// screen and others': a request to the window manager, which owns the layers.
void X11Desktop::SetAbove(std::int32_t window, bool above) {
  if (QWidget* widget = OwnWindow(window)) {
    if (!widget->isVisible()) {
      widget->setWindowFlag(Qt::WindowStaysOnTopHint, above);
      aboveWhileShown_.erase(window);
      return;
    }
    aboveWhileShown_[window] = above;
    SendToWindowManager(XWindowOf(widget), netWmState_, above ? kStateAdd : kStateRemove,
                        static_cast<long>(netWmStateAbove_), 0, kSourceApplication);
    widget->raise();
    return;
  }
  SendToWindowManager(static_cast<XId>(window), netWmState_, above ? kStateAdd : kStateRemove,
                      static_cast<long>(netWmStateAbove_), 0, kSourcePager);
  XRaiseWindow(display_, static_cast<XId>(window));
}

bool X11Desktop::MoveWindow(std::int32_t window, int x, int y, int width, int height) {
  if (IsOwnHandle(window)) {
    QWidget* widget = OwnWindow(window);
    if (widget == nullptr)
      return false;
    // Qt's move places the frame, as Win32 does; the size is the widget's.
    widget->move(x, y);
    widget->resize(width, height);
  } else {
    if (!ForeignExists(window))
      return false;
    XMoveResizeWindow(display_, static_cast<XId>(window), x, y,
                      static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
  }
  XFlush(display_);
  return true;
}

// --- foreground ---------------------------------------------------------------

std::int32_t X11Desktop::GetForegroundWindow() {
  std::vector<unsigned long> active = ReadList(display_, root_, netActiveWindow_, windowType_);
  if (active.empty() || active[0] == 0)
    return 0;
  if (std::int32_t own = OwnHandleOf(active[0]); own != 0)
    return own;
  return active[0] < static_cast<unsigned long>(kXIdLimit) ? static_cast<std::int32_t>(active[0])
                                                           : 0;
}

bool X11Desktop::SetForegroundWindow(std::int32_t window) {
  if (IsOwnHandle(window)) {
    QWidget* widget = OwnWindow(window);
    if (widget == nullptr || !widget->isVisible())
      return false;
    widget->raise();
    widget->activateWindow();
  } else {
    if (!ForeignExists(window))
      return false;
    SendToWindowManager(static_cast<XId>(window), netActiveWindow_, kSourcePager, CurrentTime, 0,
                        0);
    XRaiseWindow(display_, static_cast<XId>(window));
  }
  XFlush(display_);
  return true;
}

bool X11Desktop::IsTopmost(std::int32_t window) const {
  if (IsOwnHandle(window)) {
    QWidget* widget = OwnWindow(window);
    if (widget == nullptr)
      return false;
    if (XId x = XWindowOf(widget); widget->isVisible() && x != 0) {
      return HasAboveState(x);
    }
    return widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  }
  return ForeignExists(window) && HasAboveState(static_cast<XId>(window));
}

// --- helpers ----------------------------------------------------------------

bool X11Desktop::ForeignExists(std::int32_t window) const {
  if (window <= 0 || window >= kXIdLimit)
    return false;
  QuietErrors quiet;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display_, static_cast<XId>(window), &attributes) != 0;
}

X11Desktop::XId X11Desktop::OwnXWindow(std::int32_t handle) {
  QWidget* widget = OwnWindow(handle);
  return widget != nullptr ? XWindowOf(widget) : 0;
}

X11Desktop::XId X11Desktop::Parent(XId window) const {
  QuietErrors quiet;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0)
    return 0;
  if (children != nullptr)
    XFree(children);
  return parent;
}

// The window manager names the client window it activated, but a frame or a
// window inside ours (a native child widget) may stand for it too.
std::int32_t X11Desktop::OwnHandleOf(XId window) const {
  std::map<XId, std::int32_t> ours;
  for (std::int32_t h : own_) {
    if (XId x = OwnXWindow(h); x != 0)
      ours[x] = h;
  }
  if (ours.empty())
    return 0;
  int depth = 0;
  for (XId w = window; w != 0 && w != root_ && depth < kMaxTreeDepth; w = Parent(w), ++depth) {
    if (auto it = ours.find(w); it != ours.end())
      return it->second;
  }
  for (const auto& [x, h] : ours) {
    depth = 0;
    for (XId w = Parent(x); w != 0 && w != root_ && depth < kMaxTreeDepth; w = Parent(w), ++depth) {
      if (w == window)
        return h;
    }
  }
  return 0;
}

bool X11Desktop::HasAboveState(XId window) const {
  std::vector<unsigned long> states = ReadList(display_, window, netWmState_, atomType_);
  return std::find(states.begin(), states.end(), netWmStateAbove_) != states.end();
}

void X11Desktop::SendToWindowManager(XId window, XId messageType, long l0, long l1, long l2,
                                     long l3) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = messageType;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace tangxi::win32
