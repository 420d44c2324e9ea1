#include "SizeSplit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "CharacterCut.h"
#include "CodePage.h"
#include "EncodingDetection.h"
#include "FileIo.h"
#include "Messages.h"

namespace qinghe {
namespace {

// The bytes read before each cut point to find where the part ends; more only when they
// do not tell (a long run of lead bytes, a GB18030 text without a line end).
constexpr size_t kCutWindow = 4096;
// The most copied in one call, so that a stop is seen while a big part is written.
constexpr size_t kCopyStep = 16 << 20;
// The buffer of the read and write copy, where the kernel cannot copy between the files.
constexpr size_t kCopyBuffer = 1 << 20;

// The file name split at its last dot: "a.b.txt" is "a.b" and ".txt"; "readme" has no
// extension; ".txt" is all extension.
std::pair<std::string, std::string> BaseAndExtension(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {name, ""};
  return {name.substr(0, dot), name.substr(dot)};
}

Status Refuse(const char* what, const std::filesystem::path& file) {
  return Status::Refusal(file, what + file.string());
}

// Reads exactly size bytes at offset, or fewer at the end of the file; -1 with errno on error.
ssize_t ReadAt(int fd, char* buffer, size_t size, std::uint64_t offset) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t n =
        ::pread(fd, buffer + filled, size - filled, static_cast<off_t>(offset + filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(filled);
}

// Where a part ends, by the encoding's rule, from the bytes at the end of its chunk.
class CutRule {
 public:
  explicit CutRule(TextEncoding encoding) : encoding_(encoding) {}

  // The length of the part whose chunk ends with window (the whole chunk when whole), or
  // nothing when window is too short to tell.
  std::optional<size_t> PartEnd(std::string_view window, bool whole) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.data());
    const size_t n = window.size();
    if (encoding_ == TextEncoding::Utf8) {
      // A character has at most four bytes, and the one cut off must not start the window.
      if (!whole && n < 5) return std::nullopt;
      return Utf8PartLength(window);
    }
    if (encoding_ == TextEncoding::Gb18030) {
      // The text is read from just after the last byte below 0x30, which ends every
      // character it is in; without one the window may begin inside a character.
      if (!whole && std::none_of(bytes, bytes + n, [](unsigned char b) { return b < 0x30; })) {
        return std::nullopt;
      }
      return Gb18030PartLength(window);
    }
    // The double-byte rule counts the lead bytes back from the end: the window tells once
    // it holds a byte that cannot lead.
    if (!whole &&
        std::all_of(bytes, bytes + n, [](unsigned char b) { return cp936::IsLeadByte(b); })) {
      return std::nullopt;
    }
    return PartLength(window);
  }

 private:
  const TextEncoding encoding_;
};

// The source of a cut, open and checked.
struct OpenSource {
  Status status;
  UniqueFd fd;
  std::uint64_t size = 0;
  FileIdentity identity;
  TextEncoding encoding = TextEncoding::Gbk;
};

// The refusals of a source that hold whatever the part size.
void OpenAndCheck(const std::filesystem::path& source, OpenSource& open) {
  struct stat info {};
  if (::stat(source.c_str(), &info) != 0) {
    open.status = errno == ENOENT || errno == ENOTDIR ? Refuse(kSourceMissing, source)
                                                      : Status::ReadError(source, errno);
    return;
  }
  if (S_ISDIR(info.st_mode)) {
    open.status = Refuse(kSourceMissing, source);
    return;
  }
  // A fifo or a device has no size to cut by, and opening one could block.
  if (!S_ISREG(info.st_mode)) {
    open.status = NotRegularFile(Status::Action::Read, source);
    return;
  }
  open.fd = UniqueFd(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (open.fd.get() < 0 || ::fstat(open.fd.get(), &info) != 0) {
    open.status = Status::ReadError(source, errno);
    return;
  }
  if (!S_ISREG(info.st_mode)) {  // swapped for something else meanwhile
    open.status = NotRegularFile(Status::Action::Read, source);
    return;
  }
  open.size = static_cast<std::uint64_t>(info.st_size);
  open.identity = {info.st_dev, info.st_ino};
  if (open.size >= kMaxSplitSource) {
    open.status = Refuse(kSourceTooBig, source);
    return;
  }
  std::string sample(static_cast<size_t>(std::min<std::uint64_t>(open.size, kDetectionSampleSize)),
                     '\0');
  const ssize_t n = ReadAt(open.fd.get(), sample.data(), sample.size(), 0);
  if (n < 0) {
    open.status = Status::ReadError(source, errno);
    return;
  }
  sample.resize(static_cast<size_t>(n));
  open.encoding = DetectEncoding(sample).encoding;
  if (open.encoding == TextEncoding::Utf16Le || open.encoding == TextEncoding::Utf16Be) {
    open.status = Status::Refusal(source, messages::kUtf16ConvertFirst);
  }
}

// The names in folder that are parts of source (base name, two digits or more, extension).
bool IsPartName(std::string_view name, std::string_view base, std::string_view extension) {
  if (name.size() < base.size() + 2 + extension.size() || !name.starts_with(base) ||
      !name.ends_with(extension)) {
    return false;
  }
  const std::string_view digits =
      name.substr(base.size(), name.size() - base.size() - extension.size());
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A part name in folder that is a link (symbolic or hard) to the source would overwrite it:
// refused before any part is written. Each part is checked again when it is opened.
Status CheckNoPartIsTheSource(const std::filesystem::path& source,
                              const std::filesystem::path& folder, const FileIdentity& identity) {
  const auto [base, extension] = BaseAndExtension(source);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};  // the first part reports why the folder cannot be written
  Status status;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsPartName(entry->d_name, base, extension)) continue;
    const std::filesystem::path part = folder.string() + "/" + entry->d_name;
    if (IdentityOf(part) == identity) {
      status = Refuse(kPartIsSource, part);
      break;
    }
  }
  ::closedir(dir);
  return status;
}

// Creates (or empties) the part, refusing anything but a regular file that is not the source.
Status OpenPart(const std::filesystem::path& part, const FileIdentity& source, UniqueFd& fd) {
  struct stat info {};
  if (::stat(part.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Status::WriteError(part, EISDIR);
    if (!S_ISREG(info.st_mode)) return NotRegularFile(Status::Action::Write, part);
  }
  // Not truncated on opening: what the name stands for is known only once it is open.
  fd = UniqueFd(::open(part.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666));
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) return Status::WriteError(part, errno);
  if (!S_ISREG(info.st_mode)) return NotRegularFile(Status::Action::Write, part);
  if (FileIdentity{info.st_dev, info.st_ino} == source) return Refuse(kPartIsSource, part);
  if (::ftruncate(fd.get(), 0) != 0) return Status::WriteError(part, errno);
  return {};
}

// Copies length bytes of the source from offset into the part: by the kernel where it can,
// else through buffer. Stops early, returning Stopped, when progress asks before the part is
// whole.
Status CopyPart(int source, std::uint64_t offset, std::uint64_t length, int part,
                const std::filesystem::path& sourcePath, const std::filesystem::path& partPath,
                std::unique_ptr<char[]>& buffer, std::uint64_t done, std::uint64_t total,
                const ProgressFn& progress) {
  bool kernel = true;
  std::uint64_t copied = 0;
  while (copied < length) {
    const size_t step = static_cast<size_t>(std::min<std::uint64_t>(length - copied, kCopyStep));
    if (kernel) {
      off_t from = static_cast<off_t>(offset + copied);
      const ssize_t n = ::copy_file_range(source, &from, part, nullptr, step, 0);
      if (n > 0) {
        copied += static_cast<std::uint64_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        // Another file system, a kernel that cannot, an error (which read and write then
        // report against the right file), or the end of a source that shrank meanwhile.
        kernel = false;
        continue;
      }
    } else {
      if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kCopyBuffer);
      const size_t want = std::min(step, kCopyBuffer);
      const ssize_t n = ReadAt(source, buffer.get(), want, offset + copied);
      if (n < 0) return Status::ReadError(sourcePath, errno);
      if (n == 0) return Status::ReadError(sourcePath, EIO);  // the source shrank meanwhile
      if (!WriteAll(part, {buffer.get(), static_cast<size_t>(n)})) {
        return Status::WriteError(partPath, errno);
      }
      copied += static_cast<std::uint64_t>(n);
    }
    if (copied < length && !KeepGoing(progress, done + copied, total)) {
      return Status::Stopped(sourcePath);
    }
  }
  return {};
}

}  // namespace

Status CheckSplitSource(const std::filesystem::path& source) try {
  OpenSource open;
  OpenAndCheck(source, open);
  return open.status;
} catch (...) {  // no memory for the sample
  return Status::FromCurrentException(Status::Action::Read, source);
}

SplitResult SplitFile(const std::filesystem::path& source, std::uint64_t partSize,
                      const std::filesystem::path& folder, const ProgressFn& progress) {
  SplitResult result;
  try {
    if (partSize == 0) {
      if (Status checked = CheckSplitSource(source); !checked.ok()) return {checked};
      return {Refuse(kPartSizeInvalid, source)};
    }
    OpenSource open;
    OpenAndCheck(source, open);
    if (!open.status.ok()) return {open.status};
    if (partSize > open.size) return {Refuse(kPartTooLarge, source)};
    if (Status checked = CheckNoPartIsTheSource(source, folder, open.identity); !checked.ok()) {
      return {checked};
    }
    const int fd = open.fd.get();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    // Each part is the chunk of partSize bytes from where the last one ended (less at the end
    // of the source), shortened by the cut rule, which reads only the end of the chunk.
    const CutRule rule(open.encoding);
    const std::uint64_t size = open.size;
    std::string window;
    std::unique_ptr<char[]> buffer;  // for the read and write copy only
    for (std::uint64_t done = 0; done < size;) {
      const std::uint64_t chunk = std::min(partSize, size - done);
      std::optional<size_t> length;
      for (size_t want = kCutWindow; !length; want *= 2) {
        const bool whole = want >= chunk;
        window.resize(static_cast<size_t>(std::min<std::uint64_t>(want, chunk)));
        const ssize_t n = ReadAt(fd, window.data(), window.size(), done + chunk - window.size());
        if (n < 0) return {Status::ReadError(source, errno), result.partsWritten};
        if (static_cast<size_t>(n) < window.size()) {  // the source shrank meanwhile
          return {Status::ReadError(source, EIO), result.partsWritten};
        }
        if (const auto end = rule.PartEnd(window, whole)) length = chunk - window.size() + *end;
      }
      const std::filesystem::path partPath = PartFileName(source, folder, result.partsWritten + 1);
      UniqueFd part;
      if (Status opened = OpenPart(partPath, open.identity, part); !opened.ok()) {
        return {opened, result.partsWritten};
      }
      Status copied =
          CopyPart(fd, done, *length, part.get(), source, partPath, buffer, done, size, progress);
      if (copied.ok() && !part.Close()) copied = Status::WriteError(partPath, errno);
      if (copied.stopped()) ::unlink(partPath.c_str());  // a part cut short is no part
      if (!copied.ok()) return {copied, result.partsWritten};
      ++result.partsWritten;
      done += *length;
      if (!KeepGoing(progress, done, size) && done < size) {
        return {Status::Stopped(source), result.partsWritten};
      }
    }
    return result;
  } catch (const std::bad_alloc&) {  // a batch must go on with its next file
    return {Refuse(kNoMemoryToSplit, source), result.partsWritten};
  } catch (...) {
    return {Status::FromCurrentException(Status::Action::Write, source), result.partsWritten};
  }
}

std::size_t PartLength(std::string_view chunk) {
  const size_t n = chunk.size();
  if (n < 2 || !cp936::IsLeadByte(static_cast<unsigned char>(chunk[n - 1]))) return n;
  size_t run = 1;
  while (run < n && cp936::IsLeadByte(static_cast<unsigned char>(chunk[n - 1 - run]))) ++run;
  return run % 2 == 1 ? n - 1 : n;
}

std::string BaseName(const std::filesystem::path& file) {
  return BaseAndExtension(file).first;
}

std::filesystem::path PartFileName(const std::filesystem::path& source,
                                   const std::filesystem::path& folder, std::int64_t number) {
  const auto [base, extension] = BaseAndExtension(source);
  char digits[24];
  std::snprintf(digits, sizeof digits, "%.2lld", static_cast<long long>(number));
  return folder.string() + "/" + base + digits + extension;
}

}  // namespace qinghe
