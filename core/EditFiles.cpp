#include "EditFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

#include "EncodingDetection.h"
#include "FileIo.h"
#include "Messages.h"
#include "Transcoder.h"
#include "Utf8.h"

namespace qinghe {
namespace {

// Bytes read from a file at a time, small enough to stay in the cache while they are edited;
// the memory of an edit does not grow with the file.
constexpr std::size_t kChunk = 256 << 10;
// Output is collected into writes of about this size.
constexpr std::size_t kWriteSize = 256 << 10;

constexpr char kNothingChanged[] = "，未修改任何文件。";

// A listed file that exists, as the survey found it.
struct EditTarget {
  std::filesystem::path file;
  DetectedEncoding detected;
  std::uint64_t size = 0;
};

// Collects the pieces of an edited text into large writes to a file replacement, and keeps
// the first failure (later pieces are then dropped).
class FileOutput {
 public:
  explicit FileOutput(FileReplacement& target) : target_(target) { buffer_.reserve(kWriteSize); }

  void Put(std::string_view piece) {
    if (!status_.ok() || piece.empty()) return;
    const bool large = piece.size() >= kWriteSize / 2;
    if (large || buffer_.size() + piece.size() > kWriteSize) Flush();
    if (!large) {
      buffer_.append(piece);
    } else if (status_.ok()) {  // written as it is, after what came before it
      status_ = target_.Write(piece);
    }
  }

  const Status& Flush() {
    if (status_.ok() && !buffer_.empty()) status_ = target_.Write(buffer_);
    buffer_.clear();
    return status_;
  }

  const Status& status() const { return status_; }

 private:
  FileReplacement& target_;
  std::string buffer_;
  Status status_;
};

// Rewrites file with edit applied to its text after the mark, which is kept. keepGoing gets
// the bytes read so far.
Status EditFile(const std::filesystem::path& file, std::size_t markLength, TextEdit& edit,
                const std::function<bool(std::uint64_t)>& keepGoing) try {
  FileReplacement replacement(file);
  if (Status opened = replacement.Open(); !opened.ok()) return opened;
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return Status::ReadError(file, errno);
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  FileOutput output(replacement);
  const TextSink sink = [&output](std::string_view piece) { output.Put(piece); };
  std::string chunk(kChunk, '\0');
  std::uint64_t read = 0;
  for (bool begun = false;;) {
    const ssize_t n = ReadFull(fd.get(), chunk.data(), chunk.size());
    if (n < 0) return Status::ReadError(file, errno);
    std::string_view piece(chunk.data(), static_cast<std::size_t>(n));
    // The line rules would end the text there and lose the rest of the file.
    if (std::memchr(piece.data(), '\0', piece.size())) {
      return Status::Refusal(file, "文件中有 NUL 字节，不是纯文本，未修改：" + file.string());
    }
    const std::size_t mark = read < markLength ? std::min(markLength - read, piece.size()) : 0;
    output.Put(piece.substr(0, mark));
    piece.remove_prefix(mark);
    read += static_cast<std::size_t>(n);
    if (!begun && read >= markLength) {
      edit.Begin(sink);
      begun = true;
    }
    edit.Append(piece, sink);
    if (!output.status().ok()) return output.status();
    if (static_cast<std::size_t>(n) < chunk.size()) break;  // the end of the file
    if (!keepGoing(read)) return Status::Stopped(file);
  }
  edit.Finish(sink);
  if (Status flushed = output.Flush(); !flushed.ok()) return flushed;
  return replacement.Commit();
} catch (...) {  // no memory for the buffers
  return Status::FromCurrentException(Status::Action::Write, file);
}

// A typed text that no encoding should take: not UTF-8, or holding NUL (which would end the
// text of a file there).
Status CheckTypedText(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Next next = utf8::NextCharacter(bytes + i, text.size() - i);
    const char* fault = next.step != utf8::Step::Character ? "文字不是有效的 UTF-8"
                        : bytes[i] == 0                    ? "文字中不能有 NUL 字符"
                                                           : nullptr;
    if (fault) return Status::Refusal({}, std::string(fault) + kNothingChanged);
    i += next.length;
  }
  return {};
}

// The typed texts in encoding, or the refusal that names the first character it cannot hold.
struct EncodedTexts {
  Status status;
  std::vector<std::string> texts;
};

EncodedTexts EncodeTexts(const std::vector<std::string_view>& typedTexts, TextEncoding encoding,
                         const std::filesystem::path& file) {
  EncodedTexts result;
  for (const std::string_view text : typedTexts) {
    if (std::optional<std::string> encoded = EncodeUtf8(text, encoding)) {
      result.texts.push_back(std::move(*encoded));
      continue;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::string_view character = text;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t length = utf8::NextCharacter(bytes + i, text.size() - i).length;
      if (!EncodeUtf8(text.substr(i, length), encoding)) {
        character = text.substr(i, length);
        break;
      }
      i += length;
    }
    result.status = Status::Refusal(file, "“" + std::string(character) + "”无法用 " +
                                              std::string(DisplayName(encoding)) + " 编码表示" +
                                              kNothingChanged);
    return result;
  }
  return result;
}

}  // namespace

EditedFiles EditEachFile(const std::vector<std::filesystem::path>& files,
                         const std::vector<std::string_view>& typedTexts,
                         const TextEditMaker& makeEdit, const ProgressFn& progress) try {
  if (files.empty()) return {Status::Refusal({}, messages::kAddFilesFirst)};
  for (const std::string_view text : typedTexts) {
    if (Status checked = CheckTypedText(text); !checked.ok()) return {checked};
  }

  // Every listed file is looked at, and every typed text encoded, before any file is touched.
  std::vector<EditTarget> targets;
  std::map<TextEncoding, std::vector<std::string>> textsIn;
  std::uint64_t total = 0;
  for (const auto& file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    if (!KeepGoing(progress, 0, 0)) return {Status::Stopped(file)};
    EditTarget target{file, {}, 0};
    const FileEncoding found = DetectFileEncoding(file);
    if (found.error == 0) target.detected = found.detected;  // else its read fails in turn
    const TextEncoding encoding = target.detected.encoding;
    if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
      std::string message = messages::kUtf16ConvertFirst;
      message.append("\n").append(file.string());
      return {Status::Refusal(file, std::move(message))};
    }
    if (!textsIn.contains(encoding)) {
      EncodedTexts encoded = EncodeTexts(typedTexts, encoding, file);
      if (!encoded.status.ok()) return {encoded.status};
      textsIn.emplace(encoding, std::move(encoded.texts));
    }
    target.size = static_cast<std::uint64_t>(std::max<std::int64_t>(FileSize(file), 0));
    total += target.size;
    targets.push_back(std::move(target));
  }

  EditedFiles result;
  std::uint64_t done = 0;
  for (const EditTarget& target : targets) {
    const auto keepGoing = [&](std::uint64_t read) {
      return KeepGoing(progress, done + std::min(read, target.size), total);
    };
    if (!keepGoing(0)) return {Status::Stopped(target.file), result.count};
    const std::unique_ptr<TextEdit> edit =
        makeEdit(target.detected.encoding, textsIn.at(target.detected.encoding));
    result.status = EditFile(target.file, target.detected.markLength, *edit, keepGoing);
    if (!result.status.ok()) return result;
    ++result.count;
    done += target.size;
  }
  KeepGoing(progress, total, total);
  return result;
} catch (...) {  // no memory while looking at the files
  return {Status::FromCurrentException(Status::Action::Read, {})};
}

std::string EditStoppedMessage(std::size_t edited) {
  return "已取消：已完成 " + std::to_string(edited) + " 个文件。";
}

}  // namespace qinghe
