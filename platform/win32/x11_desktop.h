// The desktop of a real X11 screen. Our own windows are Qt widgets; another
// program's window is addressed by its X11 window id, and what the window
// manager decides (the active window, the layer above the others) is asked
// for and read through the EWMH conventions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/win32/desktop.h"

struct _XDisplay;

namespace tangxi::win32 {

class X11Desktop final : public Desktop {
 public:
  // Null unless Qt runs on xcb with an Xlib display.
  static std::unique_ptr<X11Desktop> Create();

  void OwnWindowShown(std::int32_t handle) override;
  void OwnWindowHidden(std::int32_t handle) override;
  void OwnWindowDestroyed(std::int32_t handle) override;
  void OwnWindowActivated(std::int32_t handle) override;

  bool SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y, int cx, int cy,
                    std::uint32_t flags) override;
  bool MoveWindow(std::int32_t window, int x, int y, int width, int height) override;
  std::int32_t GetForegroundWindow() override;
  bool SetForegroundWindow(std::int32_t window) override;
  bool IsTopmost(std::int32_t window) const override;

 private:
  using XId = unsigned long;

  explicit X11Desktop(_XDisplay* display);

  bool ForeignExists(std::int32_t window) const;
  // The X11 window of one of our widgets, 0 while it has none.
  static XId OwnXWindow(std::int32_t handle);
  std::int32_t OwnHandleOf(XId window) const;
  XId Parent(XId window) const;
  bool HasAboveState(XId window) const;
  void SetAbove(std::int32_t window, bool above);
  void SendToWindowManager(XId window, XId messageType, long l0, long l1, long l2, long l3) const;

  _XDisplay* display_;
  XId root_ = 0;
  XId netActiveWindow_ = 0;
  XId netWmState_ = 0;
  XId netWmStateAbove_ = 0;
  XId atomType_ = 0;
  XId windowType_ = 0;
  // Our windows the run time has told us about, for finding them by X11 id.
  std::set<std::int32_t> own_;
  // The layer last asked for on our shown windows, carried into the Qt flag
  // when they are hidden, so that showing them again keeps it.
  std::map<std::int32_t, bool> aboveWhileShown_;
};

}  // namespace tangxi::win32
