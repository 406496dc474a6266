// Starting the whole program inside a test, as a user starting it would: the
// three start-up prompt boxes confirmed, then the donation plea and the bar.
#pragma once

#include "tests/support/ui_driver.h"

namespace tangxi::test {

// Registers the program's handlers, confirms the three start-up boxes and
// runs the program's entry up to its message loop (which the driver runs).
void StartProgram(UiDriver& ui);

}  // namespace tangxi::test
