// Reads a novel front to back in pieces that end at a line end, so that no line (and so no
// chapter heading) spans two pieces, while memory stays at about one piece however large the
// novel is. The novel is read, never mapped: another program that truncates or rewrites it
// meanwhile makes the read fail with that reason instead of killing the process.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Status.h"

namespace qinghe {

class NovelReader {
 public:
  // About this much is read at a time; a piece ends after the last LF in it (or the last CR
  // when it holds no LF).
  static constexpr std::size_t kPieceSize = std::size_t{4} << 20;
  // A line longer than this (no novel has one) is cut where a character surely ends.
  static constexpr std::size_t kLongestLine = std::size_t{64} << 20;

  NovelReader() = default;
  ~NovelReader();
  NovelReader(const NovelReader&) = delete;
  NovelReader& operator=(const NovelReader&) = delete;

  // Opens file (once); anything but a regular file (a fifo, a device, a folder) is refused
  // as unreadable.
  Status Open(const std::filesystem::path& file);

  // The size of the novel when it was opened.
  std::uint64_t size() const { return size_; }

  // The next piece, empty at the end or after a failure (see status()). A piece stays valid
  // until the next call.
  std::string_view Next();
  // Where the piece last returned by Next starts in the novel.
  std::uint64_t offset() const { return offset_; }
  // A failed read, or a novel changed while it was read; success otherwise.
  const Status& status() const { return status_; }

  // Reads length bytes at from again (the pieces before the current one are gone) into out.
  Status ReadAt(std::uint64_t from, std::size_t length, std::string& out);

 private:
  Status Fill(std::size_t wanted);
  std::size_t PieceEnd(std::size_t from) const;
  Status Unchanged() const;

  std::filesystem::path file_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  struct timespec modified_ {};
  std::uint64_t read_ = 0;    // bytes of the novel read so far
  std::uint64_t offset_ = 0;  // where buffer_ starts in the novel
  std::vector<char> buffer_;  // the piece last returned, then what was read after it
  std::size_t filled_ = 0;    // bytes of buffer_ in use
  std::size_t piece_ = 0;     // length of the piece last returned
  Status status_;
};

}  // namespace qinghe
