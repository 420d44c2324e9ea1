// Whole-file reads and writes with big system calls, the checks of what a path names, and
// the safe rewrite of a file: new content goes to a temporary file in the same folder and is
// renamed over the target, so a failure or a full disk never leaves the target half written.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Status.h"

namespace qinghe {

// An open file descriptor, closed when it goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  // Closes now, so that a failing close (a full disk on some file systems) is seen.
  bool Close();

 private:
  int fd_;
};

// Size of the file in bytes, or -1 when it cannot be opened for reading.
std::int64_t FileSize(const std::filesystem::path& file);

// The whole content of a file, or why it could not be read (then bytes is empty).
struct FileContent {
  Status status;
  std::string bytes;
};
FileContent ReadWholeFile(const std::filesystem::path& file);
// The same through an open descriptor, from where it stands (a locked target, say); failures
// name file.
FileContent ReadWholeFile(int fd, const std::filesystem::path& file);

// Creates file anew (replacing any file of that name) and writes data into it.
Status WriteWholeFile(const std::filesystem::path& file, std::string_view data);

// Writes every byte of data to the open descriptor fd; false with errno set on failure.
bool WriteAll(int fd, std::string_view data);
// Fills buffer from fd at offset (at the file position when offset is negative) as far as the
// file goes: the bytes read, fewer than size only at its end, or -1 with errno set.
ssize_t ReadFull(int fd, char* buffer, std::size_t size, std::int64_t offset = -1);

// What every engine checks before it reads a source or writes a target: a regular file,
// found through its symbolic links. A folder gives EISDIR; a fifo, a device or a socket is
// refused as "不是普通文件" (a fifo would hang a read, a device would be written over).
inline constexpr char kNotRegularFile[] = "不是普通文件";
// A source that cannot be read: missing, a folder, no regular file, or not openable.
Status CheckSourceFile(const std::filesystem::path& file);
// A target that may be written: missing (it is made) or a regular file.
Status CheckTargetFile(const std::filesystem::path& file);
// The refusal of a path that is there but is no regular file.
Status NotRegularFile(Status::Action action, const std::filesystem::path& file);
// The refusal of a source whose size or time changed while it was read.
Status ChangedWhileRead(const std::filesystem::path& file);

// The device and inode of a file, to tell whether two paths name the same file (links
// included).
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);
std::optional<FileIdentity> IdentityOf(int fd);

// The file a path names once its symbolic links are followed (only the last part of the
// path: the folders may be links, the file is replaced in the folder that holds it). A
// dangling link gives the missing file it points to.
std::filesystem::path FollowLinks(const std::filesystem::path& file);

// The refusal of a file that its permissions forbid to change, followed by its path.
inline constexpr char kReadOnlyFile[] = "文件是只读的，不能修改：";

// A new version of target, built in a temporary file beside the file it names and renamed
// over that file by Commit, so that a failure, a full disk or a crash never leaves it half
// written.
// - A symbolic link is followed: the link stays, the file it names gets the new content.
// - The file keeps its mode, and its owner and group where the process may set them; a file
//   whose permissions forbid writing it (also 0444 for root) is refused, not rewritten.
// - An advisory lock (flock) on the target is taken by Lock, or by Open when the caller did
//   not lock it, and held until Commit or until the replacement goes: a second run that edits
//   the same file waits instead of losing an edit. Engines that read the target first call
//   Lock before reading it, by its path or through TargetDescriptor.
// - The temporary file has no name until Commit where the file system allows it (O_TMPFILE),
//   so a crash leaves nothing behind; a named one is removed on SIGINT, SIGTERM and SIGHUP
//   (see TemporaryFiles.h). Its content reaches the disk before the rename, and the folder
//   after it (a new target is not synced: there is nothing to lose).
// - A hard link to the target keeps the old content, as with sed -i.
// Dropping an uncommitted replacement removes the temporary file and leaves the target as
// it was.
class FileReplacement {
 public:
  enum class Temporary {
    Unnamed,  // O_TMPFILE where the file system has it, else a named file
    Named,    // always a named file, as on file systems without unnamed files
  };

  explicit FileReplacement(std::filesystem::path target, Temporary temporary = Temporary::Unnamed);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Checks the target and locks it, waiting while another run holds the lock. A missing
  // target is fine (it is made) and takes no lock.
  Status Lock();
  // The locked target, open for reading at its start; -1 when it did not exist or could only
  // be opened for writing.
  int TargetDescriptor() const { return targetReadable_ ? targetFd_ : -1; }

  Status Open();
  Status Write(std::string_view data);
  Status Commit();
  // The open temporary file, for writers that let the kernel copy into it; -1 when closed.
  int Descriptor() const { return fd_; }

 private:
  Status Failure(int error) const;
  Status CreateTemporary();
  Status LinkTemporary();
  Status ClaimName(const std::filesystem::path& folder,
                   const std::function<bool(const char* name)>& make);
  void ForgetName();
  void Discard();

  const std::filesystem::path target_;  // as given: failures name it
  const Temporary temporary_;
  std::filesystem::path file_;   // the target with its links followed
  int targetFd_ = -1;            // the target, locked; -1 before Lock or when it is missing
  bool targetReadable_ = false;  // targetFd_ was opened for reading
  bool locked_ = false;          // Lock has run
  bool replacing_ = false;       // the target existed when it was locked
  struct stat targetInfo_ {};    // its mode, owner and group then
  int fd_ = -1;                  // the temporary file
  std::filesystem::path temp_;   // its name, while it has one
  int registration_ = -1;        // its slot in the signal cleanup
};

// Replaces the whole content of target with data through a FileReplacement.
Status ReplaceFileContent(const std::filesystem::path& target, std::string_view data);
// The same through a replacement that the caller locked before reading the old content.
Status ReplaceFileContent(FileReplacement& replacement, std::string_view data);

}  // namespace qinghe
