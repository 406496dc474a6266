// Seams for tests of COM users. The program never calls these.
#pragma once

namespace tangxi::hooks {

// How many CoInitialize calls have not been matched by CoUninitialize yet.
int ComInitializeDepth();

}  // namespace tangxi::hooks
