// Where a size split ends its parts: every part as long as the part size allows, less a
// character that the end of the part would cut, so that the parts put together give the text
// back and no character is separated. And the split of a file gives the parts that rule gives.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CharacterCut.h"
#include "EncodingDetection.h"
#include "FuzzSupport.h"
#include "SizeSplit.h"

namespace qinghe {
namespace {

enum class CutRule { DoubleByte, Utf8, Gb18030 };

bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

// The length of the character at the front of text, as a reader of the whole text sees it.
std::size_t CharacterLength(CutRule rule, std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
  };
  switch (rule) {
    case CutRule::DoubleByte:  // a lead byte and whatever byte follows it
      return IsLead(byte(0)) && text.size() > 1 ? 2 : 1;
    case CutRule::Utf8: return std::max<std::size_t>(fuzz::Utf8CharacterLength(text), 1);
    case CutRule::Gb18030: {
      const auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
      const auto trail = [](unsigned char b) { return (b >= 0x40 && b <= 0x7E) || IsLead(b); };
      if (!IsLead(byte(0)) || text.size() < 2) return 1;
      if (trail(byte(1))) return 2;
      return text.size() >= 4 && digit(byte(1)) && IsLead(byte(2)) && digit(byte(3)) ? 4 : 1;
    }
  }
  return 1;
}

std::size_t PartLengthBy(CutRule rule, std::string_view chunk) {
  switch (rule) {
    case CutRule::DoubleByte: return PartLength(chunk);
    case CutRule::Utf8: return Utf8PartLength(chunk);
    case CutRule::Gb18030: return Gb18030PartLength(chunk);
  }
  return chunk.size();
}

// The parts of text as the split makes them: each from a chunk of at most partSize bytes that
// starts where the part before it ended.
std::vector<std::string_view> Parts(CutRule rule, std::string_view text, std::size_t partSize) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const fuzz::ExactBytes chunk(text.substr(0, partSize));
    const std::size_t length = PartLengthBy(rule, chunk.view());
    FUZZ_CHECK(length >= 1 && length <= chunk.view().size());
    parts.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return parts;
}

}  // namespace
}  // namespace qinghe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view text = fuzz::AsText(data, size);
  const std::uint8_t control = fuzz::TakeByte(text);
  const CutRule rule = static_cast<CutRule>(control % 3);
  const std::size_t partSize = 1 + fuzz::TakeByte(text) + (control >> 4) * 256;

  // Where the characters of the whole text start.
  std::vector<bool> starts(text.size() + 1, false);
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(rule, text.substr(at))) {
    starts[at] = true;
  }
  starts[text.size()] = true;

  const std::size_t longestCharacter = rule == CutRule::DoubleByte ? 2 : 4;
  const std::vector<std::string_view> parts = Parts(rule, text, partSize);
  std::size_t at = 0;
  for (const std::string_view part : parts) {
    FUZZ_CHECK(part.data() == text.data() + at);
    // It gives back no more than the start of one character...
    const std::size_t longest = std::min(partSize, text.size() - at);
    FUZZ_CHECK(longest - part.size() < longestCharacter);
    at += part.size();
    // ...and ends where a character ends, unless a part is too short to hold one.
    FUZZ_CHECK(starts[at] || partSize < longestCharacter);
  }
  FUZZ_CHECK(at == text.size());

  // The split of a file: a text taken for a double-byte encoding, parts of the same sizes.
  if (rule != CutRule::DoubleByte || partSize > text.size() || parts.size() > 64 ||
      !UsesDoubleByteRule(DetectEncoding(text).encoding)) {
    return 0;
  }
  const std::filesystem::path folder = fuzz::ScratchFolder() / "parts";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::filesystem::path source = fuzz::ScratchFolder() / "novel.txt";
  fuzz::WriteFile(source, text);
  const Status status = SplitFile(source, partSize, folder).status;
  FUZZ_CHECK(status.ok());
  for (std::size_t k = 0; k < parts.size(); ++k) {
    FUZZ_CHECK(fuzz::ReadFile(PartFileName(source, folder, k + 1)) == parts[k]);
  }
  FUZZ_CHECK(!std::filesystem::exists(PartFileName(source, folder, parts.size() + 1)));
  return 0;
}
