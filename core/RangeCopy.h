// Copying a run of bytes from one open file to a place in another: by the kernel where it
// can, else through a buffer. The size split copies each part this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "Status.h"

namespace qinghe {

// The most copied in one step, so that a stop is seen while a big run is copied.
inline constexpr std::size_t kCopyStep = 16 << 20;

// An open file, where a copy begins in it, and its name for failures.
struct FilePlace {
  int fd;
  std::uint64_t offset;
  const std::filesystem::path& path;
};

// Copies length bytes from source to target. Between steps it asks keepGoing (with the bytes
// copied so far) and returns Stopped when that says no before the run is whole. A source that
// ends early was changed meanwhile and is refused as such. buffer is made on first use, for
// the read and write copy only.
Status CopyRange(FilePlace source, FilePlace target, std::uint64_t length,
                 std::unique_ptr<char[]>& buffer,
                 const std::function<bool(std::uint64_t copied)>& keepGoing);

}  // namespace qinghe
