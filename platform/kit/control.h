// The base of every control widget: the standard properties 0 to 7, the link
// to the run time for events, and the stored data it was built from.
#pragma once

#include <QWidget>

#include <cstdint>

#include "platform/kit/standard_properties.h"
#include "platform/runtime/types.h"
#include "platform/runtime/window_data.h"

namespace tangxi::kit {

class Control;

// What a control needs of the run time that owns it.
class ControlHost {
 public:
  virtual ~ControlHost() = default;
  // Runs the handler bound to (control, event), if any.
  virtual void ControlEvent(Control& control, int event, int arg1, int arg2) = 0;
  // True while a modal window keeps this control's window from taking input.
  virtual bool InputBlocked(const Control& control) const = 0;
};

class Control : public QWidget {
 public:
  Control(const ControlData& data, WindowId window, std::int32_t handle, ControlHost* host,
          QWidget* parent);
  ~Control() override;

  const ControlData& data() const { return data_; }
  ControlKind kind() const { return data_.kind; }
  ControlRef ref() const { return {window_, data_.id}; }
  std::int32_t handle() const { return handle_; }

  // Property access by number. False when the kind has no such property or
  // the value has the wrong type; the run time turns that into its fatal
  // error.
  virtual bool ReadProperty(int property, Value* out) const;
  virtual bool WriteProperty(int property, const Value& value);

  // Whether the control is meant to show (Visible, and for ButtonEx Shown).
  bool visibleSetting() const { return standard_.visible(); }

 protected:
  // Raises an event unless a modal window blocks input.
  void Fire(int event, int arg1 = 0, int arg2 = 0);
  bool Blocked() const;

  // Re-applies visibility from the stored settings; kinds with a second
  // switch (ButtonEx.Shown) extend it.
  virtual bool ShouldShow() const { return standard_.visible(); }
  void UpdateShown() { setVisible(ShouldShow()); }

  void focusInEvent(QFocusEvent* event) override;
  // Reports the pointer to the hover tooltips before the kind sees it.
  bool event(QEvent* event) override;

 private:
  ControlData data_;
  WindowId window_;
  std::int32_t handle_;
  ControlHost* host_;
  StandardProperties standard_;
};

// Builds the widget for one control of the window data.
Control* CreateControl(const ControlData& data, WindowId window, std::int32_t handle,
                       ControlHost* host, QWidget* parent);

}  // namespace tangxi::kit
