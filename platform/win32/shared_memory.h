// Win32 named shared memory as the program calls it, on POSIX shared memory:
// a mapping named N is the POSIX object "/N", its name's bytes passed as they
// are (GBK names included). The program only opens mappings that another
// process created; it never creates one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tangxi {

inline constexpr std::uint32_t FILE_MAP_WRITE = 0x0002;
inline constexpr std::uint32_t FILE_MAP_READ = 0x0004;

// A handle to an existing mapping, or 0 when there is none of that name or it
// cannot be opened with the access asked for. Handles lie between the X11
// resource ids and the program's window handles, so no call confuses them.
std::int32_t OpenFileMappingA(std::uint32_t desiredAccess, bool inheritHandle, const char* name);

// A view of the mapping from the given offset (a multiple of the page size),
// `bytes` long, 0 meaning up to the end of the mapping. Null when the handle
// is not an open mapping, the mapping is empty, the range does not fit in it,
// or the access exceeds the handle's. A view outlives its handle.
void* MapViewOfFile(std::int32_t mapping, std::uint32_t desiredAccess, std::uint32_t offsetHigh,
                    std::uint32_t offsetLow, std::size_t bytes);

// The length of a view MapViewOfFile returned, 0 for anything else. Callers
// check it before writing: a mapping may be shorter than they expect.
std::size_t MappedViewSize(const void* view);

bool UnmapViewOfFile(const void* view);

// memmove, with two guards: a null address copies nothing, and nothing is
// copied when the destination or the source starts inside a view but the
// length runs past the view's end.
void RtlMoveMemory(void* destination, const void* source, std::size_t length);

// Closes a mapping handle; false for anything that is not an open one.
bool CloseHandle(std::int32_t handle);

}  // namespace tangxi
