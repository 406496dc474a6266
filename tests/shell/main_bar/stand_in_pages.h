// Test pages in place of the bar pages that do not exist yet. They follow
// the bar's page protocol: the created handler places the page and shows its
// pair's close button; the page's own close button unloads it and puts the
// pair back.
#pragma once

namespace tangxi::test {

// Registers the handlers of the stand-ins this test program carries
// (data/windows/<WindowName>.json); a window that exists for real is left to
// its own handlers.
void RegisterStandInPages();

}  // namespace tangxi::test
