/*
 * Keeps a process-wide map from path to embedded bytes. RegisterEmbeddedFiles fills it, and the
 * lookup and prefix listing read it. Because the map is ordered, listings come out sorted.
 */
#include "platform/runtime/resources.h"

#include <algorithm>
#include <map>

namespace tangxi {
namespace {

// A function-local static is built on first use, so registration works however early it runs.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, std::span<const std::uint8_t>, std::less<>>& Registry() {
  static std::map<std::string, std::span<const std::uint8_t>, std::less<>> registry;
  return registry;
}

}  // namespace

bool RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count) {
  auto& registry = Registry();
  for (std::size_t i = 0; i < count; ++i) {
    if (files[i].path == nullptr)
      continue;
    // A later entry with the same path replaces the earlier one.
    registry[files[i].path] = {files[i].begin,
                               static_cast<std::size_t>(files[i].end - files[i].begin)};
  }
  return true;
}

std::span<const std::uint8_t> FindEmbeddedFile(std::string_view path) {
  const auto& registry = Registry();
  auto it = registry.find(path);
  return it == registry.end() ? std::span<const std::uint8_t>{} : it->second;
}

std::vector<std::string> ListEmbeddedFiles(std::string_view folder) {
  std::vector<std::string> out;
  for (const auto& [path, bytes] : Registry()) {
    // A plain prefix test, so an empty folder lists every file.
    if (path.starts_with(folder))
      out.push_back(path);
  }
  return out;
}

}  // namespace tangxi
