// What the nineteen lineup pages write at run time, one table per concern,
// each keyed by page: the stage line-ups, the core builds and the guide
// paragraphs. Texts and picture names are GBK.
#pragma once

#include <span>
#include <string_view>

#include "platform/runtime/types.h"

namespace tangxi {

enum class Stage { Early, Middle, Late };

// One stage box: the champion's hover text and the portrait shown. Most
// entries show the portrait named like the text.
inline constexpr char kNoPortrait[] = "";
struct StageEntry {
  const char* text = nullptr;
  const char* portrait = nullptr;  // null: named like `text`; kNoPortrait: the box stays empty
};

// The line-up of one stage, one entry per box from the leftmost.
std::span<const StageEntry> StageLineupOf(WindowId page, Stage stage);

// Where the page fill writes a stage box otherwise than the early line-up
// does: another hover text for the same portrait, or a portrait no stage
// shows (`text` null: without a hover name).
struct FillDifference {
  WindowId page;
  int box;  // counted from 0
  const char* portrait;
  const char* text;
};
std::span<const FillDifference> PageFillDifferences();

// Core section boxes are named "图片框EX<number>".
struct CorePortrait {
  WindowId page;
  int box;
  const char* champion;
};

// An item with its recipe below it. `item` null: an empty group, whose
// "+" box is left alone.
struct ItemGroup {
  WindowId page;
  int itemBox, leftBox, plusBox, rightBox;
  const char* item;
  const char* left;
  const char* right;
};

std::span<const CorePortrait> CorePortraits();
std::span<const ItemGroup> ItemGroups();

// The paragraph a guide button (by its name) puts into its page's guide label.
struct GuideParagraph {
  WindowId page;
  const char* button;
  const char* text;
};
std::span<const GuideParagraph> GuideParagraphs();

}  // namespace tangxi
