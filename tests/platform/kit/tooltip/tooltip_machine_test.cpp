// The tooltip's timing as a table of pointer reports and checks, its
// placement on the screen, and the colour command.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/kit/commands.h"
#include "platform/kit/tooltip_machine.h"

namespace tangxi::kit {
namespace {

// Records what the machine asks of the screen.
class Recorder final : public TooltipView {
 public:
  // Each request becomes one string, so a case can list exactly what it expects. Handle 1 at (10,
  // 20) logs "show 1 10,20".
  void ShowTooltip(std::int32_t handle, ScreenPoint at) override {
    log.push_back("show " + std::to_string(handle) + " " + std::to_string(at.x) + "," +
                  std::to_string(at.y));
  }
  // A hide records only the handle, as "hide <handle>", because the position plays no part in
  // hiding.
  void HideTooltip(std::int32_t handle) override {
    log.push_back("hide " + std::to_string(handle));
  }
  // Holds every show and hide in call order. Replay returns all of it, so any extra or missing
  // request fails the case, not just a wrong last state.
  std::vector<std::string> log;
};

// Steps are "<ms> <op> ...":
//   attach <handle> <mode> <delay> <display>
//   enter|move <handle> <x> <y>      leave|remove <handle>      check
struct Case {
  const char* name;
  std::vector<std::string> steps;
  // The exact log the replay must produce. An empty list means the machine must never call the
  // view at all.
  std::vector<std::string> want;
};

// Each case gets a new recorder and machine, so no state carries from one case to the next. The
// clock lambda reads `now` by reference, and every step first overwrites `now`, so the machine
// sees each step happen at that step's time without any real waiting.
std::vector<std::string> Replay(const Case& c) {
  std::int64_t now = 0;
  Recorder view;
  TooltipMachine machine([&now] { return now; }, &view);
  for (const auto& step : c.steps) {
    std::istringstream in(step);
    std::string op;
    // Every op except check is followed by a handle, so it is read only after check has been ruled
    // out.
    int h = 0;
    in >> now >> op;
    // A check carries no handle and no point; it only lets the machine act on the time set by this
    // step.
    if (op == "check") {
      machine.Check();
      continue;
    }
    in >> h;
    if (op == "attach") {
      // The three numbers are read in this order: trigger mode, delay, display time. "0 attach 1 2
      // 100 2000" gives handle 1, mode 2, a 100 ms delay and a 2000 ms display time.
      TooltipTiming t;
      in >> t.triggerMode >> t.delayMs >> t.displayMs;
      machine.Attach(h, t);
    } else if (op == "enter" || op == "move") {
      ScreenPoint p;
      in >> p.x >> p.y;
      // Enter and move both carry a point; the conditional only picks which of the two calls
      // receives it.
      op == "enter" ? machine.Enter(h, p) : machine.Move(h, p);
    } else if (op == "leave") {
      machine.Leave(h);
    } else if (op == "remove") {
      machine.Remove(h);
    } else {
      // An unknown op marks the case as failed, but the replay goes on with the next step.
      ADD_FAILURE() << "bad step " << step;
    }
  }
  return view.log;
}

// In the second case, entry is at 450 with a 100 ms delay. The check at 500 is 50 ms after entry
// and 550 is exactly 100 ms, so neither shows it. Only 551, at 101 ms, shows it: the delay must be
// passed, not just reached.
TEST(TooltipMachine, Timing) {
  const Case cases[] = {
      {"delay 0: shown at the first check after entry, hidden 2000 ms after it appeared",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "0 check", "500 check", "2000 check",
        "2499 check", "2500 check", "3000 check", "3500 check"},
       {"show 1 10,20", "hide 1"}},
      {"delay 100: shown at the first check more than 100 ms after entry",
       {"0 attach 1 2 100 2000", "450 enter 1 5 5", "500 check", "550 check", "551 check"},
       {"show 1 5,5"}},
      {"a movement hides it; it comes back only after leaving and entering",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "600 move 1 11 20", "1000 check",
        "1500 check", "1600 leave 1", "1700 enter 1 12 20", "2000 check"},
       {"show 1 10,20", "hide 1", "show 1 12,20"}},
      {"after hiding by time it does not come back while the pointer stays",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "2500 check", "2600 move 1 11 20",
        "3000 check", "3100 leave 1", "3200 enter 1 10 20", "3500 check"},
       {"show 1 10,20", "hide 1", "show 1 10,20"}},
      {"a movement report that repeats the last position is no movement",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "600 move 1 10 20", "1000 check"},
       {"show 1 10,20"}},
      {"movements before it appears only move where it appears",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "100 move 1 30 40", "500 check"},
       {"show 1 30,40"}},
      {"leaving hides it",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "700 leave 1"},
       {"show 1 10,20", "hide 1"}},
      {"leaving before it appears disarms it",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "100 leave 1", "500 check"},
       {}},
      {"another tooltip showing hides the first",
       {"0 attach 1 2 0 2000", "0 attach 2 2 0 2000", "0 enter 1 10 20", "500 check",
        "600 enter 2 50 20", "1000 check"},
       {"show 1 10,20", "hide 1", "show 2 50,20"}},
      {"entering a control without a tooltip ends the pending one",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "100 enter 9 40 20", "500 check"},
       {}},
      {"display time 0 keeps it up",
       {"0 attach 1 2 0 0", "0 enter 1 10 20", "500 check", "100000 check"},
       {"show 1 10,20"}},
      {"mode 0: shown once resting, every movement hides it and restarts the delay",
       {"0 attach 1 0 100 2000", "0 enter 1 10 20", "500 check", "600 move 1 11 20", "650 check",
        "701 check", "800 move 1 12 20", "850 check"},
       {"show 1 10,20", "hide 1", "show 1 11,20", "hide 1"}},
      {"mode 1: movements do not hide it, time does, until leave and enter",
       {"0 attach 1 1 0 2000", "0 enter 1 10 20", "500 check", "600 move 1 11 20", "2500 check",
        "2600 move 1 12 20", "3000 check", "3100 leave 1", "3200 enter 1 10 20", "3500 check"},
       {"show 1 10,20", "hide 1", "show 1 10,20"}},
      {"other modes never show", {"0 attach 1 3 0 2000", "0 enter 1 10 20", "500 check"}, {}},
      {"re-attaching a shown tooltip shows its new settings at once",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "600 attach 1 2 0 2000"},
       {"show 1 10,20", "show 1 10,20"}},
      {"re-attaching with a mode that never shows hides it",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "600 attach 1 7 0 2000",
        "1000 check"},
       {"show 1 10,20", "hide 1"}},
      {"a destroyed control's tooltip hides and is gone",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "600 remove 1", "700 enter 1 10 20",
        "1000 check"},
       {"show 1 10,20", "hide 1"}},
      {"a movement reported without an entry arms it",
       {"0 attach 1 2 0 2000", "0 move 1 10 20", "500 check"},
       {"show 1 10,20"}},
      {"a repeated entry report does not bring a spent tooltip back",
       {"0 attach 1 2 0 2000", "0 enter 1 10 20", "500 check", "600 move 1 11 20",
        "700 enter 1 11 20", "1000 check"},
       {"show 1 10,20", "hide 1"}},
  };
  // Whole logs are compared, so order and count of shows and hides both matter. The case name is
  // printed on failure.
  for (const auto& c : cases)
    EXPECT_EQ(Replay(c), c.want) << c.name;
}

// The tooltip's top-left starts 16 pixels below the pointer and is shifted to keep it on screen.
// At (780, 100) with width 40, the right edge would be 820, past 800, so x becomes 800 − 40 = 760.
// At (100, 590), the top 606 plus height 21 passes 600, so y becomes 600 − 21 = 579.
TEST(TooltipMachine, Placement) {
  struct Place {
    const char* name;
    ScreenPoint pointer;
    ScreenSize size;
    ScreenPoint want;
  };
  // Every placement case uses the same 800 by 600 screen.
  const ScreenSize screen{800, 600};
  const Place cases[] = {
      {"16 pixels below the pointer", {100, 100}, {40, 21}, {100, 116}},
      {"moved left to end at the right edge", {780, 100}, {40, 21}, {760, 116}},
      {"moved up to end at the bottom edge", {100, 590}, {40, 21}, {100, 579}},
      {"both at the corner", {799, 599}, {40, 21}, {760, 579}},
      {"exactly fitting stays", {760, 563}, {40, 21}, {760, 579}},
      {"taller than the screen: top set to 0", {100, 10}, {40, 700}, {100, 0}},
  };
  for (const auto& c : cases) {
    ScreenPoint got = PlaceTooltip(c.pointer, c.size, screen);
    EXPECT_EQ(got, c.want) << c.name << ": got " << got.x << "," << got.y;
  }
}

// The colour is read as 0x00BBGGRR and rewritten as RR GG BB, with alpha clamped to 0–255 in the
// top byte. 0x030201 at alpha 255 gives 0xFF010203. 0x0000FF, whose red byte is FF, gives
// 0xFFFF0000 at alpha 300 and 0x00FF0000 at alpha −5.
TEST(KitCommands, ColourAndAlphaToArgb) {
  struct Argb {
    std::int32_t colour, alpha;
    std::uint32_t want;
  };
  const Argb cases[] = {
      {0x000000, 230, 0xE6000000u},  // the tooltip's background
      {0x030201, 255, 0xFF010203u},  // 0x00BBGGRR becomes RR GG BB
      {0xFFFFFF, 0, 0x00FFFFFFu},   {0x00FF00, 128, 0x8000FF00u},
      {0x0000FF, 300, 0xFFFF0000u},  // alpha past 255 is 255
      {0x0000FF, -5, 0x00FF0000u},
  };
  for (const auto& c : cases) {
    // The result is converted to unsigned, so values whose alpha is 128 or more compare equal to
    // the unsigned expected literals.
    EXPECT_EQ(
        static_cast<std::uint32_t>(exui_zhuanhuandaoargbse_changyongmingling(c.colour, c.alpha)),
        c.want)
        << std::hex << c.colour << " " << std::dec << c.alpha;
  }
}

}  // namespace
}  // namespace tangxi::kit
