/*
 * Tracks at most one hover at a time. Enter arms a pending hover for a control whose tooltip is
 * showable. Check moves it to shown once the delay has passed, then to spent once the display time
 * has passed. Move restarts the hover or spends it, depending on the trigger mode. Leave, Remove
 * and entering another control end the hover, and a tooltip on screen is hidden through the view.
 */
#include "platform/kit/tooltip_machine.h"

#include <utility>

namespace tangxi::kit {
namespace {

constexpr int kBelowPointer = 16;

// Only modes 0 to 2 are armed; a tooltip with any other mode stays attached but never becomes
// pending.
bool Showable(const TooltipTiming& t) {
  return t.triggerMode >= 0 && t.triggerMode <= 2;
}

}  // namespace

// Example: pointer (1900, 1060), size 100×40, screen 1920×1080 gives (1900, 1076) at first; then x
// becomes 1820 because 2000 > 1920, and y becomes 1040 because 1116 > 1080.
ScreenPoint PlaceTooltip(ScreenPoint pointer, ScreenSize size, ScreenSize screen) {
  ScreenPoint at{pointer.x, pointer.y + kBelowPointer};
  if (at.x + size.width > screen.width)
    at.x = screen.width - size.width;
  if (at.y + size.height > screen.height)
    at.y = screen.height - size.height;
  // Reached only when the tooltip is taller than the screen: its top stays on screen and the rest
  // runs off the bottom.
  if (at.y < 0)
    at.y = 0;
  return at;
}

TooltipMachine::TooltipMachine(Clock clock, TooltipView* view)
    : clock_(std::move(clock)), view_(view) {}

// A pending hover keeps its start time, so the new delay still counts from the original entry at
// the next Check.
void TooltipMachine::Attach(std::int32_t handle, const TooltipTiming& timing) {
  tips_[handle] = timing;
  if (!hover_ || hover_->handle != handle)
    return;
  if (!Showable(timing)) {
    EndHover();
  } else if (hover_->phase == Phase::Shown) {
    view_->ShowTooltip(handle, hover_->last);
  }
}

void TooltipMachine::Remove(std::int32_t handle) {
  if (hover_ && hover_->handle == handle)
    EndHover();
  tips_.erase(handle);
}

void TooltipMachine::Arm(std::int32_t handle, ScreenPoint at) {
  hover_ = Hover{handle, at, Phase::Pending, clock_()};
}

// A pending hover is dropped without telling the view; only a shown one is hidden.
void TooltipMachine::EndHover() {
  if (hover_ && hover_->phase == Phase::Shown)
    view_->HideTooltip(hover_->handle);
  hover_.reset();
}

void TooltipMachine::HideShown(Phase next) {
  view_->HideTooltip(hover_->handle);
  hover_->phase = next;
  hover_->since = clock_();
}

void TooltipMachine::Enter(std::int32_t handle, ScreenPoint at) {
  // A second entry report without a leave in between changes nothing: a
  // tooltip hidden by movement or time stays hidden until a real leave.
  if (hover_ && hover_->handle == handle)
    return;
  // Only one tooltip is pending or shown: entering another control ends the
  // one before, whether or not this one has a tooltip.
  EndHover();
  auto it = tips_.find(handle);
  if (it == tips_.end() || !Showable(it->second))
    return;
  Arm(handle, at);
}

void TooltipMachine::Move(std::int32_t handle, ScreenPoint at) {
  if (!hover_ || hover_->handle != handle) {
    // The entry went unreported (the control appeared under the pointer).
    Enter(handle, at);
    return;
  }
  // An unchanged position is ignored, so repeated reports of one point neither restart the delay
  // in mode 0 nor spend the tooltip in mode 2.
  if (at == hover_->last)
    return;
  hover_->last = at;
  const TooltipTiming& timing = tips_.at(handle);
  switch (timing.triggerMode) {
    case 0:
      if (hover_->phase == Phase::Shown)
        view_->HideTooltip(handle);
      hover_->phase = Phase::Pending;
      hover_->since = clock_();
      break;
    case 2:
      if (hover_->phase == Phase::Shown)
        HideShown(Phase::Spent);
      break;
    default:
      break;
  }
}

void TooltipMachine::Leave(std::int32_t handle) {
  if (hover_ && hover_->handle == handle)
    EndHover();
}

// Example with delay 1000 and display 2000, armed at 0 and checked every 500: nothing at 1000
// because the test is strictly greater, shown at 1500, then hidden and spent at 3500.
void TooltipMachine::Check() {
  if (!hover_)
    return;
  const TooltipTiming& timing = tips_.at(hover_->handle);
  const std::int64_t elapsed = clock_() - hover_->since;
  switch (hover_->phase) {
    case Phase::Pending:
      if (elapsed > timing.delayMs) {
        hover_->phase = Phase::Shown;
        hover_->since = clock_();
        view_->ShowTooltip(hover_->handle, hover_->last);
      }
      break;
    case Phase::Shown:
      if (timing.displayMs > 0 && elapsed >= timing.displayMs)
        HideShown(Phase::Spent);
      break;
    case Phase::Spent:
      break;
  }
}

std::optional<std::int32_t> TooltipMachine::shown() const {
  if (hover_ && hover_->phase == Phase::Shown)
    return hover_->handle;
  return std::nullopt;
}

std::optional<std::int32_t> TooltipMachine::pending() const {
  if (hover_ && hover_->phase == Phase::Pending)
    return hover_->handle;
  return std::nullopt;
}

}  // namespace tangxi::kit
