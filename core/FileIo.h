// Whole-file reads and writes with big system calls, and the safe rewrite of a file:
// new content goes to a temporary file in the same folder and is renamed over the target,
// so a failure or a full disk never leaves the target half written.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Status.h"

namespace qinghe {

// An open file descriptor, closed when it goes.
class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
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

// Creates file anew (replacing any file of that name) and writes data into it.
Status WriteWholeFile(const std::filesystem::path& file, std::string_view data);

// Writes every byte of data to the open descriptor fd; false with errno set on failure.
bool WriteAll(int fd, std::string_view data);

// A new version of target, built in a temporary file beside it and renamed over it by
// Commit. The target keeps its permissions when it exists, and its new content reaches
// the disk before the rename (a new target is not synced: there is nothing to lose).
// Dropping an uncommitted replacement removes the temporary file and leaves the target
// untouched.
class FileReplacement {
 public:
  explicit FileReplacement(std::filesystem::path target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  Status Open();
  Status Write(std::string_view data);
  Status Commit();
  // The open temporary file, for writers that let the kernel copy into it; -1 when closed.
  int Descriptor() const { return fd_; }

 private:
  Status Failure(int error) const;
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool replacing_ = false;  // the target existed when the replacement was opened
};

// Replaces the whole content of target with data through a FileReplacement.
Status ReplaceFileContent(const std::filesystem::path& target, std::string_view data);

}  // namespace qinghe
