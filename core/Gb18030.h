// How GB18030 text falls into characters: bytes below 0x80 stand alone, a lead byte
// (0x81-0xFE) takes a trail byte (0x40-0x7E, 0x80-0xFE), or a digit (0x30-0x39), a lead byte
// and a digit. GBK is the same code without the four-byte sequences.
#pragma once

#include <cstddef>

namespace qinghe::gb18030 {

constexpr bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
constexpr bool IsDigit(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x39;
}
constexpr bool IsTrail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// The length of the character that [p, p + left) begins with (left > 0): 1, 2 or 4. A lead
// byte that is followed by nothing that continues it is a bad byte of length 1, as are 0x80
// and 0xFF. 0 when the bytes end inside what may still become a character.
constexpr std::size_t CharacterLength(const unsigned char* p, std::size_t left) {
  if (!IsLead(p[0])) return 1;
  if (left < 2) return 0;
  if (IsTrail(p[1])) return 2;
  if (!IsDigit(p[1])) return 1;
  if (left < 3) return 0;
  if (!IsLead(p[2])) return 1;
  if (left < 4) return 0;
  return IsDigit(p[3]) ? 4 : 1;
}

}  // namespace qinghe::gb18030
