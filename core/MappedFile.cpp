#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileIo.h"

namespace qinghe {

MappedFile::~MappedFile() {
  Close();
}

void MappedFile::Close() {
  if (map_) ::munmap(map_, mapped_);
  map_ = nullptr;
  mapped_ = 0;
  read_.clear();
  content_ = {};
}

Status MappedFile::Open(const std::filesystem::path& file) {
  Close();
  // Non-blocking, so that a fifo without a writer is not waited for.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
    return Status::ReadError(file, errno);
  }
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    // Populated at once: one pass over the pages instead of a fault per few pages.
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd.get(), 0);
    if (map != MAP_FAILED) {
      map_ = map;
      mapped_ = size;
      content_ = {static_cast<const char*>(map), size};
      return {};
    }
  }
  fd.Close();
  FileContent read = ReadWholeFile(file);
  if (!read.status.ok()) return read.status;
  read_ = std::move(read.bytes);
  content_ = read_;
  return {};
}

}  // namespace qinghe
