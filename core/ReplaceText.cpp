#include "ReplaceText.h"

#include <cstring>
#include <utility>

#include "CodePage.h"
#include "EditFiles.h"
#include "FileIo.h"
#include "Messages.h"
#include "TextLines.h"
#include "TextUtil.h"

namespace qinghe {
namespace {

// Calls emit with the pieces of the replaced text, in order. text is already in CR LF form.
template <typename Emit>
void ForEachReplacedPiece(std::string_view text, std::string_view oldText, std::string_view newText,
                          Emit&& emit) {
  if (oldText.empty()) {
    emit(text);
    return;
  }
  std::string upper(text);
  cp936::ToUpperInPlace(upper);
  std::string needle(oldText);
  cp936::ToUpperInPlace(needle);

  const size_t size = text.size();
  size_t emitted = 0;    // text before this offset is emitted
  size_t from = 0;       // the search goes on here
  size_t character = 0;  // a character start, never past the next hit
  while (from < size) {
    const void* hit = ::memmem(upper.data() + from, size - from, needle.data(), needle.size());
    if (!hit) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - upper.data());
    while (character < at) {
      const bool pair =
          cp936::IsLeadByte(static_cast<unsigned char>(text[character])) && character + 1 < size;
      character += pair ? 2 : 1;
    }
    if (character != at) {  // begins on the second byte of a character
      from = at + 1;
      continue;
    }
    emit(text.substr(emitted, at - emitted));
    emit(newText);
    emitted = from = at + needle.size();
  }
  emit(text.substr(emitted));
}

// A line break or NUL in either string can leave line ends that are not CR LF.
bool MayBreakLines(std::string_view oldText, std::string_view newText) {
  constexpr std::string_view kBreakers("\r\n\0", 3);
  return oldText.find_first_of(kBreakers) != std::string_view::npos ||
         newText.find_first_of(kBreakers) != std::string_view::npos;
}

// Collects small pieces into big writes.
class BufferedWriter {
 public:
  explicit BufferedWriter(FileReplacement& target) : target_(target) {}

  void Write(std::string_view piece) {
    if (!failure_.ok()) return;
    if (buffer_.size() + piece.size() > kCapacity) Flush();
    if (piece.size() >= kCapacity) {
      if (failure_.ok()) failure_ = target_.Write(piece);
    } else {
      buffer_.append(piece);
    }
  }

  Status Finish() {
    Flush();
    return failure_;
  }

 private:
  static constexpr size_t kCapacity = 1 << 20;

  void Flush() {
    if (failure_.ok() && !buffer_.empty()) failure_ = target_.Write(buffer_);
    buffer_.clear();
  }

  FileReplacement& target_;
  std::string buffer_;
  Status failure_;
};

}  // namespace

std::string ReplaceText(std::string_view text, std::string_view oldText, std::string_view newText) {
  const std::string lines = NormalizeLines(text);
  std::string result;
  result.reserve(lines.size());
  ForEachReplacedPiece(lines, oldText, newText,
                       [&](std::string_view piece) { result.append(piece); });
  return MayBreakLines(oldText, newText) ? NormalizeLines(result) : result;
}

Status ReplaceInFile(const std::filesystem::path& file, std::string_view oldText,
                     std::string_view newText) try {
  // Locked before it is read, so that another run's edit is not lost in between.
  FileReplacement replacement(file);
  if (Status locked = replacement.Lock(); !locked.ok()) return locked;
  FileContent read = ReadWholeFile(file);
  if (!read.status.ok()) return read.status;
  if (MayBreakLines(oldText, newText)) {
    return ReplaceFileContent(replacement, ReplaceText(read.bytes, oldText, newText));
  }
  // Usual case: the pieces go straight to the file, so the whole result never sits in memory.
  const std::string lines = NormalizeLines(std::exchange(read.bytes, std::string()));
  if (Status opened = replacement.Open(); !opened.ok()) return opened;
  BufferedWriter writer(replacement);
  ForEachReplacedPiece(lines, oldText, newText,
                       [&](std::string_view piece) { writer.Write(piece); });
  if (Status written = writer.Finish(); !written.ok()) return written;
  return replacement.Commit();
} catch (...) {  // no memory for the new content
  return Status::FromCurrentException(Status::Action::Write, file);
}

Status CheckFindText(std::string_view oldText) {
  if (Trim(oldText).empty()) return Status::Refusal({}, messages::kFindTextEmpty);
  return {};
}

Status ReplaceInFiles(const std::vector<std::filesystem::path>& files, std::string_view oldText,
                      std::string_view newText) {
  if (files.empty()) return Status::Refusal({}, messages::kAddFilesFirst);
  if (Status checked = CheckFindText(oldText); !checked.ok()) return checked;
  oldText = Trim(oldText);
  newText = Trim(newText);
  return EditEachFile(files, [&](const std::filesystem::path& file) {
    return ReplaceInFile(file, oldText, newText);
  });
}

}  // namespace qinghe
