#include "Join.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "FileIo.h"
#include "Messages.h"

namespace qinghe {
namespace {

// Big enough that system calls cost nothing next to the copying; memory stays small.
constexpr size_t kBufferSize = 1 << 20;
constexpr size_t kKernelChunk = 64 << 20;

// Appends the whole of input to output through buffer (a folder fails to read: EISDIR).
Status AppendFile(const std::filesystem::path& input, FileReplacement& output,
                  std::vector<char>& buffer) {
  auto failure = [&](int error) { return Status::ReadError(input, error); };
  // Opening without waiting: a fifo that nobody writes to must not hang the program (it
  // reads as empty); reads then wait for data as usual.
  const UniqueFd file(::open(input.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  const int fd = file.get();
  if (fd < 0) return failure(errno);
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) return failure(errno);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  // The kernel copies what it can without passing the bytes through this process; read
  // and write take over for the rest (a pipe, a file system that cannot, an error, which
  // they then report against the right file).
  while (::copy_file_range(fd, nullptr, output.Descriptor(), nullptr, kKernelChunk, 0) > 0) {
  }
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(errno);
    if (n == 0) return {};
    Status written = output.Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
    if (!written.ok()) return written;
  }
}

}  // namespace

Status CheckJoinCount(std::size_t count) {
  if (count == 0) return Status::Refusal({}, messages::kMergeNoFiles);
  if (count == 1) return Status::Refusal({}, messages::kMergeOneFile);
  return {};
}

Status JoinFiles(const std::vector<std::filesystem::path>& inputs,
                 const std::filesystem::path& output) try {
  FileReplacement replacement(output);
  if (Status opened = replacement.Open(); !opened.ok()) return opened;
  std::vector<char> buffer(kBufferSize);
  for (const auto& input : inputs) {
    if (Status appended = AppendFile(input, replacement, buffer); !appended.ok()) return appended;
  }
  return replacement.Commit();
} catch (...) {  // no memory for the buffer
  return Status::FromCurrentException(Status::Action::Write, output);
}

}  // namespace qinghe
