// The main of every test program: headless Qt, and death tests that re-run
// the test program instead of forking a process that holds Qt's state.
#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

// Libraries under Qt keep allocations for the life of the process (fontconfig's
// caches, libdbus on xcb); what they hold is not ours to free. Read by
// LeakSanitizer in the sanitizer builds, unused otherwise.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
