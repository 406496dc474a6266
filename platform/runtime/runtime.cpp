/*
 * Holds the program's windows in one Runtime singleton; the free functions below forward to it.
 * Initialize parses the embedded window data once into records and binds each event to a
 * registered handler. Load builds the live widgets, replays property writes made while the window
 * was unloaded, raises Created, and for a modal load runs a nested loop until the window is
 * destroyed. Each handler runs inside its own frame: an unload it asks for waits until the handler
 * returns. Unknown windows, controls or properties end the process through Fatal.
 */
#include "platform/runtime/runtime.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/kit/pictures.h"
#include "platform/kit/text.h"
#include "platform/runtime/resources.h"
#include "platform/runtime/testing.h"
#include "platform/runtime/window_host.h"
#include "platform/win32/desktop.h"
#include "platform/win32/gbk.h"
#include "platform/win32/window_placement.h"

namespace tangxi {
namespace {

// Example: 255 gives "0x000000FF"; the ten characters and terminator fit the buffer.
std::string Hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08X", v);
  return buf;
}

// A standard property written while its window was not loaded; Load replays it through Write.
struct PendingWrite {
  ControlId control;
  int property;
  Value value;
};

// One record per window in the window data, kept across loads; data points into the WindowData
// owned by data_.
struct WindowRecord {
  const WindowData* data = nullptr;
  std::vector<PendingWrite> pending;  // standard properties written while not loaded
  rt::WindowHost* host = nullptr;     // the live window; null while not loaded
  bool unloadPending = false;
  // Taken from loadSeq_ on each load, so a later load has a larger number; Blocked and
  // LoadedWindows order windows by it.
  std::uint64_t loadSeq = 0;
  // The nested loop of a modal Load; Destroy quits it so that Load returns.
  QEventLoop* modalLoop = nullptr;
  std::map<std::pair<std::uint32_t, int>, Handler> bindings;  // (control, event) -> handler
};

class Runtime final : public kit::ControlHost {
 public:
  static Runtime& Get() {
    static Runtime* runtime = new Runtime();  // lives until the process ends
    return *runtime;
  }

  // --- setup -------------------------------------------------------------

  void SetArgs(int argc, char** argv) {
    argc_ = argc;
    argv_ = argv;
  }

  // Registering the same pair again replaces the handler. Registration must come before
  // Initialize: parsing asks HandlerKnown, and the bindings are looked up with at().
  void RegisterHandler(std::string_view window, std::string_view name, Handler h) {
    handlers_[{std::string(window), std::string(name)}] = h;
  }

  bool HandlerKnown(std::string_view window, std::string_view name) const {
    return handlers_.count({std::string(window), std::string(name)}) != 0;
  }

  // Safe to call again: the application is made only when none exists, the lookup and probe are
  // set anew, and parsing happens only until parsed_ is set.
  void Initialize() {
    if (QApplication::instance() == nullptr) {
      if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
          !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
          !qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Windows are placed in screen coordinates, which Wayland does not
        // allow; XWayland does.
        qputenv("QT_QPA_PLATFORM", "xcb");
      }
      // QApplication keeps references to argc and argv, so the fallback values are statics that
      // outlive it. They are used only when SetArgs gave none.
      static int argc = 1;
      static char arg0[] = "tangxi";
      static char* argv[] = {arg0, nullptr};
      if (argv_ == nullptr)
        argv_ = argv;
      if (argc_ == 0)
        argc_ = argc;
      new QApplication(argc_, argv_);
    }
    // Closing or hiding windows does not end the loop; Destroy quits it when the last loaded
    // window goes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Maps own handles to widgets through windowHandles_, so the desktop layer always sees the
    // current loads.
    win32::SetOwnWindowLookup([](std::int32_t h) -> QWidget* {
      auto& rt = Runtime::Get();
      auto it = rt.windowHandles_.find(h);
      return it == rt.windowHandles_.end() ? nullptr : it->second;
    });
    if (!desktopChosen_) {
      win32::SetDesktop(win32::MakeDesktopForPlatform());
      desktopChosen_ = true;
    }
    SetPictureProbe([](std::span<const std::uint8_t> bytes, std::string* why) {
      return kit::ProbePicture(bytes, why);
    });
    if (parsed_)
      return;
    std::vector<std::pair<std::string, std::string>> files;
    // Only .json files under windows/ are parsed, in sorted path order, followed by any data the
    // tests added.
    for (const auto& path : ListEmbeddedFiles("windows/")) {
      if (!path.ends_with(".json"))
        continue;
      auto bytes = FindEmbeddedFile(path);
      files.emplace_back(path,
                         std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    for (auto& extra : extraData_)
      files.push_back(extra);
    for (const auto& [file, json] : files) {
      WindowDataError error;
      auto data = ParseWindowData(
          file, json,
          [](std::string_view w, std::string_view h) { return Runtime::Get().HandlerKnown(w, h); },
          &error);
      // WindowDataFault never returns, so data is always set past this point.
      if (!data)
        WindowDataFault(error);
      // Two windows with one name, or with one number, end the process.
      if (byName_.count(data->name) != 0)
        WindowDataFault({data->name, "name", "two windows of this name"});
      if (windows_.count(data->id.value) != 0)
        WindowDataFault({data->name, "id", "two windows of this number"});
      auto owned = std::make_unique<WindowData>(std::move(*data));
      WindowRecord record;
      record.data = owned.get();
      for (const auto& b : owned->events) {
        // Events of the window itself are keyed by its unitId, and control events by the control's
        // id.
        record.bindings[{owned->unitId.value, b.event}] = handlers_.at({owned->name, b.handler});
      }
      for (const auto& c : owned->controls) {
        for (const auto& b : c.events) {
          record.bindings[{c.id.value, b.event}] = handlers_.at({owned->name, b.handler});
        }
      }
      byName_[owned->name] = owned->id;
      windows_[owned->id.value] = std::move(record);
      data_.push_back(std::move(owned));
    }
    parsed_ = true;
  }

  // Reports to stderr and in a critical box (16), then leaves with _Exit(-1). No exit routines and
  // no destructors run.
  [[noreturn]] void WindowDataFault(const WindowDataError& e) {
    std::string content = "窗口: " + e.window + "\n字段: " + e.field + "\n" + e.message;
    std::fprintf(stderr, "载入窗口模板数据段出错! %s\n", content.c_str());
    Box("载入窗口模板数据段出错!", content, 16);
    std::fflush(nullptr);
    std::_Exit(-1);
  }

  // --- records -----------------------------------------------------------

  WindowRecord& Record(WindowId id) {
    auto it = windows_.find(id.value);
    if (it == windows_.end())
      Fatal("没有这个窗口: " + Hex(id.value));
    return it->second;
  }

  // operation names the caller in the fatal message when the window is not loaded.
  WindowRecord& Loaded(WindowId id, const char* operation) {
    WindowRecord& r = Record(id);
    if (r.host == nullptr) {
      Fatal(std::string(operation) + ": 窗口 " + r.data->name + " 尚未载入");
    }
    return r;
  }

  WindowId FindWindow(std::string_view name) {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end())
      Fatal("没有名为 " + std::string(name) + " 的窗口");
    return it->second;
  }

  ControlRef FindControl(WindowId window, std::string_view name) {
    const WindowData& d = *Record(window).data;
    auto it = d.byName.find(name);
    if (it == d.byName.end()) {
      Fatal("窗口 " + d.name + " 没有名为 " + GbkToUtf8(name) + " 的组件");
    }
    // byName maps the GBK name to an index into controls.
    return {window, d.controls[static_cast<std::size_t>(it->second)].id};
  }

  // --- loading and unloading ---------------------------------------------

  bool Load(WindowId id, std::optional<WindowId> owner, bool modal) {
    WindowRecord& r = Record(id);
    // A window whose unload was deferred is destroyed now, so it loads anew from its data.
    if (r.unloadPending)
      Destroy(r);
    // Loading a loaded window only restores and activates it; owner and modal are ignored.
    if (r.host != nullptr) {
      if (r.host->isMinimized())
        r.host->showNormal();
      win32::CurrentDesktop().OwnWindowActivated(r.host->handle());
      return true;
    }

    // The window takes its handle before its controls do. A close from outside destroys it through
    // ClosedFromOutside.
    auto* host = new rt::WindowHost(*r.data, NextHandle(),
                                    [](WindowId w) { Runtime::Get().ClosedFromOutside(w); });
    windowHandles_[host->handle()] = host;
    host->BuildControls(this, [] { return Runtime::Get().NextHandle(); });
    for (auto* c : host->controls())
      controlHandles_[c->handle()] = c;
    // Example: on a 1920×1080 screen at (0, 0), a 400×300 window goes to (760, 390).
    if (r.data->centred) {
      QScreen* screen = QGuiApplication::primaryScreen();
      if (screen != nullptr) {
        QRect area = screen->geometry();
        host->move(area.x() + (area.width() - host->width()) / 2,
                   area.y() + (area.height() - host->height()) / 2);
      }
    }
    r.host = host;
    r.loadSeq = ++loadSeq_;
    if (r.data->topmost) {
      win32::CurrentDesktop().SetWindowPos(host->handle(), HWND_TOPMOST, 0, 0, 0, 0,
                                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (owner && IsLoaded(*owner)) {
      // winId() creates the native windows, so windowHandle() is not null for setTransientParent.
      host->winId();
      Record(*owner).host->winId();
      host->windowHandle()->setTransientParent(Record(*owner).host->windowHandle());
    }
    // r.host is already set, so the replayed writes go to the widgets rather than back into
    // pending.
    std::vector<PendingWrite> pending = std::move(r.pending);
    r.pending.clear();
    for (const auto& w : pending)
      Write({id, w.control}, w.property, w.value);

    Raise(id, r.data->unitId, event::Created, 0, 0);
    // The host differs if the Created handler unloaded the window, or unloaded and reloaded it.
    // Either way this load neither shows it nor runs a modal loop.
    if (r.host != host)
      return true;  // the created handler unloaded it

    if (modal)
      host->setWindowModality(Qt::ApplicationModal);
    if (host->visibleSetting())
      Show(r);
    // Load returns only after the modal window is destroyed, because Destroy quits the loop. The
    // hook may unload the window first, in which case no loop runs.
    if (modal) {
      modalStack_.push_back(id);
      if (modalHook_)
        modalHook_(id);
      if (r.host == host) {
        QEventLoop loop;
        r.modalLoop = &loop;
        loop.exec();
      }
      modalStack_.pop_back();
    }
    return true;
  }

  // Showing a window brings it to the front and activates it; how that is
  // done is the desktop's business.
  void Show(WindowRecord& r) {
    r.host->show();
    win32::CurrentDesktop().OwnWindowShown(r.host->handle());
  }

  void Hide(WindowRecord& r) {
    r.host->hide();
    win32::CurrentDesktop().OwnWindowHidden(r.host->handle());
  }

  // With closeNow, or outside any handler, the window is destroyed at once. Inside a handler it is
  // queued on the innermost frame and destroyed when that handler returns; a second request while
  // queued is ignored.
  void Unload(WindowId id, bool closeNow) {
    WindowRecord& r = Loaded(id, "UnloadWindow");
    if (closeNow || frames_.empty()) {
      Destroy(r);
    } else if (!r.unloadPending) {
      r.unloadPending = true;
      frames_.back().push_back(id);
    }
  }

  // The unload itself. The widgets may still be delivering the event that
  // led here, so they are hidden and detached now and deleted later.
  void Destroy(WindowRecord& r) {
    rt::WindowHost* host = r.host;
    if (host == nullptr)
      return;
    // Clearing host first makes IsLoaded false, and a re-entrant Destroy returns at once.
    r.host = nullptr;
    r.unloadPending = false;
    windowHandles_.erase(host->handle());
    for (auto* c : host->controls())
      controlHandles_.erase(c->handle());
    win32::CurrentDesktop().OwnWindowDestroyed(host->handle());
    if (r.modalLoop != nullptr) {
      r.modalLoop->quit();
      r.modalLoop = nullptr;
    }
    host->hide();
    host->deleteLater();
    // Quits only when RunLoop is inside exec; in driven mode or before the loop, nothing ends.
    if (windowHandles_.empty() && loopRunning_)
      QCoreApplication::quit();
  }

  // A close from outside destroys the window at once, even while a handler runs.
  void ClosedFromOutside(WindowId id) {
    WindowRecord& r = Record(id);
    if (r.host != nullptr)
      Destroy(r);
  }

  // Used at the end of the program: hosts are deleted at once rather than on a later loop pass.
  // Pending writes are dropped, so a later load starts from the window data.
  void DestroyAll() {
    for (auto& [id, r] : windows_) {
      if (r.host != nullptr) {
        rt::WindowHost* host = r.host;
        Destroy(r);
        delete host;
      }
      r.pending.clear();
    }
  }

  // A window the window data does not hold is simply not loaded; loading it
  // is the fatal error.
  bool IsLoaded(WindowId id) {
    auto it = windows_.find(id.value);
    return it != windows_.end() && it->second.host != nullptr;
  }

  // --- events ------------------------------------------------------------

  void Raise(WindowId window, ControlId control, int eventNumber, int a1, int a2) {
    WindowRecord& r = Record(window);
    auto it = r.bindings.find({control.value, eventNumber});
    if (it == r.bindings.end())
      return;
    frames_.emplace_back();
    it->second(EventArgs{window, control, eventNumber, a1, a2});
    std::vector<WindowId> unloads = std::move(frames_.back());
    frames_.pop_back();
    for (WindowId w : unloads) {
      WindowRecord& target = Record(w);
      if (target.unloadPending)
        Destroy(target);
    }
  }

  void ControlEvent(kit::Control& control, int eventNumber, int a1, int a2) override {
    Raise(control.ref().window, control.ref().control, eventNumber, a1, a2);
  }

  bool InputBlocked(const kit::Control& control) const override {
    return Blocked(control.ref().window);
  }

  // An unknown window counts as blocked. A window is blocked when another modal window on the
  // stack was loaded after it. Example: main (seq 1) under a modal dialog (seq 2) is blocked,
  // while the dialog itself and a window loaded after it (seq 3) are not.
  bool Blocked(WindowId window) const {
    auto self = windows_.find(window.value);
    if (self == windows_.end())
      return true;
    for (WindowId modal : modalStack_) {
      if (modal == window)
        continue;
      auto m = windows_.find(modal.value);
      if (m != windows_.end() && m->second.loadSeq > self->second.loadSeq)
        return true;
    }
    return false;
  }

  // --- properties --------------------------------------------------------

  Value Read(ControlRef target, int property) {
    // While the window is not loaded, only standard properties can be read: first from a pending
    // write, otherwise from the window data. A loaded window reads its widgets, and a failed read
    // is fatal.
    WindowRecord& r = Record(target.window);
    const bool unit = target.control == r.data->unitId;
    if (!unit && r.data->byId.count(target.control.value) == 0)
      NoControl(r, target);
    if (r.host == nullptr) {
      if (property < 0 || property > prop::LastStandard) {
        Fatal("ReadControlProperty: 窗口 " + r.data->name + " 尚未载入");
      }
      for (auto it = r.pending.rbegin(); it != r.pending.rend(); ++it) {
        if (it->control == target.control && it->property == property)
          return it->value;
      }
      return StoredStandard(r, target.control, property);
    }
    Value out;
    bool ok = unit ? r.host->ReadProperty(property, &out)
                   : r.host->ControlById(target.control)->ReadProperty(property, &out);
    if (!ok)
      NoProperty(r, target, property);
    return out;
  }

  void Write(ControlRef target, int property, const Value& value) {
    WindowRecord& r = Record(target.window);
    const bool unit = target.control == r.data->unitId;
    if (!unit && r.data->byId.count(target.control.value) == 0)
      NoControl(r, target);
    if (r.host == nullptr) {
      if (property < 0 || property > prop::LastStandard) {
        Fatal("WriteControlProperty: 窗口 " + r.data->name + " 尚未载入");
      }
      // Unloaded windows store only integer values; anything else is fatal.
      if (!value.IsInt())
        NoProperty(r, target, property);
      // At most one pending write per control and property: a new write replaces the old.
      std::erase_if(r.pending, [&](const PendingWrite& w) {
        return w.control == target.control && w.property == property;
      });
      r.pending.push_back({target.control, property, value});
      return;
    }
    // Showing or hiding the window itself goes through Show and Hide, so the desktop is told as
    // well.
    if (unit && property == prop::Visible && value.IsInt()) {
      r.host->WriteProperty(prop::Visible, value);
      if (value.Int() != 0) {
        Show(r);
      } else {
        Hide(r);
      }
      return;
    }
    bool ok = unit ? r.host->WriteProperty(property, value)
                   : r.host->ControlById(target.control)->WriteProperty(property, value);
    if (!ok)
      NoProperty(r, target, property);
  }

  // Standard properties not held in the data, and Tag of the window itself, read as 0.
  static Value StoredStandard(const WindowRecord& r, ControlId control, int property) {
    const WindowData& d = *r.data;
    if (control == d.unitId) {
      switch (property) {
        case prop::Left:
          return d.left;
        case prop::Top:
          return d.top;
        case prop::Width:
          return d.width;
        case prop::Height:
          return d.height;
        case prop::Visible:
          return d.visible;
        case prop::Disabled:
          return d.disabled;
        default:
          return 0;
      }
    }
    // Read has already checked that the control exists, so at() finds it.
    const ControlData& c = d.controls[static_cast<std::size_t>(d.byId.at(control.value))];
    switch (property) {
      case prop::Left:
        return c.left;
      case prop::Top:
        return c.top;
      case prop::Width:
        return c.width;
      case prop::Height:
        return c.height;
      case prop::Tag:
        return c.tag;
      case prop::Visible:
        return c.visible;
      case prop::Disabled:
        return c.disabled;
      default:
        return 0;
    }
  }

  [[noreturn]] void NoControl(const WindowRecord& r, ControlRef target) {
    Fatal("窗口 " + r.data->name + " 没有组件 " + Hex(target.control.value));
  }

  [[noreturn]] void NoProperty(const WindowRecord& r, ControlRef target, int property) {
    // A control is named by its GBK name, converted to UTF-8; the window itself is named by its
    // window name.
    std::string what =
        target.control == r.data->unitId
            ? r.data->name
            : GbkToUtf8(r.host != nullptr ? r.host->ControlById(target.control)->data().name
                                          : r.data
                                                ->controls[static_cast<std::size_t>(
                                                    r.data->byId.at(target.control.value))]
                                                .name);
    Fatal("属性 " + std::to_string(property) + " 不存在或类型不符: " + what);
  }

  std::int32_t Handle(ControlRef target) {
    // Handles exist only for loaded windows; asking for one of an unloaded window is fatal.
    WindowRecord& r = Loaded(target.window, "GetWindowHandle");
    if (target.control == r.data->unitId)
      return r.host->handle();
    kit::Control* c = r.host->ControlById(target.control);
    if (c == nullptr)
      NoControl(r, target);
    return c->handle();
  }

  // --- boxes and errors --------------------------------------------------

  int Box(const std::string& caption, const std::string& content, int flags) {
    // A responder set by the tests answers instead of a box. With no application, the result is 1
    // and nothing is shown.
    if (responder_)
      return responder_({caption, content, flags});
    if (QApplication::instance() == nullptr)
      return 1;
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(content));
    // The low four bits pick the buttons and the next four the icon. Example: 36 (0x24) gives
    // Yes/No with the question icon, and Yes returns 6.
    switch (flags & 0x0F) {
      case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
      case 3:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
      case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
      default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (flags & 0xF0) {
      case 16:
        box.setIcon(QMessageBox::Critical);
        break;
      case 32:
        box.setIcon(QMessageBox::Question);
        break;
      case 48:
        box.setIcon(QMessageBox::Warning);
        break;
      case 64:
        box.setIcon(QMessageBox::Information);
        break;
      default:
        break;
    }
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (box.exec()) {
      case QMessageBox::Cancel:
        return 2;
      case QMessageBox::Yes:
        return 6;
      case QMessageBox::No:
        return 7;
      default:
        return 1;
    }
  }

  // Like WindowDataFault: stderr, a critical box, then _Exit(-1) without exit routines or
  // destructors.
  [[noreturn]] void Fatal(const std::string& text) {
    std::fprintf(stderr, "运行时出错! %s\n", text.c_str());
    Box("运行时出错!", text, 16);
    std::fflush(nullptr);
    std::_Exit(-1);
  }

  // --- loop and end ------------------------------------------------------

  void RunLoop() {
    // In driven mode a single pass over pending events is made and control returns. With no window
    // loaded, exec is never entered.
    if (driven_) {
      QCoreApplication::processEvents();
      return;
    }
    if (windowHandles_.empty())
      return;
    loopRunning_ = true;
    QApplication::exec();
    loopRunning_ = false;
  }

  void RunExitRoutines() {
    // The list is taken out first, so a routine that registers another or calls ExitProgram does
    // not run the same list twice.
    auto routines = std::move(exitRoutines_);
    exitRoutines_.clear();
    for (auto* routine : routines)
      routine();
  }

  // Handles start at kFirstOwnHandle and only grow; Reset leaves the counter, so handles are not
  // reused.
  std::int32_t NextHandle() { return nextHandle_++; }

  void Reset() {
    DestroyAll();
    // Runs the deleteLater calls left by earlier unloads before the records go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frames_.clear();
    modalStack_.clear();
    exitRoutines_.clear();
    windows_.clear();
    byName_.clear();
    data_.clear();
    extraData_.clear();
    // Registered handlers and test hooks survive, so the next Initialize parses the data again
    // with the same handlers.
    parsed_ = false;
    // A fresh desktop; a test may put windows of other programs on it before
    // the run time starts.
    win32::SetDesktop(win32::MakeDesktopForPlatform());
    desktopChosen_ = true;
  }

  // Test seams.
  hooks::MessageBoxResponder responder_;
  hooks::ModalHook modalHook_;
  bool driven_ = false;
  std::vector<std::pair<std::string, std::string>> extraData_;
  std::vector<void (*)()> exitRoutines_;
  // Only loaded windows and their controls appear here; Destroy removes them.
  std::map<std::int32_t, QWidget*> windowHandles_;
  std::map<std::int32_t, kit::Control*> controlHandles_;
  std::map<std::uint32_t, WindowRecord> windows_;

 private:
  Runtime() = default;

  int argc_ = 0;
  char** argv_ = nullptr;
  bool parsed_ = false;
  bool desktopChosen_ = false;
  bool loopRunning_ = false;
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
  std::vector<std::unique_ptr<WindowData>> data_;
  std::map<std::string, WindowId> byName_;
  std::vector<std::vector<WindowId>> frames_;  // unloads asked for by each running handler
  std::vector<WindowId> modalStack_;
  std::uint64_t loadSeq_ = 0;
  std::int32_t nextHandle_ = win32::kFirstOwnHandle;
};

}  // namespace

// --- the run time's operations --------------------------------------------

void RegisterHandler(std::string_view windowName, std::string_view handlerName, Handler handler) {
  Runtime::Get().RegisterHandler(windowName, handlerName, handler);
}

// Runs start, then the exit routines, then destroys every window, and returns start's code.
int RunProgram(int argc, char** argv, int (*start)()) {
  Runtime& rt = Runtime::Get();
  rt.SetArgs(argc, argv);
  int code = start();
  rt.RunExitRoutines();
  rt.DestroyAll();
  return code;
}

void InitializeRuntime() {
  Runtime::Get().Initialize();
}

void LoadStartupWindow(WindowId window) {
  Runtime::Get().Load(window, std::nullopt, false);
}

void RunMessageLoop() {
  Runtime::Get().RunLoop();
}

// Never returns: it ends like RunProgram does, then ends the process with _Exit.
void ExitProgram(int code) {
  Runtime& rt = Runtime::Get();
  rt.RunExitRoutines();
  rt.DestroyAll();
  std::fflush(nullptr);
  std::_Exit(code);
}

void RegisterExitRoutine(void (*routine)()) {
  Runtime::Get().exitRoutines_.push_back(routine);
}

bool IsCreated(WindowId window) {
  return Runtime::Get().IsLoaded(window);
}

bool LoadWindow(WindowId window, std::optional<WindowId> owner, bool modal) {
  return Runtime::Get().Load(window, owner, modal);
}

void UnloadWindow(WindowId window, bool closeNow) {
  Runtime::Get().Unload(window, closeNow);
}

std::int32_t GetWindowHandle(WindowId window) {
  return Runtime::Get().Handle(WindowUnit(window));
}

std::int32_t GetWindowHandle(ControlRef control) {
  return Runtime::Get().Handle(control);
}

// An unknown window is fatal, through Record.
ControlRef WindowUnit(WindowId window) {
  return {window, Runtime::Get().Record(window).data->unitId};
}

ControlRef FindControl(WindowId window, std::string_view name) {
  return Runtime::Get().FindControl(window, name);
}

WindowId FindWindowByName(std::string_view name) {
  return Runtime::Get().FindWindow(name);
}

Value ReadControlProperty(ControlRef target, int property, int /*element*/) {
  return Runtime::Get().Read(target, property);
}

void WriteControlProperty(ControlRef target, int property, const Value& value, int /*element*/) {
  Runtime::Get().Write(target, property, value);
}

void ProcessEvents() {
  QCoreApplication::processEvents();
}

int ShowMessageBox(const Text& content, int flags, const Text& caption) {
  // An empty caption gets the default title; both texts are GBK and are converted to UTF-8.
  std::string title = caption.empty() ? std::string("信息：") : GbkToUtf8(caption);
  return Runtime::Get().Box(title, GbkToUtf8(content), flags);
}

void FatalRuntimeError(std::string_view utf8Text) {
  Runtime::Get().Fatal(std::string(utf8Text));
}

// --- test seams -------------------------------------------------------------

namespace hooks {

void SetMessageBoxResponder(MessageBoxResponder responder) {
  Runtime::Get().responder_ = std::move(responder);
}

void SetModalHook(ModalHook hook) {
  Runtime::Get().modalHook_ = std::move(hook);
}

void SetDrivenLoop(bool driven) {
  Runtime::Get().driven_ = driven;
}

void AddWindowData(std::string file, std::string json) {
  Runtime::Get().extraData_.emplace_back(std::move(file), std::move(json));
}

void ResetRuntime() {
  Runtime::Get().Reset();
}

// Null for an unknown window or one that is not loaded.
QWidget* WindowWidget(WindowId window) {
  auto& w = Runtime::Get().windows_;
  auto it = w.find(window.value);
  return it == w.end() ? nullptr : it->second.host;
}

kit::Control* ControlWidget(ControlRef control) {
  // Every host in the records is a WindowHost, so the cast holds.
  auto* host = static_cast<rt::WindowHost*>(WindowWidget(control.window));
  return host == nullptr ? nullptr : host->ControlById(control.control);
}

kit::Control* ControlForHandle(std::int32_t handle) {
  auto& handles = Runtime::Get().controlHandles_;
  auto it = handles.find(handle);
  return it == handles.end() ? nullptr : it->second;
}

std::vector<WindowId> LoadedWindows() {
  std::vector<std::pair<std::uint64_t, WindowId>> loaded;
  for (const auto& [id, r] : Runtime::Get().windows_) {
    if (r.host != nullptr)
      loaded.emplace_back(r.loadSeq, WindowId{id});
  }
  // Sorted by load sequence: the earliest loaded window comes first.
  std::sort(loaded.begin(), loaded.end());
  std::vector<WindowId> out;
  for (const auto& [seq, id] : loaded)
    out.push_back(id);
  return out;
}

}  // namespace hooks
}  // namespace tangxi
