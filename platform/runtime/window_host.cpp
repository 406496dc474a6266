#include "platform/runtime/window_host.h"

#include <QCloseEvent>
#include <QPainter>

#include "platform/kit/skin.h"
#include "platform/kit/text.h"

namespace tangxi::rt {

WindowHost::WindowHost(const WindowData& data, std::int32_t handle, CloseRequest onClose)
    : QWidget(nullptr),
      data_(data),
      handle_(handle),
      onClose_(onClose),
      standard_(data.visible, 0) {
  bool skinned = false;
  for (const auto& c : data.controls)
    skinned = skinned || c.kind == ControlKind::WindowEx;

  Qt::WindowFlags flags = Qt::Window;
  if (skinned || data.border == BorderStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (data.closeBox)
      flags |= Qt::WindowCloseButtonHint;
    if (data.minimizeBox)
      flags |= Qt::WindowMinimizeButtonHint;
  }
  if (data.topmost)
    flags |= Qt::WindowStaysOnTopHint;
  if (!data.taskbar)
    flags |= Qt::Tool;
  setWindowFlags(flags);
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(kit::FromGbk(data.caption));
  resize(data.width, data.height);
  if (data.border == BorderStyle::Fixed && !skinned)
    setFixedSize(data.width, data.height);
  move(data.left, data.top);
  setEnabled(!data.disabled);
  // A window opens with the focus on itself, not on its first edit box:
  // focusing a box runs its handler (the feedback window empties a box that
  // gets the focus), and only the user should do that.
  setFocusPolicy(Qt::ClickFocus);
  setFocus();
  kit::ApplyWindowLook(*this, data);
}

void WindowHost::BuildControls(kit::ControlHost* host, std::int32_t (*nextHandle)()) {
  controls_.reserve(data_.controls.size());
  // Parents may come later in the stored list than their children, so the
  // widgets are made first and parented once all exist.
  for (const auto& c : data_.controls) {
    kit::Control* control = kit::CreateControl(c, data_.id, nextHandle(), host, this);
    controls_.push_back(control);
    byId_[c.id.value] = control;
    if (c.kind == ControlKind::WindowEx && windowEx_ == nullptr)
      windowEx_ = control;
  }
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    int parent = data_.controls[i].parent;
    if (parent >= 0) {
      bool hidden = controls_[i]->isHidden();
      controls_[i]->setParent(controls_[static_cast<std::size_t>(parent)]);
      controls_[i]->setVisible(!hidden);
    }
  }
  // An earlier control lies above a later one: raise them from the last to
  // the first.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    (*it)->raise();
  if (windowEx_ != nullptr)
    kit::ApplyWindowSkin(*this, windowEx_->data());
}

kit::Control* WindowHost::ControlById(ControlId id) const {
  auto it = byId_.find(id.value);
  return it == byId_.end() ? nullptr : it->second;
}

bool WindowHost::ReadProperty(int property, Value* out) const {
  return standard_.Read(*this, property, out);
}

bool WindowHost::WriteProperty(int property, const Value& value) {
  return standard_.Write(*this, property, value, 1);
}

void WindowHost::RequestClose() {
  if (onClose_ != nullptr)
    onClose_(data_.id);
}

void WindowHost::closeEvent(QCloseEvent* event) {
  // The run time destroys the window itself; Qt must not hide it behind its
  // back.
  event->ignore();
  RequestClose();
}

void WindowHost::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  kit::PaintWindow(painter, *this, data_, windowEx_ != nullptr ? &windowEx_->data() : nullptr);
}

}  // namespace tangxi::rt
