// What the rows of the two lineup list pages show in their portrait boxes:
// one table per page, read by the page's fill and tooltip routines.
#pragma once

#include <array>
#include <span>

#include "platform/runtime/types.h"

namespace tangxi {

// One portrait box of a row. The hover text also picks the portrait (a few
// texts name a champion otherwise than its portrait does, and find it all
// the same).
class RowBox {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor): the tables list plain texts.
  constexpr RowBox(const char* hover, int delay = 0) : hover_(hover), delay_(delay) {}

  // The fill writes nothing into an untouched box, and the empty picture
  // into a cleared one; neither gets a hover name.
  constexpr bool untouched() const { return hover_ == nullptr; }
  constexpr bool cleared() const { return hover_ != nullptr && hover_[0] == '\0'; }
  const char* hover() const { return hover_; }
  int delay() const { return delay_; }

 private:
  const char* hover_;
  int delay_;
};

inline constexpr RowBox kCleared{""};
inline constexpr RowBox kUntouched{nullptr};

// A box whose name shows a little later than the others.
constexpr RowBox Late(const char* hover) {
  return RowBox(hover, 100);
}

// A row, left to right as the fill goes: the eight composition boxes, the
// ninth box on the rows that have one, the three core boxes.
struct LineupListRow {
  std::array<RowBox, 8> composition;
  const char* ninthBox;  // its name; null: the row has none
  RowBox ninth;
  std::array<RowBox, 3> core;
};

// The ten rows of a list page, top to bottom; empty for any other window.
std::span<const LineupListRow> LineupListRows(WindowId page);

}  // namespace tangxi
