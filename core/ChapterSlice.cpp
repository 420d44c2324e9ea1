#include "ChapterSlice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

#include "FileIo.h"
#include "Messages.h"
#include "TextUtil.h"
#include "Transcoder.h"

namespace qinghe {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::string_view kPreface = "前言";
constexpr std::string_view kExtension = ".txt";

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// The chapter files of one split, written in the order of the novel: its bytes come in with
// Write, and Cut says where a chapter starts. A chapter's file is made when its first bytes
// come, so a heading at the very start leaves no empty preface.
class ChapterFiles {
 public:
  ChapterFiles(std::filesystem::path folder, const std::filesystem::path& novel,
               TextEncoding encoding)
      : folder_(std::move(folder)), encoding_(encoding) {
    struct stat info {};
    if (!novel.empty() && ::stat(novel.c_str(), &info) == 0) novel_ = {info.st_dev, info.st_ino};
    title_ = EncodeUtf8(kPreface, encoding).value_or(std::string(kPreface));
  }
  ~ChapterFiles() { Abandon(); }
  ChapterFiles(const ChapterFiles&) = delete;
  ChapterFiles& operator=(const ChapterFiles&) = delete;

  bool ok() const { return result_.status.ok(); }

  // The next bytes of the novel, for the chapter being written.
  bool Write(std::string_view bytes) {
    if (!ok()) return false;
    if (bytes.empty()) return true;
    if (fd_ < 0 && !Create()) return false;
    started_ = true;
    return WriteAll(fd_, bytes) || Fail(Status::WriteError(path_, errno));
  }

  // A chapter titled title starts after the bytes written so far.
  bool Cut(std::string_view title) {
    if (!ok()) return false;
    if (started_) {  // else the novel starts with this heading: there is no preface
      if (fd_ < 0 && !Create()) return false;
      if (!Close()) return false;
      ++number_;
    }
    title_.assign(title);
    return true;
  }

  // The last chapter is complete.
  ChapterSplit Finish() {
    if (ok() && (fd_ >= 0 || Create())) Close();
    return result_;
  }

  // Ends the split with status: the chapter being written is removed, being incomplete.
  ChapterSplit Stop(Status status) {
    Abandon();
    if (ok()) result_.status = std::move(status);
    return result_;
  }

  ChapterSplit result() const { return result_; }

 private:
  // Creates or replaces the chapter's file, unless it is the novel: opening without truncating
  // first lets the check see the very file that would be written.
  bool Create() {
    path_ = folder_ / ChapterFileName(number_, title_, encoding_);
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(Status::WriteError(path_, errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
      const int error = errno;
      ::close(fd);
      return Fail(Status::WriteError(path_, error));
    }
    if (novel_ && *novel_ == FileId{info.st_dev, info.st_ino}) {
      ::close(fd);
      return Fail(Status::Refusal(path_, "不能覆盖小说文件本身，分割已停止：\n" + path_.string()));
    }
    fd_ = fd;  // a chapter file from here on: removed again when it stays unfinished
    // Truncating only a file that holds something: on ext4 a truncation makes close start
    // writing the file back at once, which slows a cut into a new folder threefold.
    if (info.st_size > 0 && ::ftruncate(fd_, 0) != 0) return Fail(Status::WriteError(path_, errno));
    return true;
  }

  bool Close() {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) return Fail(Status::WriteError(path_, errno));
    ++result_.filesWritten;
    return true;
  }

  // The file being written is incomplete: it goes.
  void Abandon() {
    if (fd_ < 0) return;
    ::close(std::exchange(fd_, -1));
    ::unlink(path_.c_str());
  }

  bool Fail(Status status) {
    Abandon();
    result_.status = std::move(status);
    return false;
  }

  const std::filesystem::path folder_;
  const TextEncoding encoding_;
  std::optional<FileId> novel_;
  std::size_t number_ = 0;
  std::string title_;  // in the novel's bytes
  bool started_ = false;
  std::filesystem::path path_;
  int fd_ = -1;
  ChapterSplit result_;
};

}  // namespace

std::string CleanFileName(std::string_view name, PatternEncoding encoding) {
  // Character by character: the second byte of a double-byte character may be 0x5C or 0x7C and
  // stays, so that no character is broken; a byte that starts no character is one of its own.
  std::string kept;
  kept.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = CharLength(encoding, name, i);
    if (length > 1 || std::string_view("\"*/:<>?\\|").find(name[i]) == std::string_view::npos) {
      kept.append(name.substr(i, length));
    }
    i += length;
  }
  return std::string(Trim(kept));
}

std::string ChapterFileName(std::size_t number, std::string_view title, TextEncoding encoding) {
  // Decoded first, so that a byte that is no character cannot join what follows it once a
  // character between them is removed; no UTF-8 character holds an ASCII byte.
  std::string name = CleanFileName(HeadingToUtf8(title, encoding), PatternEncoding::Utf8);
  std::erase(name, '\0');  // the one byte besides "/" that a Linux name cannot hold
  const std::string prefix = std::to_string(number);
  const std::size_t room = kMaxNameBytes - prefix.size() - kExtension.size();
  if (name.size() > room) {
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    name.resize(end);
  }
  return prefix + name + std::string(kExtension);
}

ChapterSplit SliceChapters(std::string_view content, std::span<const ChapterHeading> headings,
                           const std::filesystem::path& folder,
                           const std::filesystem::path& novel) try {
  ChapterFiles files(folder, novel, TextEncoding::Gbk);
  std::size_t from = 0;
  for (const ChapterHeading& heading : headings) {
    if (!files.Write(content.substr(from, heading.offset - from)) || !files.Cut(heading.text)) {
      return files.result();
    }
    from = heading.offset;
  }
  files.Write(content.substr(from));
  return files.Finish();
} catch (...) {  // no memory for a file name
  return {Status::FromCurrentException(Status::Action::Write, folder), 0};
}

ChapterSplit SplitIntoChapters(const std::filesystem::path& novel,
                               const std::filesystem::path& folder, const HeadingRule& rule,
                               const ProgressFn& progress) try {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return {Status::Refusal(folder, messages::kNoOutputFolder), 0};
  }
  ChapterScanner scanner;
  if (Status opened = scanner.Open(novel, rule); !opened.ok()) return {opened, 0};
  ChapterFiles files(folder, novel, scanner.encoding());
  bool found = false;
  std::uint64_t written = 0;  // bytes of the novel handed to the files
  while (scanner.Next()) {
    const std::string_view piece = scanner.piece();
    const std::uint64_t base = scanner.offset();
    for (const Heading& heading : scanner.headings()) {
      if (!found) {
        // The text in front of the first heading went by in earlier pieces: read it again.
        found = true;
        std::string front;
        for (; written < base; written += front.size()) {
          const auto length = std::min<std::uint64_t>(base - written, NovelReader::kPieceSize);
          if (Status read = scanner.reader().ReadAt(written, length, front); !read.ok()) {
            return files.Stop(read);
          }
          if (!files.Write(front)) return files.result();
        }
      }
      if (!files.Write(piece.substr(written - base, heading.offset - written)) ||
          !files.Cut(heading.text)) {
        return files.result();
      }
      written = heading.offset;
      // After each chapter too: a piece may hold thousands of them.
      if (!KeepGoing(progress, written, scanner.size())) return files.Stop(Status::Stopped(novel));
    }
    if (found) {
      if (!files.Write(piece.substr(written - base))) return files.result();
      written = base + piece.size();
    }
    if (!KeepGoing(progress, base + piece.size(), scanner.size())) {
      return files.Stop(Status::Stopped(novel));
    }
  }
  if (!scanner.status().ok()) return files.Stop(scanner.status());
  if (!found) return {Status::Refusal(novel, messages::kNoChapters), 0};
  return files.Finish();
} catch (...) {  // no memory for a piece or a file name
  return {Status::FromCurrentException(Status::Action::Read, novel), 0};
}

}  // namespace qinghe
