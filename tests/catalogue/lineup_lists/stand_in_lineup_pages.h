// Test pages in place of the nineteen lineup pages while they do not exist
// yet. They keep the pages' numbers, names and widths and follow their
// protocol: the created handler places the page at the screen's top-left
// corner, the page's close button (按钮EX4) unloads it.
#pragma once

namespace tangxi::test {

// Registers the handlers of the stand-ins this test program carries
// (data/windows/<WindowName>.json); a page that exists for real is left to
// its own handlers.
void RegisterStandInLineupPages();

}  // namespace tangxi::test
