// Code page 936 (GBK): the one character set of the novels this program edits.
// Tables are built once from glibc iconv "CP936"; every conversion after that is a table walk.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qinghe::cp936 {

// A byte that starts a double-byte character.
constexpr bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

// The character used for text that GBK cannot hold.
inline constexpr char kDefaultChar = '?';
// What a GBK byte sequence that is not a character decodes to.
inline constexpr char16_t kReplacement = u'\uFFFD';

// GBK bytes to UTF-16 / UTF-8. A lead byte followed by a trail byte (0x40-0x7E, 0x80-0xFE) that maps
// to nothing becomes one kReplacement for the pair; a lead byte without a trail byte, and
// 0xFF, become one kReplacement for that byte alone.
std::u16string ToUtf16(std::string_view gbk);
std::string ToUtf8(std::string_view gbk);

// UTF-8 to GBK. Each character GBK cannot hold becomes one '?'; malformed UTF-8 (an encoded
// surrogate included) becomes '?' too. U+0000 becomes a NUL byte.
std::string FromUtf8(std::string_view utf8);

// The encoder's table, for loops over large texts: the GBK code of every code point below
// 0x10000 (the byte itself below 0x100, else lead << 8 | trail), 0 where GBK has none
// (U+0000 included: it is the NUL byte).
using EncodeTable = std::array<std::uint16_t, 0x10000>;
const EncodeTable& Encoder();

// Length-preserving upper-casing, character by character as the code page reads it:
// ASCII a-z outside double-byte characters, and the full-width Latin, Greek and Cyrillic
// small letters of GBK to their capitals. Every other byte stays.
void ToUpperInPlace(std::string& gbk);

}  // namespace qinghe::cp936
