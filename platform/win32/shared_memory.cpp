/*
 * Emulates Win32 named shared-memory calls with shm_open and mmap, using two process-wide tables.
 * Mappings maps each handle to its descriptor and whether it was opened for writing; Views maps
 * each mapped start address to its length. OpenFileMappingA opens an object and hands out a
 * handle. MapViewOfFile maps a range through that handle and records the view, and UnmapViewOfFile
 * unmaps it and drops the record. CloseHandle only closes the descriptor, so views stay mapped.
 * RtlMoveMemory checks Views to refuse a copy that would run past the end of a view.
 */
#include "platform/win32/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

namespace tangxi {
namespace {

struct Mapping {
  int fd;
  // True only when the descriptor was opened O_RDWR; MapViewOfFile refuses a write view otherwise.
  bool writable;
};

// Handles start at 2^29: X11 resource ids stay below it and the program's own
// window handles start at 2^30.
constexpr std::int32_t kFirstMappingHandle = 0x20000000;
// Stays just below 2^30, where the program's own window handles begin.
constexpr std::int32_t kLastMappingHandle = 0x3FFFFFFF;

// The program runs on one thread; the tables need no lock.
std::map<std::int32_t, Mapping>& Mappings() {
  static std::map<std::int32_t, Mapping> table;
  return table;
}

// Start address of each view, with its length.
std::map<const unsigned char*, std::size_t>& Views() {
  static std::map<const unsigned char*, std::size_t> table;
  return table;
}

std::int32_t NextHandle() {
  static std::int32_t next = kFirstMappingHandle;
  // A handle still open is skipped, so a long-running program that wraps
  // around never hands out one twice.
  for (;;) {
    std::int32_t h = next;
    // After the last handle the counter wraps back to the first.
    next = next == kLastMappingHandle ? kFirstMappingHandle : next + 1;
    if (Mappings().count(h) == 0)
      return h;
  }
}

// The view holding `address`, or end().
std::map<const unsigned char*, std::size_t>::const_iterator ViewHolding(const void* address) {
  const auto* p = static_cast<const unsigned char*>(address);
  const auto& views = Views();
  // upper_bound finds the first view starting after p, so only the one before it can hold p. With
  // views at 0x1000 (length 0x100) and 0x3000, p = 0x1080 steps back to 0x1000, and 0x1080 <
  // 0x1100 means it is held.
  auto it = views.upper_bound(p);
  if (it == views.begin())
    return views.end();
  --it;
  return p < it->first + it->second ? it : views.end();
}

bool FitsInItsView(const void* address, std::size_t length) {
  auto it = ViewHolding(address);
  if (it == Views().end())
    return true;
  auto offset = static_cast<std::size_t>(static_cast<const unsigned char*>(address) - it->first);
  // offset is below the view length, so the subtraction cannot wrap.
  return length <= it->second - offset;
}

}  // namespace

std::int32_t OpenFileMappingA(std::uint32_t desiredAccess, bool inheritHandle, const char* name) {
  if (name == nullptr || *name == '\0')
    return 0;
  bool writable = (desiredAccess & FILE_MAP_WRITE) != 0;
  std::string path = std::string("/") + name;
  // Without O_CREAT the mode is unused, and a missing object fails with 0.
  int fd =
      shm_open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | (inheritHandle ? 0 : O_CLOEXEC), 0);
  if (fd < 0)
    return 0;
  std::int32_t h = NextHandle();
  Mappings()[h] = {fd, writable};
  return h;
}

void* MapViewOfFile(std::int32_t mapping, std::uint32_t desiredAccess, std::uint32_t offsetHigh,
                    std::uint32_t offsetLow, std::size_t bytes) {
  auto it = Mappings().find(mapping);
  if (it == Mappings().end())
    return nullptr;
  bool writable = (desiredAccess & FILE_MAP_WRITE) != 0;
  if (writable && !it->second.writable)
    return nullptr;

  struct stat st {};
  if (fstat(it->second.fd, &st) != 0 || st.st_size <= 0)
    return nullptr;
  auto size = static_cast<std::uint64_t>(st.st_size);
  // The two halves form one 64-bit offset; offsetHigh 1 with offsetLow 0 is 2^32.
  std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
  auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  // mmap needs a page-aligned offset.
  if (offset >= size || offset % page != 0)
    return nullptr;
  // bytes == 0 maps from the offset to the end of the object.
  std::uint64_t length = bytes == 0 ? size - offset : bytes;
  if (length > size - offset)
    return nullptr;

  void* view =
      mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | (writable ? PROT_WRITE : 0),
           MAP_SHARED, it->second.fd, static_cast<off_t>(offset));
  if (view == MAP_FAILED)
    return nullptr;
  // The length is recorded so that munmap and MappedViewSize can use it.
  Views()[static_cast<const unsigned char*>(view)] = static_cast<std::size_t>(length);
  return view;
}

std::size_t MappedViewSize(const void* view) {
  auto it = Views().find(static_cast<const unsigned char*>(view));
  return it == Views().end() ? 0 : it->second;
}

bool UnmapViewOfFile(const void* view) {
  // Only a view's exact start address is found; a pointer inside a view returns false.
  auto it = Views().find(static_cast<const unsigned char*>(view));
  if (it == Views().end())
    return false;
  munmap(const_cast<unsigned char*>(it->first), it->second);
  Views().erase(it);
  return true;
}

void RtlMoveMemory(void* destination, const void* source, std::size_t length) {
  if (destination == nullptr || source == nullptr || length == 0)
    return;
  if (!FitsInItsView(destination, length) || !FitsInItsView(source, length))
    return;
  std::memmove(destination, source, length);
}

bool CloseHandle(std::int32_t handle) {
  auto it = Mappings().find(handle);
  if (it == Mappings().end())
    return false;
  // Views already mapped through this descriptor stay valid after it is closed.
  close(it->second.fd);
  Mappings().erase(it);
  return true;
}

}  // namespace tangxi
