// Test handlers for the run time's test windows: every event is logged, and a
// test can attach an action to a control or to a window's creation.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/runtime/runtime.h"

namespace tangxi::test {

struct LoggedEvent {
  ControlRef source;
  int event;
  friend bool operator==(const LoggedEvent&, const LoggedEvent&) = default;
};

class Script {
 public:
  Script();
  ~Script();

  // Runs `action` when the control (or the window's unit, for its creation)
  // raises an event.
  void On(ControlRef source, std::function<void()> action) {
    actions_[Key(source)] = std::move(action);
  }
  const std::vector<LoggedEvent>& log() const { return log_; }
  int Count(ControlRef source, int event) const;

  static void Handle(const EventArgs& args);

 private:
  static std::uint64_t Key(ControlRef r) {
    return std::uint64_t{r.window.value} << 32 | r.control.value;
  }
  std::map<std::uint64_t, std::function<void()>> actions_;
  std::vector<LoggedEvent> log_;
};

// Registers the handler names of the test windows.
void RegisterTestHandlers();

}  // namespace tangxi::test
