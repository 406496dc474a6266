// Test pages in place of the bar pages that do not exist yet. They follow
// the bar's page protocol: the created handler places the page and shows its
// pair's close button; the page's own close button unloads it and puts the
// pair back.
#pragma once

namespace tangxi::test {

void RegisterStandInPages();

// How many times each stand-in's created handler ran.
int CreatedCount(const char* windowName);
void ResetCreatedCounts();

}  // namespace tangxi::test
