#include "FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace qinghe {
namespace {

constexpr size_t kChunk = 8 << 20;  // bytes per read or write call

}  // namespace

bool UniqueFd::Close() {
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0;
}

// O_NONBLOCK: opening a fifo that a user picked by mistake must not hang the program; it has
// no effect on regular files.
std::int64_t FileSize(const std::filesystem::path& file) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

FileContent ReadWholeFile(const std::filesystem::path& file) {
  auto failure = [&] { return FileContent{Status::ReadError(file, errno), {}}; };
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) return failure();
  if (S_ISDIR(info.st_mode)) return {Status::ReadError(file, EISDIR), {}};
  std::string data;
  size_t filled = 0;
  try {
    // One byte more than the size, so that the end of the file shows without growing (and
    // copying) the buffer; it grows only if the file grew meanwhile.
    data.resize(static_cast<size_t>(info.st_size) + 1);
    for (;;) {
      if (filled == data.size()) data.resize(data.size() + kChunk);  // the file grew meanwhile
      const ssize_t n =
          ::read(fd.get(), data.data() + filled, std::min(kChunk, data.size() - filled));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failure();
      if (n == 0) break;
      filled += static_cast<size_t>(n);
    }
  } catch (...) {  // no memory for the content
    return {Status::FromCurrentException(Status::Action::Read, file), {}};
  }
  data.resize(filled);
  return {Status(), std::move(data)};
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), std::min(kChunk, data.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

Status WriteWholeFile(const std::filesystem::path& file, std::string_view data) {
  auto failure = [&] { return Status::WriteError(file, errno); };
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0 || !WriteAll(fd.get(), data) || !fd.Close()) return failure();
  return {};
}

FileReplacement::FileReplacement(std::filesystem::path target) : target_(std::move(target)) {}

FileReplacement::~FileReplacement() {
  Discard();
}

Status FileReplacement::Failure(int error) const {
  return Status::WriteError(target_, error);
}

void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

Status FileReplacement::Open() {
  Discard();
  // A short name of its own in the target's folder: the target's name plus a suffix could
  // pass the 255-byte limit of a file name.
  const std::filesystem::path pattern = target_.parent_path() / ".qinghe-XXXXXX";
  std::string name = pattern.string();
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) return Failure(errno);
  temp_ = name;
  // mkstemp makes 0600; give the new file the target's mode, or the usual one for a new file.
  struct stat info {};
  mode_t mode = 0;
  replacing_ = ::stat(target_.c_str(), &info) == 0;
  if (replacing_) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) {
    const int error = errno;
    Discard();
    return Failure(error);
  }
  return {};
}

Status FileReplacement::Write(std::string_view data) {
  if (fd_ < 0) return Failure(EBADF);
  if (!WriteAll(fd_, data)) {
    const int error = errno;
    Discard();
    return Failure(error);
  }
  return {};
}

Status FileReplacement::Commit() {
  if (fd_ < 0) return Failure(EBADF);
  // The data must be on disk before the name points at it, or a crash could leave an
  // empty file where the user's text was. A new file risks nothing of the user's, and
  // syncing it would make writing it much slower than any other program does.
  const int fd = std::exchange(fd_, -1);
  const bool synced = !replacing_ || ::fsync(fd) == 0;
  const int syncError = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    const int error = synced ? errno : syncError;
    Discard();
    return Failure(error);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Discard();
    return Failure(error);
  }
  temp_.clear();
  return {};
}

Status ReplaceFileContent(const std::filesystem::path& target, std::string_view data) {
  FileReplacement replacement(target);
  if (Status status = replacement.Open(); !status.ok()) return status;
  if (Status status = replacement.Write(data); !status.ok()) return status;
  return replacement.Commit();
}

}  // namespace qinghe
