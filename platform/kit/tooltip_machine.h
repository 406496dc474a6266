// When a hover tooltip shows and hides: arming on entry, the periodic check
// that shows it after its delay and hides it after its display time, and the
// pointer movements that hide it. Plain C++ with an injected clock, so the
// program drives it with a timer and the tests drive it by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tangxi::kit {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenSize {
  int width = 0;
  int height = 0;
};

// The settings of one tooltip that decide its timing.
struct TooltipTiming {
  // 0: shows once the pointer has rested for the delay, any movement hides
  //    it and starts the delay again;
  // 1: shows the delay after entry, movements do not hide it;
  // 2: shows the delay after entry, the first movement after it appeared
  //    hides it; any other value: never shown.
  int triggerMode = 2;
  int delayMs = 0;
  int displayMs = 2000;  // 0 (or less): no limit
};

// Where a tooltip of `size` goes for a pointer at `pointer`: 16 pixels below
// the pointer, moved left and up to end inside the screen, never above its
// top.
ScreenPoint PlaceTooltip(ScreenPoint pointer, ScreenSize size, ScreenSize screen);

// What the machine asks of the screen.
class TooltipView {
 public:
  virtual ~TooltipView() = default;
  // Shows (or shows anew, after a re-attachment) the tooltip of `handle` for
  // a pointer at `pointer`.
  virtual void ShowTooltip(std::int32_t handle, ScreenPoint pointer) = 0;
  virtual void HideTooltip(std::int32_t handle) = 0;
};

class TooltipMachine {
 public:
  // Milliseconds on any steady scale.
  using Clock = std::function<std::int64_t()>;

  TooltipMachine(Clock clock, TooltipView* view);

  // One tooltip per control handle: attaching again replaces the settings;
  // a shown tooltip shows its new settings at once.
  void Attach(std::int32_t handle, const TooltipTiming& timing);
  // The control is gone: its tooltip is dropped, and hidden if shown.
  void Remove(std::int32_t handle);
  bool Has(std::int32_t handle) const { return tips_.count(handle) != 0; }
  std::size_t size() const { return tips_.size(); }

  // Pointer reports, in screen coordinates.
  void Enter(std::int32_t handle, ScreenPoint at);
  void Move(std::int32_t handle, ScreenPoint at);
  void Leave(std::int32_t handle);

  // The periodic check (every 500 ms in the program).
  void Check();

  // The tooltip on screen, and the one waiting for its delay.
  std::optional<std::int32_t> shown() const;
  std::optional<std::int32_t> pending() const;

 private:
  enum class Phase { Pending, Shown, Spent };
  struct Hover {
    std::int32_t handle;
    ScreenPoint last;
    Phase phase;
    std::int64_t since;  // when armed (Pending) or when shown (Shown)
  };

  void Arm(std::int32_t handle, ScreenPoint at);
  void EndHover();
  void HideShown(Phase next);

  Clock clock_;
  TooltipView* view_;
  std::map<std::int32_t, TooltipTiming> tips_;
  std::optional<Hover> hover_;
};

}  // namespace tangxi::kit
