/*
 * Converts single characters into the bytes of GBK, GB18030, Big5 or UTF-8, and measures the
 * character that starts at an offset of encoded text. EncodeChar passes ASCII through and builds
 * UTF-8 by hand. It takes GBK from the cp936 encoder table, and GB18030 and Big5 from a 64K-entry
 * table that iconv fills once per code; characters above U+FFFF in those two codes go to iconv one
 * at a time. CharLength needs no table: it reads only the lead, trail and continuation byte ranges
 * of each code.
 */
#include "CharacterCodes.h"

#include <iconv.h>

#include <cstdint>
#include <vector>

#include "CodePage.h"

namespace qinghe {
namespace {

// Picks the length by the size of c; e.g. U+4E2D lies in 0x800-0xFFFF and gives E4 B8 AD.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// One character at a time through iconv.
class CharEncoder {
 public:
  // If iconv_open fails, cd_ holds (iconv_t)-1: ok() is false and Encode returns empty for every
  // character, so a table built from it stays all 0.
  explicit CharEncoder(const char* code) : cd_(iconv_open(code, "UTF-32LE")) {}
  ~CharEncoder() {
    if (ok()) iconv_close(cd_);
  }
  CharEncoder(const CharEncoder&) = delete;
  CharEncoder& operator=(const CharEncoder&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  std::string Encode(char32_t c) {
    if (!ok()) return {};
    // Resets the shift state, so whatever an earlier character left behind cannot change this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // UTF-32LE input: the low three bytes of c, least significant first, then a zero byte; every
    // code point up to U+10FFFF fits.
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                  static_cast<char>(c >> 16 & 0xFF), 0};
    char out[16];
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
    // A stateful code (Big5-HKSCS) may hold a character back, waiting for a combining mark.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
    return std::string(out, outPtr);
  }

 private:
  iconv_t cd_;
};

// The code of every character below U+10000, read once from iconv: up to four bytes, big-endian
// (one byte < 0x100, two bytes < 0x10000, four bytes above), 0 where the code has none.
using CharTable = std::vector<std::uint32_t>;

CharTable BuildTable(const char* code) {
  // Indexed by code point. ASCII, surrogates and characters whose bytes are not 1, 2 or 4 long all
  // keep 0.
  CharTable table(0x10000, 0);
  CharEncoder encoder(code);
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::string bytes = encoder.Encode(c);
    if (bytes.size() != 1 && bytes.size() != 2 && bytes.size() != 4) continue;
    std::uint32_t value = 0;
    // Packs the bytes high first; e.g. bytes 81 40 give 0x8140.
    for (const char b : bytes) value = value << 8 | static_cast<unsigned char>(b);
    table[c] = value;
  }
  return table;
}

const char* IconvName(PatternEncoding encoding) {
  return encoding == PatternEncoding::Big5 ? "BIG5-HKSCS" : "GB18030";
}

// Each code's table is a function-local static, built on its first lookup and shared from then on.
// EncodeChar sends only GB18030 and Big5 here.
const CharTable& Table(PatternEncoding encoding) {
  if (encoding == PatternEncoding::Big5) {
    static const CharTable big5 = BuildTable(IconvName(encoding));
    return big5;
  }
  static const CharTable gb18030 = BuildTable(IconvName(encoding));
  return gb18030;
}

// Bytes 0x81-0xFE start a multibyte character in GBK, GB18030 and Big5 alike.
constexpr bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

std::optional<PatternEncoding> PatternEncodingFor(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Gbk: return PatternEncoding::Gbk;
    case TextEncoding::Utf8: return PatternEncoding::Utf8;
    case TextEncoding::Gb18030: return PatternEncoding::Gb18030;
    case TextEncoding::Big5:
    case TextEncoding::Big5Hkscs: return PatternEncoding::Big5;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: break;
  }
  return std::nullopt;
}

std::string_view CodeName(PatternEncoding encoding) {
  switch (encoding) {
    case PatternEncoding::Gb18030: return "GB18030";
    case PatternEncoding::Big5: return "Big5";
    case PatternEncoding::Utf8: return "UTF-8";
    // Covers Gbk and any value not listed.
    default: return "GBK";
  }
}

std::string EncodeChar(PatternEncoding encoding, char32_t character) {
  if (character < 0x80) return std::string(1, static_cast<char>(character));
  // Surrogate code points are no characters in any of these codes.
  if (character >= 0xD800 && character <= 0xDFFF) return {};
  if (encoding == PatternEncoding::Utf8) return Utf8(character);
  std::uint32_t code = 0;
  if (encoding == PatternEncoding::Gbk) {
    // The cp936 encoder table stops at U+FFFF.
    if (character > 0xFFFF) return {};
    code = cp936::Encoder()[character];
  } else if (character <= 0xFFFF) {
    code = Table(encoding)[character];
  } else {
    // Only GB18030 and Big5 reach here, since the table stops at U+FFFF; a converter is opened for
    // each such call.
    CharEncoder encoder(IconvName(encoding));
    return encoder.Encode(character);
  }
  // 0 in the table means the code has no such character.
  if (code == 0) return {};
  std::string bytes;
  // Unpacks the table value, high byte first; e.g. 0x8140 is below 0x10000, so it gives the two
  // bytes 81 40.
  const int length = code < 0x100 ? 1 : code < 0x10000 ? 2 : 4;
  for (int k = length - 1; k >= 0; --k) bytes += static_cast<char>(code >> (8 * k) & 0xFF);
  return bytes;
}

std::size_t CharLength(PatternEncoding encoding, std::string_view text, std::size_t offset) {
  const auto at = [&](std::size_t k) -> unsigned char {
    // Past the end reads as 0, which is never a continuation or trail byte, so a sequence cut by
    // the end of text counts as one byte.
    return offset + k < text.size() ? text[offset + k] : 0;
  };
  const unsigned char lead = at(0);
  if (encoding == PatternEncoding::Utf8) {
    // Judged by the lead alone; a stray continuation byte 0x80-0xBF falls below 0xC0 and counts as
    // one.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    for (std::size_t k = 1; k < length; ++k) {
      // Any missing continuation leaves the lead as a byte of its own; e.g. E4 B8 41 gives 1.
      if ((at(k) & 0xC0) != 0x80) return 1;
    }
    return length;
  }
  if (!IsLead(lead)) return 1;
  const unsigned char trail = at(1);
  const auto isDigit = [](unsigned char byte) { return byte >= 0x30 && byte <= 0x39; };
  // Checked before pairs because a digit is never a valid pair trail; e.g. 81 30 81 30 gives 4.
  if (encoding == PatternEncoding::Gb18030 && isDigit(trail) && IsLead(at(2)) && isDigit(at(3))) {
    return 4;
  }
  // Big5 takes no trail in 0x80-0xA0; e.g. A4 80 gives 2 in GBK but 1 in Big5.
  const bool isTrail = encoding == PatternEncoding::Big5
                           ? (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE)
                           : (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE);
  return isTrail ? 2 : 1;
}

}  // namespace qinghe
