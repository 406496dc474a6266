// The window kit's commands that the program calls by the kit's own names.
// ASCII only and free of Qt, so that the program's GBK-compiled code can
// include it.
#pragma once

#include <cstdint>

#include "platform/runtime/types.h"

namespace tangxi {

// A colour 0x00BBGGRR and an alpha (0 to 255; values outside are clamped) as
// one ARGB value 0xAARRGGBB.
std::int32_t exui_zhuanhuandaoargbse_changyongmingling(std::int32_t colour, std::int32_t alpha);

// Attaches a hover tooltip to the control with this handle, or replaces the
// text and every setting of the one it has:
//   text         "\r\n" starts a new line
//   maxWidth     > 0: at most this wide, wrapping at this less 5; else no limit
//   triggerMode  0 rest, 1 entry, 2 entry and hidden by the first movement;
//                other values: never shown
//   delay, displayTime  milliseconds; displayTime 0: no limit
//   notifyValue  kept for a notification routine; none is ever set
//   font         a font record of the kit; empty: the kit's default font
//   textColour   0x00BBGGRR
//   cornerRounding  0: square corners
//   background, backgroundBottom  ARGB, the top and bottom of a vertical
//                gradient; both 0: no background
//   border, innerBorder  ARGB one-pixel outlines; 0: none
// Returns false when no control has this handle (nothing is attached).
bool exui_zujianzhitishixinxi_qitamingling(std::int32_t handle, const Text& text,
                                           std::int32_t maxWidth, std::int32_t triggerMode,
                                           std::int32_t delay, std::int32_t displayTime,
                                           std::int32_t notifyValue, const ByteSet& font,
                                           std::int32_t textColour, std::int32_t cornerRounding,
                                           std::int32_t background, std::int32_t backgroundBottom,
                                           std::int32_t border, std::int32_t innerBorder);

}  // namespace tangxi
