/*
 * Holds the process-wide Desktop that the free placement functions forward to, and finds the
 * program's own widgets from their handles through a lookup the run time installs. If nothing has
 * been set, the first call creates an InMemoryDesktop. InMemoryDesktop keeps three things: a
 * bottom-to-top stacking vector whose topmost windows sit together at its end, a set of topmost
 * handles, and the foreground handle. Showing, activating, SetForegroundWindow and
 * AddForeignWindow each raise the window within its band and make it the foreground window. Hiding
 * or destroying a window takes it out of the stacking.
 */
#include "platform/win32/desktop.h"

#include <QGuiApplication>
#include <QWidget>

#include <algorithm>

#include "platform/win32/window_placement.h"
#include "platform/win32/x11_desktop.h"

namespace tangxi::win32 {
namespace {

std::unique_ptr<Desktop>& Current() {
  static std::unique_ptr<Desktop> desktop;
  return desktop;
}

OwnWindowLookup g_lookup = nullptr;

}  // namespace

Desktop& CurrentDesktop() {
  auto& d = Current();
  // Created on first use, so calls made before SetDesktop still act on a desktop.
  if (!d)
    d = std::make_unique<InMemoryDesktop>();
  return *d;
}

void SetDesktop(std::unique_ptr<Desktop> desktop) {
  Current() = std::move(desktop);
}

void SetOwnWindowLookup(OwnWindowLookup lookup) {
  g_lookup = lookup;
}

QWidget* OwnWindow(std::int32_t handle) {
  // Handles below kFirstOwnHandle never reach the lookup, and before SetOwnWindowLookup every
  // handle gives null.
  return g_lookup != nullptr && IsOwnHandle(handle) ? g_lookup(handle) : nullptr;
}

// --- InMemoryDesktop -----------------------------------------------------

bool InMemoryDesktop::Known(std::int32_t window) const {
  return OwnWindow(window) != nullptr || FindForeign(window) != nullptr;
}

void InMemoryDesktop::Remove(std::int32_t window) {
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), window), stacking_.end());
  // When the foreground window leaves, the new top of the stacking takes its place, or 0 when
  // nothing is shown. A handle that is not in the stacking leaves both unchanged.
  if (foreground_ == window)
    foreground_ = stacking_.empty() ? 0 : stacking_.back();
}

// Topmost windows form a band above all others; a window goes to the top of
// its own band.
void InMemoryDesktop::PlaceOnTop(std::int32_t window) {
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), window), stacking_.end());
  if (IsTopmost(window)) {
    stacking_.push_back(window);
    return;
  }
  // A non-topmost window goes just below the first topmost one: with [A, B, T] and only T topmost,
  // placing A erases it to give [B, T], then inserts it before T, giving [B, A, T].
  auto firstTopmost = std::find_if(stacking_.begin(), stacking_.end(),
                                   [this](std::int32_t w) { return IsTopmost(w); });
  stacking_.insert(firstTopmost, window);
}

void InMemoryDesktop::OwnWindowShown(std::int32_t handle) {
  if (QWidget* own = OwnWindow(handle))
    own->activateWindow();
  PlaceOnTop(handle);
  foreground_ = handle;
}

void InMemoryDesktop::OwnWindowHidden(std::int32_t handle) {
  Remove(handle);
}

void InMemoryDesktop::OwnWindowDestroyed(std::int32_t handle) {
  Remove(handle);
  // Hiding keeps the topmost mark, so a window shown again returns to the topmost band; only
  // destruction forgets it.
  topmost_.erase(handle);
}

void InMemoryDesktop::OwnWindowActivated(std::int32_t handle) {
  // Activating a window that is not shown does nothing, unlike OwnWindowShown.
  if (StackIndex(handle) < 0)
    return;
  if (QWidget* own = OwnWindow(handle))
    own->activateWindow();
  PlaceOnTop(handle);
  foreground_ = handle;
}

bool InMemoryDesktop::SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y,
                                   int cx, int cy, std::uint32_t flags) {
  if (window == 0 || !Known(window))
    return false;
  // Known has already ensured that either the widget or the foreign record exists. The current
  // rectangle is read first so that a move keeps the size and a resize keeps the position.
  if ((flags & SWP_NOMOVE) == 0 || (flags & SWP_NOSIZE) == 0) {
    QWidget* own = OwnWindow(window);
    QRect r = own != nullptr ? own->geometry() : FindForeign(window)->rect;
    if ((flags & SWP_NOMOVE) == 0)
      r.moveTo(x, y);
    if ((flags & SWP_NOSIZE) == 0)
      r.setSize(QSize(cx, cy));
    MoveWindow(window, r.x(), r.y(), r.width(), r.height());
  }
  if ((flags & SWP_NOZORDER) == 0) {
    if (insertAfter == HWND_TOPMOST) {
      topmost_.insert(window);
      // Only a hidden widget gets the Qt stays-on-top flag; a visible one just gets the mark in
      // topmost_.
      if (QWidget* own = OwnWindow(window); own != nullptr && !own->isVisible()) {
        own->setWindowFlag(Qt::WindowStaysOnTopHint, true);
      }
    } else if (insertAfter == HWND_NOTOPMOST) {
      topmost_.erase(window);
    }
    // A hidden window is not restacked here; its topmost mark takes effect when OwnWindowShown
    // places it.
    if (StackIndex(window) >= 0)
      PlaceOnTop(window);
  }
  return true;
}

bool InMemoryDesktop::MoveWindow(std::int32_t window, int x, int y, int width, int height) {
  if (QWidget* own = OwnWindow(window)) {
    own->move(x, y);
    own->resize(width, height);
    return true;
  }
  for (auto& f : foreign_) {
    if (f.handle == window) {
      f.rect = QRect(x, y, width, height);
      return true;
    }
  }
  return false;
}

bool InMemoryDesktop::SetForegroundWindow(std::int32_t window) {
  if (StackIndex(window) < 0)
    return false;
  if (QWidget* own = OwnWindow(window))
    own->activateWindow();
  PlaceOnTop(window);
  foreground_ = window;
  return true;
}

std::int32_t InMemoryDesktop::AddForeignWindow(const QString& title, const QRect& rect) {
  // Foreign handles count up from nextForeign_, which lies below kFirstOwnHandle, so IsOwnHandle
  // is false for them.
  std::int32_t h = nextForeign_++;
  foreign_.push_back({h, title, rect});
  PlaceOnTop(h);
  foreground_ = h;
  return h;
}

const InMemoryDesktop::Foreign* InMemoryDesktop::FindForeign(std::int32_t handle) const {
  for (const auto& f : foreign_) {
    if (f.handle == handle)
      return &f;
  }
  return nullptr;
}

int InMemoryDesktop::StackIndex(std::int32_t window) const {
  auto it = std::find(stacking_.begin(), stacking_.end(), window);
  return it == stacking_.end() ? -1 : static_cast<int>(it - stacking_.begin());
}

std::unique_ptr<Desktop> MakeDesktopForPlatform() {
  // If X11Desktop::Create returns null, even on xcb, the in-memory desktop is used.
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto x11 = X11Desktop::Create()) {
      return x11;
    }
  }
  return std::make_unique<InMemoryDesktop>();
}

}  // namespace tangxi::win32

namespace tangxi {

bool SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y, int cx, int cy,
                  std::uint32_t flags) {
  return win32::CurrentDesktop().SetWindowPos(window, insertAfter, x, y, cx, cy, flags);
}

// The repaint argument has no effect here.
bool MoveWindow(std::int32_t window, int x, int y, int width, int height, bool /*repaint*/) {
  return win32::CurrentDesktop().MoveWindow(window, x, y, width, height);
}

std::int32_t GetForegroundWindow() {
  return win32::CurrentDesktop().GetForegroundWindow();
}

bool SetForegroundWindow(std::int32_t window) {
  return win32::CurrentDesktop().SetForegroundWindow(window);
}

}  // namespace tangxi
