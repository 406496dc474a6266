// The top-level widget of one loaded window, with its controls in stored order.
#pragma once

#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/kit/control.h"
#include "platform/kit/standard_properties.h"
#include "platform/runtime/window_data.h"

namespace tangxi::rt {

class WindowHost final : public QWidget {
 public:
  // Called when the window is closed from outside the program's handlers
  // (its title-bar cross, the system's close command).
  using CloseRequest = void (*)(WindowId window);

  WindowHost(const WindowData& data, std::int32_t handle, CloseRequest onClose);

  const WindowData& data() const { return data_; }
  std::int32_t handle() const { return handle_; }

  // Builds the controls; `nextHandle` hands out their handles.
  void BuildControls(kit::ControlHost* host, std::int32_t (*nextHandle)());

  kit::Control* ControlById(ControlId id) const;
  const std::vector<kit::Control*>& controls() const { return controls_; }
  // The kit's window unit, or null for a window without one.
  kit::Control* windowEx() const { return windowEx_; }

  bool ReadProperty(int property, Value* out) const;
  // Visible is only recorded: the run time shows and hides the window through
  // the desktop.
  bool WriteProperty(int property, const Value& value);

  bool visibleSetting() const { return standard_.visible(); }

  // Closing through the window's own means, without running any handler.
  void RequestClose();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  const WindowData& data_;
  std::int32_t handle_;
  CloseRequest onClose_;
  std::vector<kit::Control*> controls_;
  std::map<std::uint32_t, kit::Control*> byId_;
  kit::Control* windowEx_ = nullptr;
  kit::StandardProperties standard_;
};

}  // namespace tangxi::rt
