// The hover tooltip on screen: the registry of tooltips by control handle, the
// 500 ms check that drives the tooltip machine, and the tooltip window.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/kit/tooltip_machine.h"

class QWidget;

namespace tangxi::kit {

// How a tooltip looks.
struct TooltipLook {
  QString text;      // "\n" ends a line
  int maxWidth = 0;  // > 0: at most this wide, the text wrapped at this less 5
  QFont font;
  QColor textColour = Qt::white;
  int rounding = 0;  // corner radius; 0: square
  // The background's vertical gradient; both clear: none.
  QColor top = Qt::transparent;
  QColor bottom = Qt::transparent;
  // One-pixel outlines; clear: none.
  QColor border = Qt::transparent;
  QColor inner = Qt::transparent;
};

// Attaches (or replaces) the tooltip of a control. False when no control has
// this handle.
bool AttachTooltip(std::int32_t handle, const TooltipLook& look, const TooltipTiming& timing);

// Pointer reports from the controls, in screen coordinates.
void TooltipPointerEntered(std::int32_t handle, QPoint global);
void TooltipPointerMoved(std::int32_t handle, QPoint global);
void TooltipPointerLeft(std::int32_t handle);
// The control is being destroyed.
void TooltipControlGone(std::int32_t handle);

// The tooltip's size: its text's extent in its font, plus 5 each way.
QSize TooltipSize(const TooltipLook& look);
// The tooltip as drawn: background, outlines, text.
QImage RenderTooltip(const TooltipLook& look, qreal dpr);

// Seams for the tests: a clock of their own and the check run by hand, and
// what is on screen.
namespace tooltip_testing {
void SetClock(std::function<std::int64_t()> clock);  // empty: the steady clock again
void Check();
bool TimerRunning();
QWidget* Window();  // the tooltip window once made, else null
std::optional<std::int32_t> Shown();
QString ShownText();
std::size_t Attached();
}  // namespace tooltip_testing

}  // namespace tangxi::kit
