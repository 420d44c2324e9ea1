#include "NovelReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "FileIo.h"

namespace qinghe {
namespace {

// No byte below 0x30 is part of a multi-byte character in GBK, GB18030, Big5 or UTF-8.
constexpr unsigned char kNeverInCharacter = 0x30;

}  // namespace

NovelReader::~NovelReader() {
  if (fd_ >= 0) ::close(fd_);
}

Status NovelReader::Open(const std::filesystem::path& file) {
  file_ = file;
  // Non-blocking, so that a fifo is refused instead of waited for.
  fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return status_ = Status::ReadError(file, errno);
  if (S_ISDIR(info.st_mode)) return status_ = Status::ReadError(file, EISDIR);
  if (!S_ISREG(info.st_mode)) {
    return status_ = NotRegularFile(Status::Action::Read, file);
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  modified_ = info.st_mtim;
  return {};
}

std::string_view NovelReader::Next() {
  if (!status_.ok() || fd_ < 0) return {};
  // Drop the piece the caller is done with; keep what was read after it.
  if (piece_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + piece_, filled_ - piece_);
    filled_ -= piece_;
    offset_ += piece_;
    piece_ = 0;
  }
  if (status_ = Fill(kPieceSize); !status_.ok()) return {};
  if (filled_ == 0) return {};
  std::size_t end = PieceEnd(0);
  while (end == 0 && filled_ < kLongestLine) {  // one line longer than a piece
    const std::size_t searched = filled_;
    if (status_ = Fill(filled_ + kPieceSize); !status_.ok()) return {};
    end = PieceEnd(searched);
  }
  if (end == 0) {  // a line no novel has: cut after a byte that ends a character
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data());
    end = filled_;
    while (end > 1 && bytes[end - 1] >= kNeverInCharacter) --end;
    if (end == 1 && bytes[0] >= kNeverInCharacter) end = filled_;
  }
  if (read_ == size_ && end == filled_) {
    // The last piece: the novel must still be what was read.
    if (status_ = Unchanged(); !status_.ok()) return {};
  }
  piece_ = end;
  return std::string_view(buffer_.data(), piece_);
}

Status NovelReader::Fill(std::size_t wanted) {
  if (buffer_.size() < wanted) {
    buffer_.reserve(wanted);  // exactly: resize alone would double the room
    buffer_.resize(wanted);
  }
  while (filled_ < wanted && read_ < size_) {
    const std::size_t room = std::min<std::uint64_t>(wanted - filled_, size_ - read_);
    const ssize_t n = ::read(fd_, buffer_.data() + filled_, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::ReadError(file_, errno);
    if (n == 0) return ChangedWhileRead(file_);  // shorter than it was
    filled_ += static_cast<std::size_t>(n);
    read_ += static_cast<std::uint64_t>(n);
  }
  return {};
}

// Where the next piece ends: all that was read at the end of the novel, else after the last
// LF (or CR) read after from; 0 when no line ends there.
std::size_t NovelReader::PieceEnd(std::size_t from) const {
  if (read_ == size_) return filled_;
  for (const int lineEnd : {'\n', '\r'}) {
    if (const void* found = ::memrchr(buffer_.data() + from, lineEnd, filled_ - from)) {
      return static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data()) + 1;
    }
  }
  return 0;
}

Status NovelReader::Unchanged() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return Status::ReadError(file_, errno);
  const bool same = static_cast<std::uint64_t>(info.st_size) == size_ &&
                    info.st_mtim.tv_sec == modified_.tv_sec &&
                    info.st_mtim.tv_nsec == modified_.tv_nsec;
  return same ? Status() : ChangedWhileRead(file_);
}

Status NovelReader::ReadAt(std::uint64_t from, std::size_t length, std::string& out) {
  out.resize(length);
  for (std::size_t done = 0; done < length;) {
    const ssize_t n =
        ::pread(fd_, out.data() + done, length - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::ReadError(file_, errno);
    if (n == 0) return ChangedWhileRead(file_);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace qinghe
