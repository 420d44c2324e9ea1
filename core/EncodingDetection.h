// Tells the encoding of a text from its first bytes.
//
// 1. A byte-order mark decides: EF BB BF is UTF-8, FF FE UTF-16LE (UTF-32LE starts the same
//    way), FE FF UTF-16BE.
// 2. Strictly well-formed UTF-8 (a character cut by the end of the sample is allowed) is UTF-8
//    when it holds at least kUtf8WideCharacters characters of three or four bytes, the length
//    of every Chinese character. A GBK text passes only if each of its double-byte characters
//    lines up with UTF-8 sequences, which needs continuation bytes (0x80-0xBF) in the right
//    places across neighbouring characters; a three-byte sequence spans two GBK characters.
//    Requiring four of them keeps GBK prose of eight or more double-byte characters out,
//    while a UTF-8 text of four Chinese characters is in. Texts whose only non-ASCII
//    characters take two bytes (accented Latin, Greek, Cyrillic) are not taken for UTF-8:
//    every GBK character whose lead is 0xC2-0xDF and trail 0x80-0xBF is such a sequence.
// 3. A text holding a four-byte GB18030 sequence (lead 0x81-0xFE, 0x30-0x39, 0x81-0xFE,
//    0x30-0x39), which GBK never has, is GB18030.
// 4. Otherwise uchardet is asked about the 64 KiB from the first byte above ASCII, and only its
//    Big5 answer is taken: Big5-HKSCS when the text holds characters with the lead bytes that
//    only HKSCS uses (0x87-0xA0, 0xFA-0xFE).
//    uchardet itself does not recognise HKSCS: when it has no Chinese answer for a text with
//    such characters, it is asked again without them, and a Big5 answer then means HKSCS.
// 5. Everything else, plain ASCII included, is GBK.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "TextEncoding.h"

namespace qinghe {

// The most a detection looks at: the first MiB of a file.
inline constexpr std::size_t kDetectionSampleSize = std::size_t{1} << 20;
// UTF-8 characters of three or four bytes that make a text without a mark UTF-8.
inline constexpr int kUtf8WideCharacters = 4;

// The encoding of a text whose first bytes are sample (only its first kDetectionSampleSize
// bytes are read), and the length of its byte-order mark.
DetectedEncoding DetectEncoding(std::string_view sample);

struct FileEncoding {
  DetectedEncoding detected;
  int error = 0;  // the errno when the file could not be read (detected is then GBK)
};

// DetectEncoding over the first kDetectionSampleSize bytes of file.
FileEncoding DetectFileEncoding(const std::filesystem::path& file);

// Parts of the detection, for the tests and for callers that hold whole texts.

// True when text is well-formed UTF-8 apart from a character cut by its end, and holds at
// least kUtf8WideCharacters characters of three or four bytes.
bool LooksLikeUtf8(std::string_view text);

// True when text, read character by character as GB18030, holds a four-byte sequence.
bool HasGb18030FourByteSequence(std::string_view text);

}  // namespace qinghe
