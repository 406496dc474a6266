/*
 * Base widget for every control. The constructor applies geometry, the enabled state and
 * mouse-through from the stored data. Property reads and writes go through StandardProperties, and
 * a write to Visible re-applies visibility through the virtual ShouldShow. Events reach the host
 * only while it exists and does not block input. Pointer enter, move, leave and hide are reported
 * to the tooltip layer before the widget's own handling runs.
 */
#include "platform/kit/control.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include "platform/kit/tooltip.h"

namespace tangxi::kit {

Control::Control(const ControlData& data, WindowId window, std::int32_t handle, ControlHost* host,
                 QWidget* parent)
    : QWidget(parent),
      data_(data),
      window_(window),
      handle_(handle),
      host_(host),
      standard_(data.visible, data.tag) {
  setGeometry(data.left, data.top, data.width, data.height);
  setEnabled(!data.disabled);
  if (data.mouseThrough)
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// A control's tooltip dies with it; one on screen goes away at once.
Control::~Control() {
  TooltipControlGone(handle_);
}

bool Control::ReadProperty(int property, Value* out) const {
  return standard_.Read(*this, property, out);
}

bool Control::WriteProperty(int property, const Value& value) {
  // A write the standard set refuses is passed back as false without touching visibility.
  if (!standard_.Write(*this, property, value, 0))
    return false;
  if (property == prop::Visible)
    UpdateShown();
  return true;
}

bool Control::Blocked() const {
  // A control with no host counts as blocked, so Fire drops its events rather than calling through
  // a null pointer.
  return host_ == nullptr || host_->InputBlocked(*this);
}

void Control::Fire(int event, int arg1, int arg2) {
  if (!Blocked())
    host_->ControlEvent(*this, event, arg1, arg2);
}

void Control::focusInEvent(QFocusEvent* event) {
  // The base handler runs first, then GotFocus goes to the host.
  QWidget::focusInEvent(event);
  Fire(event::GotFocus);
}

bool Control::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Enter:
      TooltipPointerEntered(handle_, static_cast<QEnterEvent*>(e)->globalPosition().toPoint());
      break;
    case QEvent::MouseMove:
      TooltipPointerMoved(handle_, static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
      break;
    // A control that hides (or whose window hides or unloads) is left.
    case QEvent::Leave:
    case QEvent::Hide:
      TooltipPointerLeft(handle_);
      break;
    default:
      break;
  }
  // The switch never consumes an event, so the kind's own mouse and hover handlers still get it
  // afterwards.
  return QWidget::event(e);
}

}  // namespace tangxi::kit
