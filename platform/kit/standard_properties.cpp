/*
 * Reads and writes the standard properties: position, size and Disabled go straight to the
 * QWidget, while Tag, MousePointer and Visible are only stored here.
 */
#include "platform/kit/standard_properties.h"

#include <algorithm>

namespace tangxi::kit {

bool StandardProperties::Read(const QWidget& widget, int property, Value* out) const {
  switch (property) {
    case prop::Left:
      *out = widget.x();
      return true;
    case prop::Top:
      *out = widget.y();
      return true;
    case prop::Width:
      *out = widget.width();
      return true;
    case prop::Height:
      *out = widget.height();
      return true;
    case prop::Tag:
      *out = tag_;
      return true;
    case prop::Visible:
      *out = visible_;
      return true;
    case prop::Disabled:
      *out = !widget.isEnabled();
      return true;
    case prop::MousePointer:
      *out = mousePointer_;
      return true;
    default:
      return false;
  }
}

bool StandardProperties::Write(QWidget& widget, int property, const Value& value, int minimumSize) {
  // Every standard property takes an integer; a non-number is refused before the property is
  // looked at, so even a known property returns false.
  if (!value.IsInt())
    return false;
  const int v = value.Int();
  switch (property) {
    case prop::Left:
      widget.move(v, widget.y());
      return true;
    case prop::Top:
      widget.move(widget.x(), v);
      return true;
    case prop::Width:
      // E.g. with minimumSize 1, writing Width −5 resizes the widget to width 1.
      widget.resize(std::max(minimumSize, v), widget.height());
      return true;
    case prop::Height:
      widget.resize(widget.width(), std::max(minimumSize, v));
      return true;
    case prop::Tag:
      tag_ = v;
      return true;
    case prop::Visible:
      visible_ = v != 0;
      return true;
    case prop::Disabled:
      // Any nonzero value disables the widget.
      widget.setEnabled(v == 0);
      return true;
    case prop::MousePointer:
      mousePointer_ = v;
      return true;
    default:
      return false;
  }
}

}  // namespace tangxi::kit
