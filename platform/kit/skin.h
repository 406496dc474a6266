// How the kit dresses a top-level window: its flags and palette, the skin of
// its WindowEx unit, and its background.
#pragma once

#include <QPainter>
#include <QWidget>

#include "platform/runtime/window_data.h"

namespace tangxi::kit {

// Once, when the window is made (before its controls exist).
void ApplyWindowLook(QWidget& window, const WindowData& data);
// Once the controls exist, from the window's WindowEx unit.
void ApplyWindowSkin(QWidget& window, const ControlData& windowEx);
// Paints the window's background; `windowEx` is null for a plain window.
void PaintWindow(QPainter& painter, const QWidget& window, const WindowData& data,
                 const ControlData* windowEx);

}  // namespace tangxi::kit
