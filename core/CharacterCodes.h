// The character codes a heading rule reads a novel in, one character at a time: GBK (lead
// 0x81-0xFE, trail 0x40-0x7E or 0x80-0xFE), GB18030 (GBK's pairs plus lead, 0x30-0x39, lead,
// 0x30-0x39), Big5 (trail 0x40-0x7E or 0xA1-0xFE; characters written through Big5-HKSCS, its
// superset) and UTF-8. All of them keep ASCII as it is and never use CR or LF inside a character.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "TextEncoding.h"

namespace qinghe {

// UTF-16 novels are refused before any scan; Big5-HKSCS novels read as Big5.
enum class PatternEncoding { Gbk, Gb18030, Big5, Utf8 };

// The code a heading rule reads a novel in that encoding in; none for UTF-16.
std::optional<PatternEncoding> PatternEncodingFor(TextEncoding encoding);

// "GBK", "GB18030", "Big5", "UTF-8".
std::string_view CodeName(PatternEncoding encoding);

// The bytes of one character, empty when the code has no such character.
std::string EncodeChar(PatternEncoding encoding, char32_t character);

// The bytes of the character that starts at offset of text; a byte that starts no character of
// the code (or a sequence cut by the end of text) counts as one.
std::size_t CharLength(PatternEncoding encoding, std::string_view text, std::size_t offset);

}  // namespace qinghe
