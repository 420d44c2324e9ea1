#include "SizeSplit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CharacterCut.h"
#include "CodePage.h"
#include "EncodingDetection.h"
#include "FileIo.h"
#include "Messages.h"
#include "RangeCopy.h"

namespace qinghe {
namespace {

// The most lanes that copy parts at once: the copy is bound by the page cache beyond that.
constexpr unsigned kMaxLanes = 4;
// The bytes read before each cut point to find where the part ends; more only when they
// do not tell (a long run of lead bytes, a GB18030 text without a line end).
constexpr size_t kCutWindow = 4096;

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
  const ssize_t n = ReadFull(open.fd.get(), sample.data(), sample.size(), 0);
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

// How many lanes copy the parts of a source: one for a small cut, where threads cost more than
// they give; else one a core, up to kMaxLanes.
unsigned LaneCount(std::uint64_t size, std::uint64_t partSize) {
  const std::uint64_t parts = (size + partSize - 1) / partSize;
  if (size < kLaneSplitMinSource || parts < kLaneSplitMinParts) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxLanes);
}

// One cut of a source into parts, shared by the lanes that copy them. The parts are cut in
// order under the lock (where a part ends decides where the next begins, and only the bytes
// before each cut point are read); each lane then writes its part outside the lock, the parts
// being separate files. Parts are whole from 1 to wholeParts_; a failure stops the parts above
// it, a stop asked through progress stops them all.
class Cut {
 public:
  Cut(const OpenSource& open, std::uint64_t partSize, const std::filesystem::path& source,
      const std::filesystem::path& folder, const ProgressFn& progress)
      : open_(open),
        rule_(open.encoding),
        partSize_(partSize),
        source_(source),
        folder_(folder),
        progress_(progress) {}

  // Takes and writes parts until none is left or the cut stops. Callable from any thread.
  void Lane() noexcept;

  // Once every lane has ended: the parts 1..n that are whole.
  std::int64_t WholeParts() const { return wholeParts_; }
  // Once every lane has ended: removes the whole parts above the first one that is not, and
  // gives the status of the cut. Rethrows the exception that failed the lowest part, if any.
  Status Finish();

 private:
  static constexpr std::int64_t kNoPart = std::numeric_limits<std::int64_t>::max();

  struct Part {
    std::int64_t number = 0;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::filesystem::path path;
    bool pending = false;  // created or emptied here, and neither whole on record nor removed
  };

  bool Take(Part& part);
  bool Report(std::int64_t number, std::uint64_t added);
  void Done(Part& part, Status status, std::uint64_t counted);
  // These two are called with the lock held.
  void Fail(std::int64_t number, Status status, std::exception_ptr exception = {});
  void TellProgress();

  const OpenSource& open_;
  const CutRule rule_;
  const std::uint64_t partSize_;
  const std::filesystem::path& source_;
  const std::filesystem::path& folder_;
  const ProgressFn& progress_;

  std::mutex mutex_;  // guards everything below, and the calls to progress_
  std::string window_;
  std::uint64_t cutEnd_ = 0;   // where the next part begins
  std::int64_t partsCut_ = 0;  // parts given to a lane
  std::uint64_t copied_ = 0;   // bytes in whole parts and copied of parts under way
  std::int64_t wholeParts_ = 0;
  std::set<std::int64_t> wholeAbove_;  // whole parts above the first one that is not
  bool stopAsked_ = false;
  std::int64_t firstFailed_ = kNoPart;
  Status failure_;  // of the part firstFailed_, or
  std::exception_ptr exception_;
};

void Cut::Lane() noexcept {
  std::unique_ptr<char[]> buffer;  // for the read and write copy only
  Part part;
  try {
    while (Take(part)) {
      std::uint64_t counted = 0;  // bytes of the part already told to progress
      auto keepGoing = [&](std::uint64_t copied) {
        const std::uint64_t added = copied - counted;
        counted = copied;
        return Report(part.number, added);
      };
      UniqueFd fd;
      Status status = OpenPart(part.path, open_.identity, fd);
      part.pending = status.ok();
      if (part.pending) {
        status = CopyRange({open_.fd.get(), part.offset, source_}, {fd.get(), 0, part.path},
                           part.length, buffer, keepGoing);
      }
      if (status.ok() && !fd.Close()) status = Status::WriteError(part.path, errno);
      if (!status.ok() && part.pending) {  // a part cut short is no part
        ::unlink(part.path.c_str());
        part.pending = false;
      }
      Done(part, std::move(status), counted);
    }
  } catch (...) {  // no memory, or progress threw: the part fails, and so the cut
    if (part.pending) ::unlink(part.path.c_str());
    std::lock_guard lock(mutex_);
    Fail(part.number, {}, std::current_exception());
  }
}

// Gives part the next part of the source, or false when there is none or the cut stops.
bool Cut::Take(Part& part) {
  std::lock_guard lock(mutex_);
  part.number = partsCut_ + 1;
  if (stopAsked_ || firstFailed_ != kNoPart || cutEnd_ == open_.size) return false;
  // The part is the chunk of partSize bytes from where the last one ended (less at the end of
  // the source), shortened by the cut rule, which reads only the end of the chunk.
  const std::uint64_t chunk = std::min(partSize_, open_.size - cutEnd_);
  std::optional<size_t> length;
  for (size_t want = kCutWindow; !length; want *= 2) {
    const bool whole = want >= chunk;
    window_.resize(static_cast<size_t>(std::min<std::uint64_t>(want, chunk)));
    const ssize_t n = ReadFull(open_.fd.get(), window_.data(), window_.size(),
                               static_cast<std::int64_t>(cutEnd_ + chunk - window_.size()));
    if (n < 0 || static_cast<size_t>(n) < window_.size()) {  // short: the source shrank
      Fail(part.number, n < 0 ? Status::ReadError(source_, errno) : ChangedWhileRead(source_));
      return false;
    }
    if (const auto end = rule_.PartEnd(window_, whole)) {
      length = chunk - window_.size() + *end;
    }
  }
  part.offset = cutEnd_;
  part.length = *length;
  part.path = PartFileName(source_, folder_, part.number);
  cutEnd_ += *length;
  partsCut_ = part.number;
  return true;
}

// Counts bytes a lane has copied of its part; says whether that part goes on.
bool Cut::Report(std::int64_t number, std::uint64_t added) {
  std::lock_guard lock(mutex_);
  copied_ += added;
  TellProgress();
  return !stopAsked_ && number < firstFailed_;
}

void Cut::Done(Part& part, Status status, std::uint64_t counted) {
  std::lock_guard lock(mutex_);
  if (!status.ok()) {
    Fail(part.number, std::move(status));
    return;
  }
  wholeAbove_.insert(part.number);
  part.pending = false;
  copied_ += part.length - counted;
  while (!wholeAbove_.empty() && *wholeAbove_.begin() == wholeParts_ + 1) {
    wholeAbove_.erase(wholeAbove_.begin());
    ++wholeParts_;
  }
  TellProgress();
}

// The failure of the lowest part is the cut's; parts above it stop.
void Cut::Fail(std::int64_t number, Status status, std::exception_ptr exception) {
  if (number >= firstFailed_) return;
  firstFailed_ = number;
  failure_ = std::move(status);
  exception_ = std::move(exception);
}

// Tells the caller how far the cut has come; a no from it stops every lane.
void Cut::TellProgress() {
  if (!KeepGoing(progress_, copied_, open_.size) && copied_ < open_.size) stopAsked_ = true;
}

Status Cut::Finish() {
  // Written by this run, so nothing of the user's goes with them.
  for (const std::int64_t number : wholeAbove_) {
    ::unlink(PartFileName(source_, folder_, number).c_str());
  }
  if (exception_) std::rethrow_exception(exception_);
  if (firstFailed_ != kNoPart) return failure_;
  if (cutEnd_ < open_.size) return Status::Stopped(source_);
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
    ::posix_fadvise(open.fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    Cut cut(open, partSize, source, folder, progress);
    std::vector<std::thread> helpers;
    try {
      for (unsigned lane = 1; lane < LaneCount(open.size, partSize); ++lane) {
        helpers.emplace_back([&cut] { cut.Lane(); });
      }
    } catch (...) {  // no thread to be had: fewer lanes
    }
    cut.Lane();
    for (std::thread& helper : helpers) helper.join();
    result.partsWritten = cut.WholeParts();
    result.status = cut.Finish();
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
