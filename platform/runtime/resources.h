// Files carried inside the executable (window data, pictures). Nothing is read
// from disk at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tangxi {

struct EmbeddedFile {
  const char* path;  // relative path, '/' separated, UTF-8
  const unsigned char* begin;
  const unsigned char* end;
};

// Called by the generated tables of the build's embed step.
bool RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count);

// The bytes of an embedded file; empty when there is none of that path.
std::span<const std::uint8_t> FindEmbeddedFile(std::string_view path);

// The paths of every embedded file under a folder ("windows/"), sorted.
std::vector<std::string> ListEmbeddedFiles(std::string_view folder);

}  // namespace tangxi
