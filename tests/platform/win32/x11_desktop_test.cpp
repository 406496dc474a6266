// The X11 desktop on a real X server (CTest starts one with xvfb-run). No
// window manager runs there, so the test takes its place: it holds the root
// window's substructure redirect, maps and configures what clients ask for,
// keeps _NET_WM_STATE as asked, and records the requests the desktop sends.
#include "platform/win32/x11_desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/win32/desktop.h"
#include "platform/win32/window_placement.h"

// Xlib last: its macros clash with Qt's and GoogleTest's headers.
#include <X11/Xlib.h>

namespace tangxi::win32 {
namespace {

// With both flags set, SetWindowPos changes only the stacking and the topmost state and leaves the
// geometry alone.
constexpr std::uint32_t kKeepPlace = SWP_NOSIZE | SWP_NOMOVE;

// Our widgets by handle. A function-local static lets the plain function LookUpOwn reach it;
// AddOwn fills it and TearDown clears it.
std::map<std::int32_t, QWidget*>& OwnWidgets() {
  static std::map<std::int32_t, QWidget*> widgets;
  return widgets;
}

// Handed to SetOwnWindowLookup so the desktop can turn an own handle into its widget. Unknown
// handles give nullptr.
QWidget* LookUpOwn(std::int32_t handle) {
  auto it = OwnWidgets().find(handle);
  return it == OwnWidgets().end() ? nullptr : it->second;
}

// The X11 window Qt shows for a widget. The widget's own winId() may be one
// that Qt has since replaced.
Window XOf(const QWidget* widget) {
  // Call this only once the widget has been shown, since windowHandle() may be null before then.
  return widget->windowHandle()->winId();
}

// Qt's own Xlib connection, separate from the window manager's. Serve syncs it so that requests Qt
// has queued reach the server.
Display* QtDisplay() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

class FakeWindowManager {
 public:
  // A second connection to the same server. Only one client can hold SubstructureRedirectMask on
  // the root, and from then on map and configure requests for top-level windows arrive here as
  // events instead of taking effect.
  FakeWindowManager() : display_(XOpenDisplay(nullptr)) {
    root_ = XDefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display_, False);
    netWmState = Intern("_NET_WM_STATE");
    netWmStateAbove = Intern("_NET_WM_STATE_ABOVE");
    netActiveWindow = Intern("_NET_ACTIVE_WINDOW");
    // Clears any _NET_ACTIVE_WINDOW left on the root, so each test starts with no active window.
    SetActive(0);
  }
  ~FakeWindowManager() {
    // Removes the active-window property; closing the display also releases the redirect.
    XDeleteProperty(display_, root_, netActiveWindow);
    XCloseDisplay(display_);
  }
  FakeWindowManager(const FakeWindowManager&) = delete;
  FakeWindowManager& operator=(const FakeWindowManager&) = delete;

  ::Atom Intern(const char* name) const { return XInternAtom(display_, name, False); }

  // Serves the clients' requests until `done` holds or the rounds run out,
  // letting Qt handle its own events in between. Each round ends with both
  // connections synchronised, so no round waits on the clock.
  bool Serve(const std::function<bool()>& done = nullptr, int rounds = 3) {
    // Each round runs in this order: let Qt send its requests, flush both connections, answer
    // every queued event, then sync again so the answers take effect before Qt handles what
    // follows.
    for (int i = 0; i < rounds; ++i) {
      QCoreApplication::processEvents();
      XSync(QtDisplay(), False);
      XSync(display_, False);
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
      XSync(display_, False);
      QCoreApplication::processEvents();
      if (done && done())
        return true;
    }
    // Without a condition, running out of rounds counts as success; with one, it means the
    // condition never held.
    return !done;
  }

  // Another program's top-level window, mapped.
  Window CreateForeign(const QRect& r) {
    // This connection holds the redirect, so its own map request takes effect directly instead of
    // coming back as an event.
    Window w = XCreateSimpleWindow(display_, root_, r.x(), r.y(), static_cast<unsigned>(r.width()),
                                   static_cast<unsigned>(r.height()), 0, 0, 0);
    XMapWindow(display_, w);
    XSync(display_, False);
    return w;
  }
  Window CreateChild(Window parent) {
    Window w = XCreateSimpleWindow(display_, parent, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(display_, w);
    XSync(display_, False);
    return w;
  }
  void Destroy(Window w) {
    XDestroyWindow(display_, w);
    XSync(display_, False);
  }
  void Reparent(Window w, Window parent) {
    XReparentWindow(display_, w, parent, 0, 0);
    XSync(display_, False);
  }

  // 0 removes the property, as when no window is active.
  void SetActive(Window w) {
    if (w == 0) {
      XDeleteProperty(display_, root_, netActiveWindow);
    } else {
      // Format-32 items are passed to Xlib as long, and Window is an unsigned long, so &w points
      // to exactly one item.
      XChangeProperty(display_, root_, netActiveWindow, Intern("WINDOW"), 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&w), 1);
    }
    XSync(display_, False);
  }

  // Gives the position relative to the parent, without the border. For an unframed window on the
  // root, that is its screen position.
  QRect Geometry(Window w) const {
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(display_, w, &root, &x, &y, &width, &height, &border, &depth);
    return {x, y, static_cast<int>(width), static_cast<int>(height)};
  }

  bool IsMapped(Window w) const {
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped.
    return XGetWindowAttributes(display_, w, &attributes) != 0 &&
           attributes.map_state == IsViewable;
  }

  std::vector<::Atom> States(Window w) const {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<::Atom> states;
    // Reads up to 64 atoms. Xlib returns format-32 items as longs, which match ::Atom. A missing
    // property yields no atoms.
    if (XGetWindowProperty(display_, w, netWmState, 0, 64, False, Intern("ATOM"), &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
      const auto* atoms = reinterpret_cast<const ::Atom*>(data);
      states.assign(atoms, atoms + count);
    }
    if (data != nullptr)
      XFree(data);
    return states;
  }
  bool HasAbove(Window w) const {
    std::vector<::Atom> s = States(w);
    return std::find(s.begin(), s.end(), netWmStateAbove) != s.end();
  }

  // The client messages of one type sent about one window, oldest first.
  std::vector<XClientMessageEvent> Messages(Window w, ::Atom type) const {
    std::vector<XClientMessageEvent> found;
    for (const auto& m : messages) {
      if (m.window == w && m.message_type == type)
        found.push_back(m);
    }
    return found;
  }
  bool WasRaised(Window w) const {
    return std::find(raised.begin(), raised.end(), w) != raised.end();
  }

  ::Atom netWmState = 0;
  ::Atom netWmStateAbove = 0;
  ::Atom netActiveWindow = 0;
  // Every client message received, in arrival order. raised lists the windows whose configure
  // request asked for Above, and configured lists every window with any configure request.
  std::vector<XClientMessageEvent> messages;
  std::vector<Window> raised;
  std::vector<Window> configured;

 private:
  void Handle(const XEvent& event) {
    switch (event.type) {
      // Maps the window as asked and adds no frame, so the window stays a child of the root.
      case MapRequest:
        XMapWindow(display_, event.xmaprequest.window);
        break;
      case ConfigureRequest: {
        const XConfigureRequestEvent& r = event.xconfigurerequest;
        // Copies every field, but XConfigureWindow applies only those in value_mask, so a request
        // that omits the size keeps it.
        XWindowChanges changes{};
        changes.x = r.x;
        changes.y = r.y;
        changes.width = r.width;
        changes.height = r.height;
        changes.border_width = r.border_width;
        changes.sibling = r.above;
        changes.stack_mode = r.detail;
        XConfigureWindow(display_, r.window, static_cast<unsigned>(r.value_mask), &changes);
        configured.push_back(r.window);
        // A raise is recorded only when the request includes a stack mode and that mode is Above.
        if ((r.value_mask & CWStackMode) != 0 && r.detail == Above)
          raised.push_back(r.window);
        break;
      }
      case ClientMessage:
        messages.push_back(event.xclient);
        // A state request updates the property, so later HasAbove checks see it. An active-window
        // request makes that window active at once.
        if (event.xclient.message_type == netWmState)
          ApplyState(event.xclient);
        if (event.xclient.message_type == netActiveWindow)
          SetActive(event.xclient.window);
        break;
      default:
        break;
    }
  }

  // Follows the EWMH layout. data.l[0] is 1 to add, 2 to toggle, and any other value removes; l[1]
  // and l[2] name up to two states, with 0 meaning none. For example, toggling ABOVE on a window
  // that lacks it adds it.
  void ApplyState(const XClientMessageEvent& m) {
    std::vector<::Atom> states = States(m.window);
    for (int i = 1; i <= 2; ++i) {
      auto atom = static_cast<::Atom>(m.data.l[i]);
      if (atom == 0)
        continue;
      auto it = std::find(states.begin(), states.end(), atom);
      bool present = it != states.end();
      bool wanted = m.data.l[0] == 2 ? !present : m.data.l[0] == 1;
      if (present && !wanted)
        states.erase(it);
      if (!present && wanted)
        states.push_back(atom);
    }
    XChangeProperty(display_, m.window, netWmState, Intern("ATOM"), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
  }

  Display* display_;
  Window root_ = 0;
};

class X11DesktopTest : public ::testing::Test {
 protected:
  // One QApplication serves the whole suite. argc and argv are static because QApplication keeps
  // referring to them.
  static void SetUpTestSuite() {
    if (QApplication::instance() == nullptr) {
      static int argc = 1;
      static char arg0[] = "x11_desktop_test";
      static char* argv[] = {arg0, nullptr};
      app_ = new QApplication(argc, argv);
    }
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }

  void SetUp() override {
    // Other Qt platforms offer no X11 display to test against.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
      GTEST_SKIP() << "needs an X server; CTest runs this program under xvfb-run";
    }
    // The window manager exists before the desktop and before any window, so every later map and
    // configure request passes through it.
    wm_ = std::make_unique<FakeWindowManager>();
    desktop_ = X11Desktop::Create();
    ASSERT_NE(desktop_, nullptr);
    // The desktop finds our widgets only through this lookup, which TearDown resets.
    SetOwnWindowLookup(LookUpOwn);
  }

  void TearDown() override {
    // Tells the desktop each own window is gone before clear() deletes the widgets.
    for (auto& [handle, widget] : widgets_)
      desktop_->OwnWindowDestroyed(handle);
    widgets_.clear();
    OwnWidgets().clear();
    SetOwnWindowLookup(nullptr);
  }

  // One of our top-level windows, not shown yet.
  QWidget* AddOwn(std::int32_t handle, const QRect& geometry) {
    auto widget = std::make_unique<QWidget>();
    widget->setGeometry(geometry);
    QWidget* w = widget.get();
    widgets_[handle] = std::move(widget);
    OwnWidgets()[handle] = w;
    return w;
  }
  // OwnWindowShown follows show(). The wait lasts up to 20 rounds, until the fake window manager
  // has mapped the X11 window.
  void Show(std::int32_t handle) {
    QWidget* w = OwnWidgets().at(handle);
    w->show();
    desktop_->OwnWindowShown(handle);
    ASSERT_TRUE(wm_->Serve([&] { return wm_->IsMapped(XOf(w)); }, 20));
  }
  void Hide(std::int32_t handle) {
    OwnWidgets().at(handle)->hide();
    desktop_->OwnWindowHidden(handle);
    wm_->Serve();
  }

  static inline QApplication* app_ = nullptr;
  // The window manager goes last, after the windows it may have framed.
  std::unique_ptr<FakeWindowManager> wm_;
  // Members are destroyed in reverse order, so the desktop goes before wm_; widgets_ is already
  // emptied in TearDown.
  std::unique_ptr<X11Desktop> desktop_;
  std::map<std::int32_t, std::unique_ptr<QWidget>> widgets_;
};

// A handle in our own range. kOwn + 1 serves as a second window and kOwn + 100 as one never added.
constexpr std::int32_t kOwn = kFirstOwnHandle + 7;

TEST_F(X11DesktopTest, IsWhatThePlatformGetsOnXcb) {
  // Under the xcb platform, MakeDesktopForPlatform must return the X11 desktop.
  std::unique_ptr<Desktop> desktop = MakeDesktopForPlatform();
  EXPECT_NE(dynamic_cast<X11Desktop*>(desktop.get()), nullptr);
}

TEST_F(X11DesktopTest, MakesAnotherProgramsWindowTopmostThroughTheWindowManager) {
  Window game = wm_->CreateForeign({100, 100, 400, 300});
  auto handle = static_cast<std::int32_t>(game);

  ASSERT_TRUE(desktop_->SetWindowPos(handle, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace));
  // The request travels as a client message that only the window manager receives, so Serve must
  // run before it can be seen.
  ASSERT_TRUE(wm_->Serve([&] { return !wm_->Messages(game, wm_->netWmState).empty(); }));
  XClientMessageEvent add = wm_->Messages(game, wm_->netWmState).back();
  EXPECT_EQ(add.format, 32);
  EXPECT_EQ(add.data.l[0], 1);  // add
  EXPECT_EQ(static_cast<Atom>(add.data.l[1]), wm_->netWmStateAbove);
  EXPECT_EQ(add.data.l[2], 0);
  EXPECT_EQ(add.data.l[3], 2);  // asked for by a pager, not by the window itself
  // Besides the state message, a configure request raised the window, and the window's geometry
  // stayed as created.
  EXPECT_TRUE(wm_->WasRaised(game));
  EXPECT_TRUE(desktop_->IsTopmost(handle));
  EXPECT_EQ(wm_->Geometry(game), QRect(100, 100, 400, 300));

  ASSERT_TRUE(desktop_->SetWindowPos(handle, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace));
  ASSERT_TRUE(wm_->Serve([&] { return wm_->Messages(game, wm_->netWmState).size() == 2; }));
  EXPECT_EQ(wm_->Messages(game, wm_->netWmState).back().data.l[0], 0);  // remove
  EXPECT_FALSE(desktop_->IsTopmost(handle));
}

// Each case uses a fresh window, so no earlier move or state carries over. With SWP_NOZORDER,
// neither the state message nor ABOVE appears.
TEST_F(X11DesktopTest, SetWindowPosHonoursItsFlags) {
  struct Case {
    const char* what;
    std::uint32_t flags;
    QRect expected;
    bool restacked;
  } cases[] = {
      {"keep place", kKeepPlace, {10, 20, 200, 100}, true},
      {"move only", SWP_NOSIZE, {30, 40, 200, 100}, true},
      {"size only", SWP_NOMOVE, {10, 20, 250, 150}, true},
      {"move and size", 0, {30, 40, 250, 150}, true},
      {"no z-order", SWP_NOZORDER | SWP_NOSIZE, {30, 40, 200, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window w = wm_->CreateForeign({10, 20, 200, 100});
    EXPECT_TRUE(desktop_->SetWindowPos(static_cast<std::int32_t>(w), HWND_TOPMOST, 30, 40, 250, 150,
                                       c.flags));
    wm_->Serve();
    EXPECT_EQ(wm_->Geometry(w), c.expected);
    EXPECT_EQ(wm_->Messages(w, wm_->netWmState).size(), c.restacked ? 1u : 0u);
    EXPECT_EQ(wm_->HasAbove(w), c.restacked);
    wm_->Destroy(w);
  }
}

TEST_F(X11DesktopTest, OurWindowNotYetShownIsMappedAboveTheOthers) {
  QWidget* widget = AddOwn(kOwn, {50, 60, 240, 120});
  // Before the window is shown, the call sets Qt's stay-on-top hint on the widget, and IsTopmost
  // already reports it.
  ASSERT_TRUE(desktop_->SetWindowPos(kOwn, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace));
  EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(desktop_->IsTopmost(kOwn));

  // Qt gives the window its state as it maps it.
  Show(kOwn);
  EXPECT_TRUE(wm_->HasAbove(XOf(widget)));
  EXPECT_TRUE(desktop_->IsTopmost(kOwn));

  // Shown, it asks the window manager like any other window.
  ASSERT_TRUE(desktop_->SetWindowPos(kOwn, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace));
  ASSERT_TRUE(wm_->Serve([&] { return !wm_->Messages(XOf(widget), wm_->netWmState).empty(); }));
  XClientMessageEvent remove = wm_->Messages(XOf(widget), wm_->netWmState).back();
  EXPECT_EQ(remove.data.l[0], 0);
  EXPECT_EQ(static_cast<Atom>(remove.data.l[1]), wm_->netWmStateAbove);
  EXPECT_FALSE(desktop_->IsTopmost(kOwn));
  EXPECT_EQ(wm_->Geometry(XOf(widget)), QRect(50, 60, 240, 120));
}

TEST_F(X11DesktopTest, OurShownWindowKeepsTopmostWhenShownAgain) {
  QWidget* widget = AddOwn(kOwn, {50, 60, 240, 120});
  Show(kOwn);
  EXPECT_FALSE(desktop_->IsTopmost(kOwn));

  ASSERT_TRUE(desktop_->SetWindowPos(kOwn, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace));
  ASSERT_TRUE(wm_->Serve([&] { return desktop_->IsTopmost(kOwn); }));
  EXPECT_EQ(wm_->Messages(XOf(widget), wm_->netWmState).back().data.l[0], 1);

  // Hiding keeps the stay-on-top hint, so the window carries ABOVE again once it is shown.
  Hide(kOwn);
  EXPECT_TRUE(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  Show(kOwn);
  EXPECT_TRUE(wm_->HasAbove(XOf(widget)));
}

TEST_F(X11DesktopTest, MoveWindowPlacesForeignAndOwnWindows) {
  Window game = wm_->CreateForeign({100, 100, 400, 300});
  ASSERT_TRUE(desktop_->MoveWindow(static_cast<std::int32_t>(game), 40, 50, 300, 200));
  wm_->Serve();
  EXPECT_EQ(wm_->Geometry(game), QRect(40, 50, 300, 200));

  QWidget* widget = AddOwn(kOwn, {50, 60, 240, 120});
  Show(kOwn);
  ASSERT_TRUE(desktop_->MoveWindow(kOwn, 200, 150, 320, 240));
  // The move of our own window goes through Qt, so the check waits up to 20 rounds for the new
  // geometry rather than one Serve.
  EXPECT_TRUE(
      wm_->Serve([&] { return wm_->Geometry(XOf(widget)) == QRect(200, 150, 320, 240); }, 20));

  // Before it is shown, the window takes the place with it.
  QWidget* later = AddOwn(kOwn + 1, {0, 0, 100, 100});
  ASSERT_TRUE(desktop_->MoveWindow(kOwn + 1, 35, 15, 679, 95));
  Show(kOwn + 1);
  EXPECT_EQ(wm_->Geometry(XOf(later)), QRect(35, 15, 679, 95));
}

TEST_F(X11DesktopTest, GetForegroundWindowReadsTheActiveWindow) {
  Window game = wm_->CreateForeign({100, 100, 400, 300});
  QWidget* widget = AddOwn(kOwn, {50, 60, 240, 120});
  Show(kOwn);
  Window ours = XOf(widget);
  // A child inside our window, plus an unrelated window that is later made our window's parent, as
  // a frame would be.
  Window inside = wm_->CreateChild(ours);
  Window frame = wm_->CreateForeign({45, 40, 250, 145});

  struct Case {
    const char* what;
    Window active;
    std::int32_t expected;
  } cases[] = {
      {"none", 0, 0},
      {"another program's", game, static_cast<std::int32_t>(game)},
      {"ours", ours, kOwn},
      {"a window inside ours", inside, kOwn},
      {"a frame around ours", frame, kOwn},
  };
  // Each case writes the root's active-window property directly. A child or frame of our window
  // must map back to kOwn, and an absent property gives 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.active == frame)
      wm_->Reparent(ours, frame);
    wm_->SetActive(c.active);
    EXPECT_EQ(desktop_->GetForegroundWindow(), c.expected);
  }
  // Puts our window back on the root so it ends the test unframed.
  wm_->Reparent(ours, XDefaultRootWindow(QtDisplay()));
}

TEST_F(X11DesktopTest, SetForegroundWindowAsksTheWindowManager) {
  Window game = wm_->CreateForeign({100, 100, 400, 300});
  auto handle = static_cast<std::int32_t>(game);
  ASSERT_TRUE(desktop_->SetForegroundWindow(handle));
  ASSERT_TRUE(wm_->Serve([&] { return !wm_->Messages(game, wm_->netActiveWindow).empty(); }));
  XClientMessageEvent activate = wm_->Messages(game, wm_->netActiveWindow).back();
  EXPECT_EQ(activate.format, 32);
  EXPECT_EQ(activate.data.l[0], 2);  // a pager's request, which window managers obey
  EXPECT_TRUE(wm_->WasRaised(game));
  // GetForegroundWindow now sees the property the fake window manager set when it handled the
  // request.
  EXPECT_EQ(desktop_->GetForegroundWindow(), handle);

  AddOwn(kOwn, {50, 60, 240, 120});
  // Before it is shown, our window has no X11 window to activate, so the call fails.
  EXPECT_FALSE(desktop_->SetForegroundWindow(kOwn));  // not shown yet
  Show(kOwn);
  EXPECT_TRUE(desktop_->SetForegroundWindow(kOwn));
}

TEST_F(X11DesktopTest, UnknownWindowsFailWithoutEffect) {
  Window gone = wm_->CreateForeign({0, 0, 10, 10});
  wm_->Destroy(gone);
  struct Case {
    const char* what;
    std::int32_t handle;
  } cases[] = {
      {"null", 0},
      {"negative", -5},
      {"a destroyed window", static_cast<std::int32_t>(gone)},
      {"an own handle without a window", kOwn + 100},
      {"between the two ranges", 0x20000001},
  };
  // Every call must fail, and afterwards no client message or configure request may reach the
  // window manager.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(desktop_->SetWindowPos(c.handle, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace));
    EXPECT_FALSE(desktop_->SetWindowPos(c.handle, HWND_NOTOPMOST, 1, 2, 3, 4, 0));
    EXPECT_FALSE(desktop_->MoveWindow(c.handle, 1, 2, 3, 4));
    EXPECT_FALSE(desktop_->SetForegroundWindow(c.handle));
    EXPECT_FALSE(desktop_->IsTopmost(c.handle));
  }
  // One Serve delivers anything the failed calls might have queued before the two checks.
  wm_->Serve();
  EXPECT_TRUE(wm_->messages.empty());
  EXPECT_TRUE(wm_->configured.empty());
}

}  // namespace
}  // namespace tangxi::win32
