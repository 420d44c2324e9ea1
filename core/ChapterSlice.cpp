#include "ChapterSlice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "CodePage.h"
#include "FileIo.h"
#include "MappedFile.h"
#include "Messages.h"
#include "TextUtil.h"

namespace qinghe {
namespace {

constexpr std::size_t kMaxNameBytes = 255;
constexpr std::string_view kPreface = "\xC7\xB0\xD1\xD4";  // 前言
constexpr std::string_view kExtension = ".txt";

struct FileId {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileId&) const = default;
};

// Creates or replaces file with data, unless file is the novel: opening without truncating
// first lets the check see the very file that would be written.
class ChapterWriter {
 public:
  explicit ChapterWriter(const std::filesystem::path& novel) {
    struct stat info {};
    if (!novel.empty() && ::stat(novel.c_str(), &info) == 0) novel_ = {info.st_dev, info.st_ino};
  }

  // False when the cut must stop; cut says why.
  bool Write(const std::filesystem::path& file, std::string_view data, ChapterSplit& cut) const {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Fail(file, errno, cut);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Fail(file, errno, cut, fd);
    if (novel_ && *novel_ == FileId{info.st_dev, info.st_ino}) {
      ::close(fd);
      cut.status = Status::Refusal(file, "不能覆盖小说文件本身，分割已停止：\n" + file.string());
      return false;
    }
    // Truncating only a file that holds something: on ext4 a truncation makes close start
    // writing the file back at once, which slows a cut into a new folder threefold.
    if ((info.st_size > 0 && ::ftruncate(fd, 0) != 0) || !WriteAll(fd, data)) {
      return Fail(file, errno, cut, fd);
    }
    if (::close(fd) != 0) return Fail(file, errno, cut);
    ++cut.filesWritten;
    return true;
  }

 private:
  static bool Fail(const std::filesystem::path& file, int error, ChapterSplit& cut, int fd = -1) {
    if (fd >= 0) ::close(fd);
    cut.status = Status::WriteError(file, error);
    return false;
  }

  std::optional<FileId> novel_;
};

}  // namespace

std::string CleanFileName(std::string_view name) {
  // Character by character: the second byte of a GBK character may be 0x5C or 0x7C and
  // stays, so that no character is broken.
  std::string kept;
  kept.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    if (cp936::IsLeadByte(static_cast<unsigned char>(ch)) && i + 1 < name.size()) {
      kept.append(name.substr(i, 2));
      ++i;
    } else if (std::string_view("\"*/:<>?\\|").find(ch) == std::string_view::npos) {
      kept.push_back(ch);
    }
  }
  return std::string(Trim(kept));
}

std::string ChapterFileName(std::size_t number, std::string_view title) {
  std::string cleaned = CleanFileName(title);
  std::erase(cleaned, '\0');  // the one byte besides "/" that a Linux name cannot hold
  std::string name = cp936::ToUtf8(cleaned);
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
  const ChapterWriter writer(novel);
  ChapterSplit cut;
  std::size_t from = 0;
  std::size_t number = 0;
  std::string_view title = kPreface;
  for (const ChapterHeading& heading : headings) {
    // Only a heading at offset 0 starts where the previous file would: it has no preface.
    if (heading.offset != from) {
      const std::string_view chapter = content.substr(from, heading.offset - from);
      if (!writer.Write(folder / ChapterFileName(number, title), chapter, cut)) return cut;
      from = heading.offset;
      ++number;
    }
    title = heading.text;
  }
  writer.Write(folder / ChapterFileName(number, title), content.substr(from), cut);
  return cut;
} catch (...) {  // no memory for a file name
  return {Status::FromCurrentException(Status::Action::Write, folder), 0};
}

ChapterSplit SplitIntoChapters(const std::filesystem::path& novel,
                               const std::filesystem::path& folder) try {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return {Status::Refusal(folder, messages::kNoOutputFolder), 0};
  }
  MappedFile mapped;
  if (Status opened = mapped.Open(novel); !opened.ok()) return {opened, 0};
  const HeadingScan scan = ScanChapterHeadings(mapped.content());
  if (!scan.status.ok()) return {Status::ReadError(novel, scan.status.error()), 0};
  if (scan.headings.empty()) return {Status::Refusal(novel, messages::kNoChapters), 0};
  return SliceChapters(mapped.content(), scan.headings, folder, novel);
} catch (...) {
  return {Status::FromCurrentException(Status::Action::Read, novel), 0};
}

}  // namespace qinghe
