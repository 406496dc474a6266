#include "platform/kit/skin.h"

namespace tangxi::kit {

void ApplyWindowLook(QWidget& window, const WindowData& data) {
  window.setAutoFillBackground(false);
  (void)data;
}

void ApplyWindowSkin(QWidget& window, const ControlData& windowEx) {
  (void)window;
  (void)windowEx;
}

void PaintWindow(QPainter& painter, const QWidget& window, const WindowData& data,
                 const ControlData* windowEx) {
  QColor background(255, 255, 255);
  if (windowEx != nullptr)
    background = QColor(38, 38, 38);
  if (data.backColour) {
    Colour c = *data.backColour;
    background = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  }
  painter.fillRect(window.rect(), background);
}

}  // namespace tangxi::kit
