// The shared memory stand-ins against real POSIX shared memory, created here
// as the other process would create it.
#include "platform/win32/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/desktop.h"

namespace tangxi {
namespace {

// The access that most handles and views below are opened with.
constexpr std::uint32_t kReadWrite = FILE_MAP_READ | FILE_MAP_WRITE;

// "Movra-TK" in full-width GBK characters.
const char kStartSignalName[] = "\xA3\xCD\xA3\xEF\xA3\xF6\xA3\xF2\xA3\xE1\xA3\xAD\xA3\xD4\xA3\xCB";

// A POSIX shared memory object filled with 0xFF, removed again at the end.
class ForeignMapping {
 public:
  // O_EXCL makes an existing object of the same name a reported failure rather than one that is
  // reused. A size of 0 leaves the object empty and unfilled.
  ForeignMapping(std::string name, std::size_t size) : name_(std::move(name)), size_(size) {
    int fd = shm_open(Path().c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
    if (fd < 0) {
      ADD_FAILURE() << "shm_open " << Path();
      return;
    }
    if (size_ > 0) {
      EXPECT_EQ(ftruncate(fd, static_cast<off_t>(size_)), 0);
      // ftruncate zero-fills the object, so it is then overwritten with 0xFF. This makes bytes
      // written through a view stand apart from untouched ones.
      std::vector<unsigned char> fill(size_, 0xFF);
      EXPECT_EQ(write(fd, fill.data(), fill.size()), static_cast<ssize_t>(fill.size()));
    }
    close(fd);
  }
  // Unlinking removes only the name; mappings still held stay valid until they are unmapped.
  ~ForeignMapping() { shm_unlink(Path().c_str()); }
  ForeignMapping(const ForeignMapping&) = delete;
  ForeignMapping& operator=(const ForeignMapping&) = delete;

  const std::string& name() const { return name_; }

  // What the other process sees now.
  std::vector<unsigned char> Contents() const {
    // Reads through a fresh descriptor with pread, so the bytes come from the object itself rather
    // than from any view. A failed open gives an empty vector.
    std::vector<unsigned char> bytes(size_);
    int fd = shm_open(Path().c_str(), O_RDONLY, 0);
    if (fd < 0)
      return {};
    EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    close(fd);
    return bytes;
  }

 private:
  // POSIX shared memory names take a leading slash; name_ is the form passed to OpenFileMappingA.
  std::string Path() const { return "/" + name_; }
  std::string name_;
  std::size_t size_;
};

// The process id keeps simultaneous runs of this program from opening each other's objects.
std::string UniqueName(const char* what) {
  return "tangxi-test-" + std::to_string(getpid()) + "-" + what;
}

const unsigned char kZeros[3] = {0, 0, 0};

TEST(SharedMemory, WritesThroughAViewOfAnExistingMapping) {
  ForeignMapping mapping(UniqueName("signal"), 64);
  std::int32_t handle = OpenFileMappingA(kReadWrite, false, mapping.name().c_str());
  ASSERT_NE(handle, 0);
  // Mapping handles never pass for a window of ours or of another program.
  EXPECT_FALSE(win32::IsOwnHandle(handle));
  // Mapping handles are at least 1 << 29.
  EXPECT_GE(handle, 1 << 29);

  void* view = MapViewOfFile(handle, kReadWrite, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  // A byte count of 0 maps the whole object, all 64 bytes here.
  EXPECT_EQ(MappedViewSize(view), 64u);
  EXPECT_TRUE(CloseHandle(handle));
  // A second close of the same handle fails.
  EXPECT_FALSE(CloseHandle(handle));

  // The view outlives its handle, as the start signal relies on.
  RtlMoveMemory(view, kZeros, 3);
  // Only the first three bytes change; the rest keep the 0xFF fill.
  std::vector<unsigned char> expected(64, 0xFF);
  expected[0] = expected[1] = expected[2] = 0;
  EXPECT_EQ(mapping.Contents(), expected);
  EXPECT_TRUE(UnmapViewOfFile(view));
  // Once unmapped, the address is no longer known and its size reads as 0.
  EXPECT_EQ(MappedViewSize(view), 0u);
}

TEST(SharedMemory, OpensAFullWidthGbkNameByItsBytes) {
  // The start signal's name with a suffix, so that no other test's mapping
  // of the very name is disturbed; beside it, its half-width twin.
  std::string suffix = "-" + std::to_string(getpid());
  ForeignMapping fullWidth(kStartSignalName + suffix, 16);
  ForeignMapping halfWidth("Movra-TK" + suffix, 16);

  std::int32_t handle = OpenFileMappingA(kReadWrite, false, fullWidth.name().c_str());
  ASSERT_NE(handle, 0);
  void* view = MapViewOfFile(handle, kReadWrite, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  RtlMoveMemory(view, kZeros, 3);
  CloseHandle(handle);
  UnmapViewOfFile(view);

  std::vector<unsigned char> expected(16, 0xFF);
  // The half-width twin keeps its fill, which shows the full-width name was opened by its own
  // bytes and not folded to ASCII.
  EXPECT_EQ(halfWidth.Contents(), expected);
  expected[0] = expected[1] = expected[2] = 0;
  EXPECT_EQ(fullWidth.Contents(), expected);
}

TEST(SharedMemory, NoMappingGivesNullsAndWritesNothing) {
  std::string name = UniqueName("absent");
  std::int32_t handle = OpenFileMappingA(kReadWrite, false, name.c_str());
  EXPECT_EQ(handle, 0);
  // A null handle gives a null view, and both MappedViewSize and RtlMoveMemory accept that null
  // view.
  void* view = MapViewOfFile(handle, kReadWrite, 0, 0, 0);
  EXPECT_EQ(view, nullptr);
  EXPECT_EQ(MappedViewSize(view), 0u);
  RtlMoveMemory(view, kZeros, 3);  // must not crash
  EXPECT_FALSE(CloseHandle(handle));

  // A null name, an empty name and a name containing a slash all give handle 0.
  EXPECT_EQ(OpenFileMappingA(kReadWrite, false, nullptr), 0);
  EXPECT_EQ(OpenFileMappingA(kReadWrite, false, ""), 0);
  EXPECT_EQ(OpenFileMappingA(kReadWrite, false, "a/b"), 0);
}

// RtlMoveMemory writes nothing when the length exceeds the view, rather than writing the part that
// fits. The three-byte copy leaves the single 0xFF byte, while the one-byte copy lands.
TEST(SharedMemory, AOneByteMappingTakesNoThreeByteWrite) {
  ForeignMapping mapping(UniqueName("short"), 1);
  std::int32_t handle = OpenFileMappingA(kReadWrite, false, mapping.name().c_str());
  ASSERT_NE(handle, 0);
  void* view = MapViewOfFile(handle, kReadWrite, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(MappedViewSize(view), 1u);
  RtlMoveMemory(view, kZeros, 3);
  EXPECT_EQ(mapping.Contents(), std::vector<unsigned char>{0xFF});
  RtlMoveMemory(view, kZeros, 1);
  EXPECT_EQ(mapping.Contents(), std::vector<unsigned char>{0x00});
  CloseHandle(handle);
  UnmapViewOfFile(view);
}

// The offset must be a multiple of the page size and the view must fit inside the object. A byte
// count of 0 means up to the end. An empty object gives no view, and a read-only handle gives only
// read views.
TEST(SharedMemory, ViewsOnlyWhatTheMappingAndTheHandleAllow) {
  const auto page = static_cast<std::uint32_t>(sysconf(_SC_PAGESIZE));
  ForeignMapping mapping(UniqueName("views"), 2 * page);
  ForeignMapping empty(UniqueName("empty"), 0);

  struct Case {
    const char* what;
    const ForeignMapping* mapping;
    std::uint32_t handleAccess;
    std::uint32_t viewAccess;
    std::uint32_t offset;
    std::size_t bytes;
    std::size_t expected;  // view length, 0 for no view
  } cases[] = {
      {"whole", &mapping, kReadWrite, kReadWrite, 0, 0, 2 * page},
      {"a head", &mapping, kReadWrite, kReadWrite, 0, 10, 10},
      {"from the second page", &mapping, kReadWrite, kReadWrite, page, 0, page},
      {"offset inside a page", &mapping, kReadWrite, kReadWrite, 1, 0, 0},
      {"offset at the end", &mapping, kReadWrite, kReadWrite, 2 * page, 0, 0},
      {"longer than the mapping", &mapping, kReadWrite, kReadWrite, 0, 2 * page + 1, 0},
      {"read view of a read handle", &mapping, FILE_MAP_READ, FILE_MAP_READ, 0, 0, 2 * page},
      {"write view of a read handle", &mapping, FILE_MAP_READ, kReadWrite, 0, 0, 0},
      {"empty mapping", &empty, kReadWrite, kReadWrite, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::int32_t handle = OpenFileMappingA(c.handleAccess, false, c.mapping->name().c_str());
    ASSERT_NE(handle, 0);
    // The high offset word stays 0, and c.offset is the low word.
    void* view = MapViewOfFile(handle, c.viewAccess, 0, c.offset, c.bytes);
    // MappedViewSize of a null view is 0, so both checks also hold for refused views.
    EXPECT_EQ(view != nullptr, c.expected != 0);
    EXPECT_EQ(MappedViewSize(view), c.expected);
    if (view != nullptr)
      UnmapViewOfFile(view);
    CloseHandle(handle);
  }
}

}  // namespace
}  // namespace tangxi
