#include "SizeSplit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "CodePage.h"
#include "FileIo.h"

namespace qinghe {
namespace {

// The file name split at its last dot: "a.b.txt" is "a.b" and ".txt"; "readme" has no
// extension; ".txt" is all extension.
std::pair<std::string, std::string> BaseAndExtension(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

// Fills buffer[filled, want) from fd; stops early only at the end of the file.
bool Fill(int fd, char* buffer, size_t& filled, size_t want) {
  while (filled < want) {
    const ssize_t n = ::read(fd, buffer + filled, want - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  return true;
}

Status Refuse(const char* what, const std::filesystem::path& source) {
  return Status::Refusal(source, what + source.string());
}

}  // namespace

Status SplitFile(const std::filesystem::path& source, std::uint64_t partSize,
                 const std::filesystem::path& folder) try {
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Refuse(kSourceMissing, source);
    return Status::ReadError(source, errno);
  }
  if (S_ISDIR(info.st_mode)) return Refuse(kSourceMissing, source);
  if (partSize == 0) return Refuse(kPartSizeInvalid, source);
  // A fifo or a device has no size to cut by, and opening one could block.
  if (!S_ISREG(info.st_mode)) return Status::ReadError(source, EINVAL);

  const UniqueFd fd(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) return Status::ReadError(source, errno);
  const std::uint64_t size = static_cast<std::uint64_t>(info.st_size);
  if (size >= kMaxSplitSource) return Refuse(kSourceTooBig, source);
  if (partSize > size) return Refuse(kPartTooLarge, source);
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  // One buffer for the whole cut. A byte held back from a part stays in it as the first
  // byte of the next, so the source is read once, front to back.
  const size_t bufferSize = static_cast<size_t>(partSize);
  std::unique_ptr<char[]> buffer;
  try {
    buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
  } catch (const std::bad_alloc&) {  // a batch must go on with its next file
    return Refuse(kNoMemoryToSplit, source);
  }
  std::uint64_t done = 0;  // bytes in written parts
  size_t filled = 0;       // bytes in the buffer
  for (std::int64_t number = 1; done < size; ++number) {
    const size_t want = static_cast<size_t>(std::min<std::uint64_t>(bufferSize, size - done));
    if (!Fill(fd.get(), buffer.get(), filled, want)) return Status::ReadError(source, errno);
    if (filled == 0) break;  // the source shrank meanwhile
    const size_t length = PartLength({buffer.get(), filled});
    Status written = WriteWholeFile(PartFileName(source, folder, number), {buffer.get(), length});
    if (!written.ok()) return written;
    done += length;
    filled -= length;
    if (filled > 0) buffer[0] = buffer[length];
  }
  return {};
} catch (...) {
  return Status::FromCurrentException(Status::Action::Write, source);
}

std::size_t PartLength(std::string_view chunk) {
  const size_t n = chunk.size();
  if (n < 2 || !cp936::IsLeadByte(static_cast<unsigned char>(chunk[n - 1]))) return n;
  size_t run = 1;
  while (run < n && cp936::IsLeadByte(static_cast<unsigned char>(chunk[n - 1 - run]))) ++run;
  return run % 2 == 1 ? n - 1 : n;
}

std::filesystem::path PartFileName(const std::filesystem::path& source,
                                   const std::filesystem::path& folder, std::int64_t number) {
  const auto [base, extension] = BaseAndExtension(source);
  char digits[24];
  std::snprintf(digits, sizeof digits, "%.2lld", static_cast<long long>(number));
  return folder.string() + "/" + base + digits + extension;
}

std::filesystem::path MakeSourceFolder(const std::filesystem::path& source,
                                       const std::filesystem::path& parent) {
  const std::filesystem::path folder = parent.string() + "/" + BaseAndExtension(source).first;
  std::error_code ignored;
  if (!std::filesystem::is_directory(folder, ignored)) {
    std::filesystem::create_directories(folder, ignored);
  }
  return folder;
}

}  // namespace qinghe
