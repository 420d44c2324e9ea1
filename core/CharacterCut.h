// Where a text may be cut so that no character is separated, for the encodings whose
// characters the double-byte rule of GBK does not keep whole.
#pragma once

#include <cstddef>
#include <string_view>

#include "TextEncoding.h"

namespace qinghe {

// True for GBK, Big5 and Big5-HKSCS: a character is one byte below 0x80, or a lead byte
// 0x81-0xFE and one trail byte, so the cut that gives back the last byte of an odd run of
// lead bytes keeps every character whole. GB18030 is not among them (its four-byte
// sequences are lead, digit, lead, digit: the double-byte rule would cut them after two
// bytes), nor are UTF-8 and UTF-16.
bool UsesDoubleByteRule(TextEncoding encoding);

// How many bytes of a chunk of UTF-8 text, which begins at a character, go into a part:
// all of them, less a character that the end of the chunk cuts off. A chunk that is only
// the beginning of one character is taken whole: a part must never be empty.
std::size_t Utf8PartLength(std::string_view chunk);

// The same for GB18030 text: a two-byte or four-byte character cut off by the end of the
// chunk starts the next part.
std::size_t Gb18030PartLength(std::string_view chunk);

}  // namespace qinghe
