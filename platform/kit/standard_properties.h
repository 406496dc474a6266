// Properties 0 to 7, which every window and control has.
#pragma once

#include <QWidget>

#include <cstdint>

#include "platform/runtime/types.h"

namespace tangxi::kit {

// Geometry and Disabled live in the widget; Tag, MousePointer and the
// Visible setting are kept here. Visible is only recorded: a control shows
// or hides itself, a window is shown by the run time through the desktop.
class StandardProperties {
 public:
  StandardProperties(bool visible, std::int32_t tag) : visible_(visible), tag_(tag) {}

  bool Read(const QWidget& widget, int property, Value* out) const;
  // False for a number from 8 up or a value that is not a number. Sizes
  // below `minimumSize` are raised to it.
  bool Write(QWidget& widget, int property, const Value& value, int minimumSize);

  bool visible() const { return visible_; }

 private:
  bool visible_;
  std::int32_t tag_;
  std::int32_t mousePointer_ = 0;
};

}  // namespace tangxi::kit
