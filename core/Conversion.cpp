#include "Conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "EncodingDetection.h"
#include "FileIo.h"
#include "Messages.h"
#include "TextLines.h"

namespace qinghe {
namespace {

constexpr char kHoldsNul[] = "文件中有 NUL 字符，不是纯文本，无法转换!";

// A device, a fifo or a socket, refused the way an unreadable or unwritable file is.
Status SourceNotRegular(const std::filesystem::path& source) {
  return NotRegularFile(Status::Action::Read, source);
}

Status TargetNotRegular(const std::filesystem::path& target) {
  return NotRegularFile(Status::Action::Write, target);
}

// Opens source for reading. O_NONBLOCK: opening a fifo must not wait for a writer; it
// changes nothing for a regular file.
int OpenSource(const std::filesystem::path& source) {
  return ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
}

// Why the source opened as fd (-1: it could not be) cannot be read as a file, or its size.
struct SourceSize {
  Status status;
  std::uint64_t size = 0;
};

SourceSize CheckOpenedSource(const std::filesystem::path& source, int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return {Status::ReadError(source, errno)};
  if (S_ISDIR(info.st_mode)) return {Status::ReadError(source, EISDIR)};
  if (!S_ISREG(info.st_mode)) return {SourceNotRegular(source)};
  return {Status(), static_cast<std::uint64_t>(info.st_size)};
}

// An existing target must be a file that a new version can replace.
Status CheckTarget(const std::filesystem::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return {};
  return S_ISDIR(info.st_mode) ? Status::WriteError(target, EISDIR) : TargetNotRegular(target);
}

// The detection of the first bytes of an open file, read without moving its position.
SourceEncoding DetectOpened(const std::filesystem::path& source, int fd) {
  std::string sample(kDetectionSampleSize, '\0');
  const ssize_t n = ReadFull(fd, sample.data(), sample.size(), 0);
  if (n < 0) return {Status::ReadError(source, errno), {}};
  sample.resize(static_cast<size_t>(n));
  return {Status(), DetectEncoding(sample)};
}

// Reads the text of source (open as fd, size bytes) after its mark, and writes it through
// transcoder into replacement, each line followed by CR LF. May throw std::bad_alloc.
Status WriteLines(const std::filesystem::path& source, int fd, std::uint64_t size,
                  Transcoder& transcoder, FileReplacement& replacement,
                  const ProgressFn& progress) {
  // in[begin, end) holds what was read but not yet converted: the rest of a character cut
  // by the end of a chunk (a few bytes), then the next chunk.
  constexpr size_t kChunk = kConversionChunk, kCarry = 16;
  std::string in(kChunk + kCarry, '\0'), out;
  std::string converted(transcoder.MaxOutputSize(kChunk + kCarry), '\0');
  out.reserve(converted.size() + converted.size() / 16);
  size_t asked = kChunk;
  ssize_t n = ReadFull(fd, in.data(), asked);
  if (n < 0) return Status::ReadError(source, errno);
  size_t begin =
      MarkLength(transcoder.source(), std::string_view(in.data(), static_cast<size_t>(n)));
  size_t end = static_cast<size_t>(n);
  std::uint64_t done = end;
  LineNormalizer lines;
  for (;;) {
    const bool last = static_cast<size_t>(n) < asked;
    const Transcoder::Progress step = transcoder.Convert(
        std::string_view(in.data() + begin, end - begin), last, converted.data());
    begin += step.read;
    const std::string_view text(converted.data(), step.written);
    // Only a NUL character gives a byte 0 in GBK or UTF-8; the line rules would end the
    // text there and lose the rest.
    if (std::memchr(text.data(), '\0', text.size())) return Status::Refusal(source, kHoldsNul);
    out.clear();
    lines.Append(text, out);
    if (last) lines.Finish(out);
    if (Status status = replacement.Write(out); !status.ok()) return status;
    if (last) return {};
    if (!KeepGoing(progress, done, size)) return Status::Stopped(source);
    std::memmove(in.data(), in.data() + begin, end - begin);
    end -= begin;
    begin = 0;
    asked = std::min(kChunk, in.size() - end);
    if ((n = ReadFull(fd, in.data() + end, asked)) < 0) return Status::ReadError(source, errno);
    end += static_cast<size_t>(n);
    done += static_cast<std::uint64_t>(n);
  }
}

std::string CountLine(std::uint64_t count, std::string_view what) {
  return "\n有 " + std::to_string(count) + " " + std::string(what) + "，已替换为“?”。";
}

TextEncoding EncodingOf(ConversionTarget target) {
  return target == ConversionTarget::Utf8 ? TextEncoding::Utf8 : TextEncoding::Gbk;
}

}  // namespace

Status CheckConversionSource(const std::filesystem::path& source) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(source, error);
  if (std::filesystem::is_regular_file(status)) return {};
  if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
    return Status::Refusal(source, messages::kConvertSourceMissing);
  }
  return SourceNotRegular(source);
}

SourceEncoding DetectSourceEncoding(const std::filesystem::path& source) try {
  const UniqueFd fd(OpenSource(source));
  if (SourceSize opened = CheckOpenedSource(source, fd.get()); !opened.status.ok()) {
    return {opened.status, {}};
  }
  return DetectOpened(source, fd.get());
} catch (...) {  // no memory for the sample
  return {Status::FromCurrentException(Status::Action::Read, source), {}};
}

std::string Conversion::DoneMessage() const {
  std::string message = messages::kConvertDone;
  if (counts.unmappable > 0) {
    message += CountLine(counts.unmappable,
                         "个字符无法用 " + std::string(DisplayName(EncodingOf(to))) + " 表示");
  }
  if (counts.malformed > 0) {
    message +=
        CountLine(counts.malformed, "处不是有效的 " + std::string(DisplayName(from)) + " 编码");
  }
  return message;
}

Conversion ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target,
                       const ConversionSettings& settings, const ProgressFn& progress) try {
  Conversion result;
  result.to = settings.to;
  auto fail = [&result](Status status) {
    result.status = std::move(status);
    return std::move(result);
  };
  // The target is locked before the source is opened: converted in place, the file is read
  // only once no other run is rewriting it.
  FileReplacement replacement(target);
  if (Status locked = replacement.Lock(); !locked.ok()) return fail(std::move(locked));
  const UniqueFd sourceFd(OpenSource(source));
  const int fd = sourceFd.get();
  const SourceSize opened = CheckOpenedSource(source, fd);
  if (!opened.status.ok()) return fail(opened.status);
  if (Status checked = CheckTarget(target); !checked.ok()) return fail(std::move(checked));
  if (settings.from) {
    result.from = *settings.from;
  } else {
    const SourceEncoding detected = DetectOpened(source, fd);
    if (!detected.status.ok()) return fail(detected.status);
    result.from = detected.detected.encoding;
  }
  Transcoder transcoder(result.from, settings.to);
  if (!transcoder.IsReady()) {
    return fail(Status::Refusal(
        source, "系统不支持 " + std::string(DisplayName(result.from)) + " 编码，无法转换!"));
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a larger read-ahead
  if (Status status = replacement.Open(); !status.ok()) return fail(std::move(status));
  if (Status status = WriteLines(source, fd, opened.size, transcoder, replacement, progress);
      !status.ok()) {
    return fail(std::move(status));
  }
  result.counts = transcoder.counts();
  result.status = replacement.Commit();
  return result;
} catch (...) {  // no memory for the buffers
  Conversion failed;
  failed.status = Status::FromCurrentException(Status::Action::Read, source);
  return failed;
}

}  // namespace qinghe
