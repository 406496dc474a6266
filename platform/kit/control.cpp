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
      visible_(data.visible),
      tag_(data.tag) {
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
  switch (property) {
    case prop::Left:
      *out = x();
      return true;
    case prop::Top:
      *out = y();
      return true;
    case prop::Width:
      *out = width();
      return true;
    case prop::Height:
      *out = height();
      return true;
    case prop::Tag:
      *out = tag_;
      return true;
    case prop::Visible:
      *out = visible_;
      return true;
    case prop::Disabled:
      *out = !isEnabled();
      return true;
    case prop::MousePointer:
      *out = mousePointer_;
      return true;
    default:
      return false;
  }
}

bool Control::WriteProperty(int property, const Value& value) {
  if (property < 0 || property > prop::LastStandard)
    return false;
  if (!value.IsInt())
    return false;
  const int v = value.Int();
  switch (property) {
    case prop::Left:
      move(v, y());
      return true;
    case prop::Top:
      move(x(), v);
      return true;
    case prop::Width:
      resize(std::max(0, v), height());
      return true;
    case prop::Height:
      resize(width(), std::max(0, v));
      return true;
    case prop::Tag:
      tag_ = v;
      return true;
    case prop::Visible:
      visible_ = v != 0;
      UpdateShown();
      return true;
    case prop::Disabled:
      setEnabled(v == 0);
      return true;
    case prop::MousePointer:
      mousePointer_ = v;
      return true;
    default:
      return false;
  }
}

bool Control::Blocked() const {
  return host_ == nullptr || host_->InputBlocked(*this);
}

void Control::Fire(int event, int arg1, int arg2) {
  if (!Blocked())
    host_->ControlEvent(*this, event, arg1, arg2);
}

void Control::focusInEvent(QFocusEvent* event) {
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
  return QWidget::event(e);
}

}  // namespace tangxi::kit
