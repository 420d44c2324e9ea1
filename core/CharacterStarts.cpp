#include "CharacterStarts.h"

#include <cstdint>
#include <cstring>

#include "Gb18030.h"
#include "Utf8.h"

namespace qinghe {
namespace {

// A lead byte (0x81-0xFE) is the first byte of a character or the trail byte of one; every
// other byte (up to 0x80, and 0xFF) always ends a character: it stands alone or is a trail
// byte, so a character begins right after it.
constexpr bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte != 0xFF;
}

// The position just after the last byte in [from, to) that is no lead byte, or from when all
// of them are lead bytes.
size_t AfterLastNonLead(const unsigned char* bytes, size_t from, size_t to) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL, kOnes = 0x0101010101010101ULL;
  size_t i = to;
  // Runs of Chinese text are long: eight lead bytes at a time (every high bit set, no 0x80
  // and no 0xFF).
  while (i - from >= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i - 8, 8);
    const std::uint64_t low = word & ~kHigh;
    const bool any0x80 = ((low - kOnes) & ~low & kHigh) != 0;
    const bool any0xFF = ((low + kOnes) & kHigh) != 0;  // low 7F carries into the high bit
    if ((word & kHigh) != kHigh || any0x80 || any0xFF) break;
    i -= 8;
  }
  while (i > from && IsLead(bytes[i - 1])) --i;
  return i;
}

}  // namespace

CharacterStarts::CharacterStarts(TextEncoding encoding)
    : rule_(encoding == TextEncoding::Utf8      ? Rule::Utf8
            : encoding == TextEncoding::Gb18030 ? Rule::Gb18030
                                                : Rule::DoubleByte) {}

bool CharacterStarts::At(std::string_view text, std::size_t p) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  switch (rule_) {
    case Rule::DoubleByte: return AtDoubleByte(bytes, p);
    case Rule::Gb18030: return AtGb18030(bytes, text.size(), p);
    case Rule::Utf8: cursor_ = p; return p >= text.size() || !utf8::IsContinuation(bytes[p]);
  }
  return true;
}

// In a run of lead bytes that begins a character, characters begin at even distances.
bool CharacterStarts::AtDoubleByte(const unsigned char* bytes, std::size_t p) {
  const size_t runStart = AfterLastNonLead(bytes, cursor_, p);
  const bool starts = (p - runStart) % 2 == 0;
  cursor_ = starts ? p : p - 1;
  return starts;
}

bool CharacterStarts::AtGb18030(const unsigned char* bytes, std::size_t size, std::size_t p) {
  while (cursor_ < p) {
    size_t length = gb18030::CharacterLength(bytes + cursor_, size - cursor_);
    if (length == 0) length = 1;  // cut by the end of the text: a bad byte
    if (cursor_ + length > p) return false;
    cursor_ += length;
  }
  return true;
}

}  // namespace qinghe
