/*
 * Sends each event of the test windows to the one Script alive at the time: Handle logs the event
 * and then runs any action attached to its source. A Script becomes current when it is constructed
 * and clears that on destruction, so events raised when no Script exists are dropped.
 */
#include "tests/platform/runtime/script.h"

#include <algorithm>

namespace tangxi::test {
namespace {
Script* g_current = nullptr;
}

Script::Script() {
  g_current = this;
}
Script::~Script() {
  g_current = nullptr;
}

int Script::Count(ControlRef source, int event) const {
  return static_cast<int>(std::count(log_.begin(), log_.end(), LoggedEvent{source, event}));
}

void Script::Handle(const EventArgs& args) {
  if (g_current == nullptr)
    return;
  ControlRef source{args.window, args.control};
  g_current->log_.push_back({source, args.event});
  auto it = g_current->actions_.find(Key(source));
  if (it != g_current->actions_.end()) {
    auto action = it->second;  // the action may replace itself
    action();
  }
}

void RegisterTestHandlers() {
  for (const char* window : {"RtMain", "RtPage", "RtModal", "RtInner", "RtPlain"}) {
    for (const char* handler : {"OnCreated", "OnClick", "OnFocus", "OnMovedOver"}) {
      RegisterHandler(window, handler, &Script::Handle);
    }
  }
}

}  // namespace tangxi::test
