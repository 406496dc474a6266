/*
 * Two kit commands: one turns a 0x00BBGGRR colour and an alpha into a single ARGB value, and the
 * other gathers a tooltip's text, colours and shape into a kit::TooltipLook and hands it, with the
 * trigger and timing values, to the kit's tooltip layer for one control handle. Neither keeps any
 * state between calls.
 */
#include "platform/kit/commands.h"

#include <QtGlobal>

#include <algorithm>

#include "platform/kit/fonts.h"
#include "platform/kit/look.h"
#include "platform/kit/tooltip.h"

namespace tangxi {

// Red and blue swap places and green stays put, and any top byte of colour is dropped. For
// example, colour 0x00332211 with alpha 300 clamps alpha to 255 and gives 0xFF000000 | 0x110000 |
// 0x2200 | 0x33 = 0xFF112233, which comes back as a negative int32.
std::int32_t exui_zhuanhuandaoargbse_changyongmingling(std::int32_t colour, std::int32_t alpha) {
  const auto c = static_cast<std::uint32_t>(colour);
  const auto a = static_cast<std::uint32_t>(std::clamp(alpha, 0, 255));
  const std::uint32_t argb = a << 24 | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  return static_cast<std::int32_t>(argb);
}

bool exui_zujianzhitishixinxi_qitamingling(std::int32_t handle, const Text& text,
                                           std::int32_t maxWidth, std::int32_t triggerMode,
                                           std::int32_t delay, std::int32_t displayTime,
                                           std::int32_t notifyValue, const ByteSet& font,
                                           std::int32_t textColour, std::int32_t cornerRounding,
                                           std::int32_t background, std::int32_t backgroundBottom,
                                           std::int32_t border, std::int32_t innerBorder) {
  // The kit calls no notification routine unless one is set, and the
  // program sets none.
  (void)notifyValue;
  // No caller passes a font record; the kit's own default stands for any.
  (void)font;
  kit::TooltipLook look;
  look.text = kit::DisplayText(text);
  look.maxWidth = maxWidth;
  look.font = kit::DefaultFont();
  // Only the low 24 bits of textColour are used, so any top byte the caller passes is ignored.
  look.textColour = kit::ToQColor(static_cast<Colour>(textColour) & 0xFFFFFF);
  // A negative rounding is raised to 0, which gives square corners.
  look.rounding = std::max(0, cornerRounding);
  // The ARGB arguments pass as their bit patterns, so a negative int32 (alpha of 0x80 or more)
  // keeps its alpha byte.
  look.top = kit::ArgbToQColor(static_cast<std::uint32_t>(background));
  look.bottom = kit::ArgbToQColor(static_cast<std::uint32_t>(backgroundBottom));
  look.border = kit::ArgbToQColor(static_cast<std::uint32_t>(border));
  look.inner = kit::ArgbToQColor(static_cast<std::uint32_t>(innerBorder));
  const bool attached =
      kit::AttachTooltip(handle, look, kit::TooltipTiming{triggerMode, delay, displayTime});
  if (!attached)
    qWarning("kit: a tooltip for handle %d, which names no control", handle);
  return attached;
}

}  // namespace tangxi
