// The faces the window data names are Windows faces that Linux does not
// have; each maps to an installed CJK face of the same character (sans, light
// sans, serif, heavy sans). Fonts are resolved once and kept.
#pragma once

#include <QFont>

#include <string_view>

#include "platform/runtime/window_data.h"

namespace tangxi::kit {

// The installed family that stands in for a stored face ("微软雅黑" ->
// "WenQuanYi Micro Hei"); unknown faces get the kit's sans face.
struct FaceMapping {
  QString family;
  QFont::Weight weight = QFont::Normal;  // the weight of an un-bold face
  QFont::Weight boldWeight = QFont::Bold;
};
FaceMapping MapFace(std::string_view storedFace);

// The font for stored font settings, from a cache: the same settings give the
// same QFont, built and resolved once.
const QFont& ResolveFont(const FontData& data);

// The kit's default font: its controls without a font, and the tooltip.
const QFont& DefaultFont();
// The default font of the run time's own controls (PicBox, Label, GroupBox,
// EditBox): the classic Windows dialog face.
const QFont& ClassicFont();

}  // namespace tangxi::kit
