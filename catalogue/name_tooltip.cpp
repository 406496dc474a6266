/*
 * Passes a box's window handle, the text and the delay to the kit's tooltip command and fixes
 * every other argument, so changing one of them changes the look or timing of every name tooltip.
 */
#include "catalogue/name_tooltip.h"

#include "platform/kit/commands.h"
#include "platform/runtime/runtime.h"

namespace tangxi {

void AttachNameTooltip(ControlRef box, const Text& text, int delay) {
  const std::int32_t handle = GetWindowHandle(box);
  const std::int32_t background = exui_zhuanhuandaoargbse_changyongmingling(0, 230);
  exui_zujianzhitishixinxi_qitamingling(handle, text, /*maxWidth=*/0, /*triggerMode=*/2, delay,
                                        /*displayTime=*/2000, /*notifyValue=*/0, ByteSet(),
                                        /*textColour=*/0xFFFFFF, /*cornerRounding=*/0, background,
                                        /*backgroundBottom=*/0, /*border=*/0, /*innerBorder=*/0);
}

}  // namespace tangxi
