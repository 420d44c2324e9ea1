#include "RangeCopy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "FileIo.h"

namespace qinghe {
namespace {

// The buffer of the read and write copy, where the kernel cannot copy between the files.
constexpr std::size_t kCopyBuffer = 1 << 20;

// Writes all of size bytes at offset; false with errno on error.
bool WriteAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace

Status CopyRange(FilePlace source, FilePlace target, std::uint64_t length,
                 std::unique_ptr<char[]>& buffer,
                 const std::function<bool(std::uint64_t copied)>& keepGoing) {
  bool kernel = true;
  std::uint64_t copied = 0;
  while (copied < length) {
    const auto step = static_cast<std::size_t>(std::min<std::uint64_t>(length - copied, kCopyStep));
    if (kernel) {
      auto from = static_cast<off_t>(source.offset + copied);
      auto to = static_cast<off_t>(target.offset + copied);
      const ssize_t n = ::copy_file_range(source.fd, &from, target.fd, &to, step, 0);
      if (n > 0) {
        copied += static_cast<std::uint64_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        // Another file system, a kernel that cannot, an error (which read and write then
        // report against the right file), or the end of a source that shrank meanwhile.
        kernel = false;
        continue;
      }
    } else {
      if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kCopyBuffer);
      const std::size_t want = std::min(step, kCopyBuffer);
      const ssize_t n = ReadFull(source.fd, buffer.get(), want,
                                 static_cast<std::int64_t>(source.offset + copied));
      if (n < 0) return Status::ReadError(source.path, errno);
      if (n == 0) return ChangedWhileRead(source.path);  // it shrank
      if (!WriteAt(target.fd, buffer.get(), static_cast<std::size_t>(n), target.offset + copied)) {
        return Status::WriteError(target.path, errno);
      }
      copied += static_cast<std::uint64_t>(n);
    }
    if (copied < length && !keepGoing(copied)) return Status::Stopped(source.path);
  }
  return {};
}

}  // namespace qinghe
