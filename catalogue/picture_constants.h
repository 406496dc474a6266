// The 93 pictures built into the program that handlers write into picture
// boxes: 56 champion portraits, 35 item icons, the recipe's plus sign and the
// prompt box's default icon. Each is a complete PNG borrowed from the bytes
// embedded in the executable: never copied, freed or changed.
#pragma once

#include <span>
#include <string_view>

#include "platform/runtime/types.h"

namespace tangxi {

// One picture of a role: the name it is cited by (GBK) and its embedded file.
struct PictureConstantEntry {
  const char* name;
  const char* path;
};

// The portrait of a champion by the champion's name (GBK). The other names
// that hover texts give a few champions find the same portrait. An unknown
// name is a fatal run-time error.
ByteSet Portrait(std::string_view champion);

// The icon of an item by the item's name in the item chart (GBK). An unknown
// name is a fatal run-time error.
ByteSet ItemIcon(std::string_view item);

// The white plus between the two components of a recipe.
ByteSet RecipePlus();

// The prompt box's icon when a request brings none: a white tick on a green
// disc.
ByteSet DefaultPromptIcon();

// The catalogue in stored order: 56 portraits, 35 item icons.
std::span<const PictureConstantEntry> PortraitTable();
std::span<const PictureConstantEntry> ItemIconTable();

}  // namespace tangxi
