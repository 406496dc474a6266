// The desktop the placement calls act on. The program's own windows are Qt
// widgets found through their handles; other programs' windows are the
// desktop's own business.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class QWidget;

namespace tangxi::win32 {

// Our handles live above every X11 resource id (which stay below 2^29), so
// they never collide with another program's window.
inline constexpr std::int32_t kFirstOwnHandle = 0x40000000;
inline bool IsOwnHandle(std::int32_t h) {
  return h >= kFirstOwnHandle;
}

class Desktop {
 public:
  virtual ~Desktop() = default;

  // The run time tells the desktop about its own top-level windows. A window
  // shown or activated comes to the front of its band and becomes the
  // foreground window.
  virtual void OwnWindowShown(std::int32_t handle) = 0;
  virtual void OwnWindowHidden(std::int32_t handle) = 0;
  virtual void OwnWindowDestroyed(std::int32_t handle) = 0;
  virtual void OwnWindowActivated(std::int32_t handle) = 0;

  virtual bool SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y, int cx,
                            int cy, std::uint32_t flags) = 0;
  virtual bool MoveWindow(std::int32_t window, int x, int y, int width, int height) = 0;
  virtual std::int32_t GetForegroundWindow() = 0;
  virtual bool SetForegroundWindow(std::int32_t window) = 0;
  virtual bool IsTopmost(std::int32_t window) const = 0;
};

// The desktop in use; the run time picks it when it starts.
Desktop& CurrentDesktop();
void SetDesktop(std::unique_ptr<Desktop> desktop);
// The X11 desktop when Qt runs on xcb, else the in-memory one.
std::unique_ptr<Desktop> MakeDesktopForPlatform();

// The widget of one of our top-level windows, or null. Set by the run time.
using OwnWindowLookup = QWidget* (*)(std::int32_t handle);
void SetOwnWindowLookup(OwnWindowLookup lookup);
QWidget* OwnWindow(std::int32_t handle);

// Records stacking, topmost and foreground; holds foreign windows for tests
// (a window that plays the game).
class InMemoryDesktop final : public Desktop {
 public:
  struct Foreign {
    std::int32_t handle;
    QString title;
    QRect rect;
  };

  void OwnWindowShown(std::int32_t handle) override;
  void OwnWindowHidden(std::int32_t handle) override;
  void OwnWindowDestroyed(std::int32_t handle) override;
  void OwnWindowActivated(std::int32_t handle) override;

  bool SetWindowPos(std::int32_t window, std::int32_t insertAfter, int x, int y, int cx, int cy,
                    std::uint32_t flags) override;
  bool MoveWindow(std::int32_t window, int x, int y, int width, int height) override;
  std::int32_t GetForegroundWindow() override { return foreground_; }
  bool SetForegroundWindow(std::int32_t window) override;
  bool IsTopmost(std::int32_t window) const override { return topmost_.count(window) != 0; }

  // A foreign window, shown and in the foreground, as a game client would be.
  std::int32_t AddForeignWindow(const QString& title, const QRect& rect);
  const Foreign* FindForeign(std::int32_t handle) const;

  // Visible windows from the bottom to the top.
  const std::vector<std::int32_t>& Stacking() const { return stacking_; }
  // Position in the stacking order, -1 when not shown.
  int StackIndex(std::int32_t window) const;

 private:
  bool Known(std::int32_t window) const;
  void Remove(std::int32_t window);
  void PlaceOnTop(std::int32_t window);

  std::vector<std::int32_t> stacking_;
  std::set<std::int32_t> topmost_;
  std::vector<Foreign> foreign_;
  std::int32_t foreground_ = 0;
  std::int32_t nextForeign_ = 0x00400001;
};

}  // namespace tangxi::win32
