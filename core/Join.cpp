#include "Join.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>

#include "FileIo.h"
#include "Messages.h"

namespace qinghe {
namespace {

// Big enough that system calls cost nothing next to the copying; memory stays small.
constexpr size_t kBufferSize = 1 << 20;
// The most the kernel copies in one call, so that a stop is seen while a big file is joined.
constexpr size_t kKernelChunk = 16 << 20;

// Counts the bytes joined so far against the size of all inputs, for the progress function.
struct JoinProgress {
  const ProgressFn& progress;
  std::uint64_t done = 0;
  std::uint64_t total = 0;

  bool Add(std::uint64_t bytes) {
    done += bytes;
    return KeepGoing(progress, done, std::max(done, total));
  }
};

// Appends the whole of input to output, by the kernel where it can, else through buffer
// (made on first use: the kernel nearly always can, and a megabyte filled for nothing costs
// more than merging small files does).
Status AppendFile(const std::filesystem::path& input, FileReplacement& output,
                  std::unique_ptr<char[]>& buffer, JoinProgress& joined) {
  auto failure = [&](int error) { return Status::ReadError(input, error); };
  // Without waiting, should the checked file have become a fifo meanwhile.
  const UniqueFd file(::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  const int fd = file.get();
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return failure(errno);
  if (S_ISDIR(info.st_mode)) return failure(EISDIR);
  if (!S_ISREG(info.st_mode)) return NotRegularFile(Status::Action::Read, input);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // The kernel copies what it can without passing the bytes through this process; read
  // and write take over for the rest (a file system that cannot, an error, which they then
  // report against the right file).
  for (ssize_t n;
       (n = ::copy_file_range(fd, nullptr, output.Descriptor(), nullptr, kKernelChunk, 0)) > 0;) {
    if (!joined.Add(static_cast<std::uint64_t>(n))) return Status::Stopped(input);
  }
  for (;;) {
    if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    const ssize_t n = ::read(fd, buffer.get(), kBufferSize);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(errno);
    if (n == 0) return {};
    Status written = output.Write(std::string_view(buffer.get(), static_cast<size_t>(n)));
    if (!written.ok()) return written;
    if (!joined.Add(static_cast<std::uint64_t>(n))) return Status::Stopped(input);
  }
}

// The size of all inputs, for the progress.
std::uint64_t TotalSize(const std::vector<std::filesystem::path>& inputs) {
  std::uint64_t total = 0;
  for (const auto& input : inputs) {
    struct stat info {};
    if (::stat(input.c_str(), &info) == 0) total += static_cast<std::uint64_t>(info.st_size);
  }
  return total;
}

}  // namespace

Status CheckJoinCount(std::size_t count) {
  if (count == 0) return Status::Refusal({}, messages::kMergeNoFiles);
  if (count == 1) return Status::Refusal({}, messages::kMergeOneFile);
  return {};
}

Status JoinFiles(const std::vector<std::filesystem::path>& inputs,
                 const std::filesystem::path& output, const ProgressFn& progress) try {
  // Every input is a readable regular file before the output is touched.
  for (const auto& input : inputs) {
    if (Status checked = CheckSourceFile(input); !checked.ok()) return checked;
  }
  FileReplacement replacement(output);
  if (Status opened = replacement.Open(); !opened.ok()) return opened;
  std::unique_ptr<char[]> buffer;
  JoinProgress joined{progress, 0, progress ? TotalSize(inputs) : 0};
  for (const auto& input : inputs) {
    if (Status appended = AppendFile(input, replacement, buffer, joined); !appended.ok()) {
      return appended;
    }
  }
  return replacement.Commit();
} catch (...) {  // no memory for the buffer
  return Status::FromCurrentException(Status::Action::Write, output);
}

}  // namespace qinghe
