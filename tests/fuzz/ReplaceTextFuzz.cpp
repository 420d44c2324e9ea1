// The replace engine: its result keeps the line rules, replacing a text with itself changes no
// letter beyond its case, a text that does not occur changes nothing beyond the line rules, a
// text that arrives in pieces gives what the whole text gives, and the rewrite of a file gives
// what the whole-text function gives.
#include <cstdint>
#include <string>

#include "CodePage.h"
#include "EncodingDetection.h"
#include "FuzzSupport.h"
#include "ReplaceText.h"
#include "TextLines.h"
#include "TextUtil.h"
#include "Transcoder.h"

namespace qinghe {
namespace {

constexpr TextEncoding kEncodings[] = {TextEncoding::Gbk, TextEncoding::Utf8, TextEncoding::Gb18030,
                                       TextEncoding::Big5, TextEncoding::Big5Hkscs};

std::string Upper(std::string_view gbk) {
  std::string upper(gbk);
  cp936::ToUpperInPlace(upper);
  return upper;
}

std::string ReplaceInPieces(std::string_view text, std::string_view find,
                            std::string_view replaceWith, TextEncoding encoding,
                            std::uint32_t seed) {
  std::string result;
  const TextSink sink = [&result](std::string_view piece) { result.append(piece); };
  TextReplacer replacer(find, replaceWith, encoding);
  for (const std::string_view piece : fuzz::Pieces(text, seed)) {
    const fuzz::ExactBytes exact(piece);
    replacer.Append(exact.view(), sink);
  }
  replacer.Finish(sink);
  return result;
}

// The same replacement through a file, with the texts typed (UTF-8): the file keeps its mark
// and its encoding, or is refused and left as it was.
void CheckFileReplacement(std::string_view text, std::string_view find,
                          std::string_view replaceWith) {
  const std::filesystem::path file = fuzz::ScratchFolder() / "novel.txt";
  fuzz::WriteFile(file, text);
  const EditedFiles edited = ReplaceInFiles({file}, find, replaceWith);
  const std::string written = fuzz::ReadFile(file);
  if (!edited.status.ok()) {
    FUZZ_CHECK(written == text);
    return;
  }
  const DetectedEncoding detected = DetectEncoding(text);
  const std::optional<std::string> encodedFind = EncodeUtf8(Trim(find), detected.encoding);
  const std::optional<std::string> encodedWith = EncodeUtf8(Trim(replaceWith), detected.encoding);
  FUZZ_CHECK(encodedFind && encodedWith);
  const std::string_view mark = text.substr(0, detected.markLength);
  FUZZ_CHECK(written == std::string(mark) + ReplaceText(text.substr(mark.size()), *encodedFind,
                                                        *encodedWith, detected.encoding));
}

}  // namespace
}  // namespace qinghe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view text = fuzz::AsText(data, size);
  const std::uint8_t control = fuzz::TakeByte(text);
  const std::uint8_t seed = fuzz::TakeByte(text);
  const TextEncoding encoding = kEncodings[control % std::size(kEncodings)];
  const std::size_t findSize = control / 8 % 8;
  const std::size_t withSize = fuzz::TakeByte(text) % 8;
  const std::string_view find = text.substr(0, findSize);
  text.remove_prefix(find.size());
  const std::string_view replaceWith = text.substr(0, withSize);
  text.remove_prefix(replaceWith.size());

  const std::string lines = NormalizeLines(text);
  const std::string replaced = ReplaceText(text, find, replaceWith, encoding);
  FUZZ_CHECK(NormalizeLines(replaced) == replaced);
  FUZZ_CHECK(ReplaceInPieces(text, find, replaceWith, encoding, seed) == replaced);
  if (find.empty()) FUZZ_CHECK(replaced == lines);

  // Each letter matches itself and its other case, of the same length.
  const std::string itself = ReplaceText(text, find, find, encoding);
  FUZZ_CHECK(itself.size() == lines.size());
  if (encoding == TextEncoding::Gbk) {
    FUZZ_CHECK(Upper(itself) == Upper(lines));
    if (Upper(lines).find(Upper(find)) == std::string::npos) FUZZ_CHECK(replaced == lines);
  }
  // Without line ends in either text, each occurrence changes the length by the same amount.
  constexpr std::string_view kBreaks("\r\n\0", 3);
  const bool plain = find.find_first_of(kBreaks) == std::string_view::npos &&
                     replaceWith.find_first_of(kBreaks) == std::string_view::npos;
  if (plain && !find.empty() && find.size() != replaceWith.size()) {
    const auto grown =
        static_cast<std::int64_t>(replaced.size()) - static_cast<std::int64_t>(lines.size());
    const auto step =
        static_cast<std::int64_t>(replaceWith.size()) - static_cast<std::int64_t>(find.size());
    FUZZ_CHECK(grown % step == 0);
    FUZZ_CHECK(grown / step >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(grown / step) * find.size() <= lines.size());
  }

  if (seed % 16 == 0) CheckFileReplacement(text, find, replaceWith);  // files are slow
  return 0;
}
