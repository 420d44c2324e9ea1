#include "FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "TemporaryFiles.h"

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
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return {Status::ReadError(file, errno), {}};
  return ReadWholeFile(fd.get(), file);
}

FileContent ReadWholeFile(int fd, const std::filesystem::path& file) {
  auto failure = [&] { return FileContent{Status::ReadError(file, errno), {}}; };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failure();
  if (S_ISDIR(info.st_mode)) return {Status::ReadError(file, EISDIR), {}};
  std::string data;
  size_t filled = 0;
  try {
    // One byte more than the size, so that the end of the file shows without growing (and
    // copying) the buffer; it grows only if the file grew meanwhile.
    data.resize(static_cast<size_t>(info.st_size) + 1);
    for (;;) {
      if (filled == data.size()) data.resize(data.size() + kChunk);  // the file grew meanwhile
      const ssize_t n = ::read(fd, data.data() + filled, std::min(kChunk, data.size() - filled));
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

ssize_t ReadFull(int fd, char* buffer, std::size_t size, std::int64_t offset) {
  std::size_t filled = 0;
  while (filled < size) {
    const ssize_t n = offset < 0 ? ::read(fd, buffer + filled, size - filled)
                                 : ::pread(fd, buffer + filled, size - filled,
                                           static_cast<off_t>(offset) + static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(filled);
}

Status WriteWholeFile(const std::filesystem::path& file, std::string_view data) {
  auto failure = [&] { return Status::WriteError(file, errno); };
  UniqueFd fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (fd.get() < 0 || !WriteAll(fd.get(), data) || !fd.Close()) return failure();
  return {};
}

Status NotRegularFile(Status::Action action, const std::filesystem::path& file) {
  return Status::FileRefusal(action, file, kNotRegularFile);
}

Status ChangedWhileRead(const std::filesystem::path& file) {
  return Status::FileRefusal(Status::Action::Read, file, "读取时文件被其他程序改动了");
}

Status CheckSourceFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return Status::ReadError(file, errno);
  if (S_ISDIR(info.st_mode)) return Status::ReadError(file, EISDIR);
  if (!S_ISREG(info.st_mode)) return NotRegularFile(Status::Action::Read, file);
  if (::faccessat(AT_FDCWD, file.c_str(), R_OK, AT_EACCESS) != 0) {
    return Status::ReadError(file, errno);
  }
  return {};
}

Status CheckTargetFile(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    return errno == ENOENT ? Status() : Status::WriteError(file, errno);
  }
  if (S_ISDIR(info.st_mode)) return Status::WriteError(file, EISDIR);
  if (!S_ISREG(info.st_mode)) return NotRegularFile(Status::Action::Write, file);
  return {};
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

std::filesystem::path FollowLinks(const std::filesystem::path& file) {
  constexpr int kMaxLinks = 40;  // as the kernel: more is a loop, which open reports
  std::filesystem::path current = file;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(current.c_str(), link, sizeof link);
    if (n < 0 || static_cast<size_t>(n) == sizeof link) break;
    const std::filesystem::path next(std::string(link, static_cast<size_t>(n)));
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

namespace {

// Unnamed files are given their name through /proc; without it they could not be kept.
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// A fresh name for a temporary file in folder: short, so that it fits beside any name.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::atomic<std::uint64_t> counter{0};
  std::uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != sizeof bits) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    bits = static_cast<std::uint64_t>(now.tv_nsec) * 0x9E3779B97F4A7C15u ^
           (static_cast<std::uint64_t>(::getpid()) << 32) ^ counter++;
  }
  std::string name = ".qinghe-";
  for (int i = 0; i < 6; ++i, bits /= 62) name += kLetters[bits % 62];
  return (folder.empty() ? std::filesystem::path(".") : folder) / name;
}

constexpr int kNameAttempts = 100;

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target, Temporary temporary)
    : target_(std::move(target)), temporary_(temporary) {}

FileReplacement::~FileReplacement() {
  Discard();
}

Status FileReplacement::Failure(int error) const {
  return Status::WriteError(target_, error);
}

void FileReplacement::ForgetName() {
  UnregisterTemporaryFile(std::exchange(registration_, -1));
  temp_.clear();
}

void FileReplacement::Discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  ForgetName();
  if (targetFd_ >= 0) ::close(std::exchange(targetFd_, -1));  // and the lock goes with it
  locked_ = false;
}

Status FileReplacement::Lock() {
  if (locked_) return {};
  file_ = FollowLinks(target_);
  for (;;) {
    // What the target is, before opening it: opening a device can do things of its own.
    struct stat info {};
    if (::stat(file_.c_str(), &info) != 0) {
      if (errno != ENOENT) return Failure(errno);
      replacing_ = false;  // a new file: nothing to lock, nothing to keep
      locked_ = true;
      return {};
    }
    if (S_ISDIR(info.st_mode)) return Failure(EISDIR);
    if (!S_ISREG(info.st_mode)) return NotRegularFile(Status::Action::Write, target_);

    // A file that may be written but not read is still locked, through a descriptor for
    // writing (which changes nothing while nothing is written through it).
    bool readable = true;
    int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == EACCES) {
      readable = false;
      fd = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    }
    if (fd < 0 && errno == ENOENT) continue;  // renamed away meanwhile: look again
    if (fd < 0) return Failure(errno);
    // A file system without flock (ENOLCK, EOPNOTSUPP; NFS for a file open for reading only,
    // EBADF) is written unlocked, as before.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Another run may have renamed its new version over the name while this one waited:
    // then the lock is on the old file, and the new one is locked instead.
    struct stat locked {};
    if (::fstat(fd, &locked) != 0 || ::stat(file_.c_str(), &info) != 0 ||
        info.st_dev != locked.st_dev || info.st_ino != locked.st_ino) {
      ::close(fd);
      continue;
    }
    // Root may write anything: the mode still says whether the file is meant to change. (A
    // read-only file system is reported when the temporary file cannot be made.)
    const bool forbidden =
        (locked.st_mode & 0222) == 0 ||
        (::faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
    if (forbidden) {
      ::close(fd);
      return Status::Refusal(target_, kReadOnlyFile + target_.string());
    }
    targetFd_ = fd;
    targetReadable_ = readable;
    targetInfo_ = locked;
    replacing_ = true;
    locked_ = true;
    return {};
  }
}

Status FileReplacement::CreateTemporary() {
  const std::filesystem::path folder =
      file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
  // Created for the owner only when it replaces a file (it gets that file's mode below), or
  // with the usual mode less the umask when it is a new file.
  const mode_t mode = replacing_ ? 0600 : 0666;
  if (temporary_ == Temporary::Unnamed && CanNameUnnamedFiles()) {
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd_ >= 0) return {};
    // Without unnamed files (an old kernel takes O_TMPFILE for O_DIRECTORY) a named one does.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Failure(errno);
  }
  return ClaimName(folder, [this, mode](const char* name) {
    fd_ = ::open(name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
    return fd_ >= 0;
  });
}

// Makes a temporary file under a fresh name in folder with make (false with errno set when it
// could not), trying other names while the name is taken. The name is registered for removal
// on a signal before the file exists, so that there is no moment it could be left behind.
Status FileReplacement::ClaimName(const std::filesystem::path& folder,
                                  const std::function<bool(const char* name)>& make) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::filesystem::path name = TemporaryName(folder);
    const int slot = RegisterTemporaryFile(name.c_str());
    if (make(name.c_str())) {
      temp_ = name;
      registration_ = slot;
      return {};
    }
    const int error = errno;
    UnregisterTemporaryFile(slot);
    if (error != EEXIST) return Failure(error);
  }
  return Failure(EEXIST);
}

Status FileReplacement::Open() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(temp_.c_str());
  ForgetName();
  if (Status locked = Lock(); !locked.ok()) return locked;
  if (Status created = CreateTemporary(); !created.ok()) return created;
  if (replacing_) {
    // The owner and group of the file it replaces, as far as this process may give them
    // (root may; an owner may give a group it belongs to); then the mode, which a change of
    // owner could have cleared of its set-id bits.
    if (::fchown(fd_, targetInfo_.st_uid, targetInfo_.st_gid) != 0) {
      [[maybe_unused]] const int ignored =
          ::fchown(fd_, static_cast<uid_t>(-1), targetInfo_.st_gid);
    }
    if (::fchmod(fd_, targetInfo_.st_mode & 07777) != 0) {
      const int error = errno;
      Discard();
      return Failure(error);
    }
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

// Gives the unnamed temporary file a name in its folder, for the rename over the target.
Status FileReplacement::LinkTemporary() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  return ClaimName(file_.parent_path(), [&self](const char* name) {
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
  });
}

Status FileReplacement::Commit() {
  if (fd_ < 0) return Failure(EBADF);
  auto fail = [this](int error) {
    Discard();
    return Failure(error);
  };
  // The data must be on disk before the name points at it, or a crash could leave an
  // empty file where the user's text was. A new file risks nothing of the user's, and
  // syncing it would make writing it much slower than any other program does.
  if (replacing_ && ::fsync(fd_) != 0) return fail(errno);
  if (temp_.empty()) {
    if (Status linked = LinkTemporary(); !linked.ok()) {
      Discard();
      return linked;
    }
  }
  // Closed before the rename, so that a failing close (a full disk on some file systems)
  // still leaves the target as it was.
  if (::close(std::exchange(fd_, -1)) != 0) return fail(errno);
  if (::rename(temp_.c_str(), file_.c_str()) != 0) return fail(errno);
  ForgetName();
  if (replacing_) {
    // The rename itself reaches the disk with the folder. The new content is in place
    // already, so a failure here has nothing left to report.
    const UniqueFd folder(::open(
        (file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path()).c_str(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
  }
  Discard();  // releases the lock
  return {};
}

Status ReplaceFileContent(const std::filesystem::path& target, std::string_view data) {
  FileReplacement replacement(target);
  return ReplaceFileContent(replacement, data);
}

Status ReplaceFileContent(FileReplacement& replacement, std::string_view data) {
  if (Status status = replacement.Open(); !status.ok()) return status;
  if (Status status = replacement.Write(data); !status.ok()) return status;
  return replacement.Commit();
}

}  // namespace qinghe
