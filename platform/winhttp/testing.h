// Seams for tests of WinHTTP users. The program never calls these.
#pragma once

#include <cstddef>

namespace tangxi::hooks {

// How many WinHTTP handles (sessions, connections, requests) are open.
std::size_t OpenWinHttpHandles();

}  // namespace tangxi::hooks
