/*
 * Picks the encoding of a text by trying its tests in a fixed order, from a byte-order mark
 * through UTF-8 and GB18030 to uchardet, and the first one that holds decides. DetectFileEncoding
 * only fills the sample from a file and hands it to DetectEncoding. uchardet is consulted last,
 * with a GBK answer whenever it gives nothing usable.
 */
#include "EncodingDetection.h"

#include <fcntl.h>
#include <uchardet/uchardet.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "FileIo.h"
#include "Gb18030.h"
#include "Utf8.h"

namespace qinghe {
namespace {

constexpr size_t kUchardetSampleSize = 64 << 10;

// Lead bytes that Big5 leaves free and HKSCS uses.
constexpr bool IsHkscsOnlyLead(unsigned char byte) {
  return (byte >= 0x87 && byte <= 0xA0) || byte >= 0xFA;
}

struct UchardetDeleter {
  void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};

enum class Guess { Big5, Chinese, Other };

// uchardet's reading of text: Big5, another Chinese code (GB18030), or anything else.
Guess AskUchardet(std::string_view text) {
  const std::unique_ptr<uchardet, UchardetDeleter> detector(uchardet_new());
  // A detector that cannot be made or that rejects the data counts as Other, so detection falls
  // back to GBK instead of failing.
  if (!detector || uchardet_handle_data(detector.get(), text.data(), text.size()) != 0) {
    return Guess::Other;
  }
  uchardet_data_end(detector.get());
  const std::string_view charset = uchardet_get_charset(detector.get());
  if (charset == "BIG5" || charset == "BIG5-HKSCS") return Guess::Big5;
  if (charset == "GB18030" || charset == "GB2312" || charset == "GBK") return Guess::Chinese;
  return Guess::Other;
}

// The text without its double-byte characters whose lead only HKSCS uses; none when it
// holds none.
std::optional<std::string> WithoutHkscsCharacters(std::string_view text) {
  std::string rest;
  bool found = false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    // A byte 0x81-0xFE with a byte after it is taken with that byte; one at the very end stands
    // alone. Example: "\x88\x40A" has the HKSCS-only lead 0x88, so rest becomes "A".
    const bool pair = bytes[i] >= 0x81 && bytes[i] <= 0xFE && i + 1 < text.size();
    const size_t length = pair ? 2 : 1;
    if (pair && IsHkscsOnlyLead(bytes[i])) {
      // Only at the first such character is the text before it copied, so a text without any is
      // never copied.
      if (!found) rest.assign(text.substr(0, i));
      found = true;
    } else if (found) {
      rest.append(text.substr(i, length));
    }
    i += length;
  }
  if (!found) return std::nullopt;
  return rest;
}

TextEncoding DetectChineseCode(std::string_view sample) {
  // uchardet is slow on text it cannot place (about a second a MiB), and 64 KiB of Chinese
  // tell Big5 from GBK well. The first byte of 0x80 or more starts a character.
  const auto first = std::find_if(sample.begin(), sample.end(),
                                  [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  if (first == sample.end()) return TextEncoding::Gbk;  // plain ASCII
  const std::string_view text =
      sample.substr(static_cast<size_t>(first - sample.begin()), kUchardetSampleSize);
  const Guess guess = AskUchardet(text);
  const std::optional<std::string> rest = WithoutHkscsCharacters(text);
  if (guess == Guess::Big5) return rest ? TextEncoding::Big5Hkscs : TextEncoding::Big5;
  // A GB answer is kept as it is; only when uchardet places the text nowhere is it asked again
  // without the HKSCS characters.
  if (guess == Guess::Other && rest && AskUchardet(*rest) == Guess::Big5) {
    return TextEncoding::Big5Hkscs;
  }
  return TextEncoding::Gbk;
}

}  // namespace

bool LooksLikeUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  int wide = 0;
  for (size_t i = 0; i < size;) {
    // ASCII bytes need no decoding and never count as wide.
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    const utf8::Next next = utf8::NextCharacter(bytes + i, size - i);
    if (next.step == utf8::Step::Bad) return false;
    // A character cut by the end of the sample ends the scan without rejecting the text.
    if (next.step == utf8::Step::Cut) break;
    if (next.length >= 3) ++wide;
    i += next.length;
  }
  // Example: "你好" among ASCII gives two wide characters, fewer than four, so the text is not taken
  // for UTF-8.
  return wide >= kUtf8WideCharacters;
}

bool HasGb18030FourByteSequence(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const size_t length = gb18030::CharacterLength(bytes + i, size - i);
    if (length == 4) return true;
    // A length of zero ends the scan, so nothing after that point is searched.
    if (length == 0) break;
    i += length;
  }
  return false;
}

DetectedEncoding DetectEncoding(std::string_view sample) {
  sample = sample.substr(0, kDetectionSampleSize);
  for (const TextEncoding marked :
       {TextEncoding::Utf8, TextEncoding::Utf16Le, TextEncoding::Utf16Be}) {
    // The first encoding whose mark opens the sample wins, with the length of that mark.
    if (const size_t mark = MarkLength(marked, sample)) return {marked, mark};
  }
  if (LooksLikeUtf8(sample)) return {TextEncoding::Utf8, 0};
  if (HasGb18030FourByteSequence(sample)) {
    // A GB18030 text may carry its own mark; its length is kept so the mark stays in front.
    return {TextEncoding::Gb18030, MarkLength(TextEncoding::Gb18030, sample)};
  }
  try {
    return {DetectChineseCode(sample), 0};
  } catch (...) {  // no memory for uchardet or the copy: the default is always sound
    return {TextEncoding::Gbk, 0};
  }
}

FileEncoding DetectFileEncoding(const std::filesystem::path& file) {
  FileEncoding result;
  try {
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
      result.error = errno;
      return result;
    }
    std::string sample(kDetectionSampleSize, '\0');
    size_t filled = 0;
    // read may return less than asked; the loop refills until the sample is full or the file ends,
    // so a short file gives a short sample.
    while (filled < sample.size()) {
      const ssize_t n = ::read(fd.get(), sample.data() + filled, sample.size() - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result.error = errno;
        return result;
      }
      if (n == 0) break;
      filled += static_cast<size_t>(n);
    }
    sample.resize(filled);
    result.detected = DetectEncoding(sample);
  } catch (const std::bad_alloc&) {
    result.error = ENOMEM;
  }
  return result;
}

}  // namespace qinghe
