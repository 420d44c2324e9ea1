// The character encodings a novel may come in, with the names the dialogs and the command
// line show for them and the byte-order marks that may open a text.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qinghe {

enum class TextEncoding { Gbk, Utf8, Utf16Le, Utf16Be, Gb18030, Big5, Big5Hkscs };

// Every encoding, in the order a drop-down lists them.
inline constexpr std::array<TextEncoding, 7> kTextEncodings = {
    TextEncoding::Gbk,     TextEncoding::Utf8, TextEncoding::Utf16Le,  TextEncoding::Utf16Be,
    TextEncoding::Gb18030, TextEncoding::Big5, TextEncoding::Big5Hkscs};

// The encoding of a text and the length of the byte-order mark before it (0: none).
struct DetectedEncoding {
  TextEncoding encoding = TextEncoding::Gbk;
  std::size_t markLength = 0;

  bool operator==(const DetectedEncoding&) const = default;
};

// "GBK", "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030", "Big5", "Big5-HKSCS".
std::string_view DisplayName(TextEncoding encoding);
// The same, with "UTF-8 (BOM)" for UTF-8 after a mark.
std::string_view DisplayName(DetectedEncoding detected);

// "gbk", "utf-8", "utf-16le", "utf-16be", "gb18030", "big5", "big5-hkscs".
std::string_view CommandLineName(TextEncoding encoding);

// The encoding a name stands for, in any letter case: the command-line and display names,
// and the common spellings without a hyphen (utf8, utf16le, big5hkscs) and cp936.
std::optional<TextEncoding> ParseEncodingName(std::string_view name);

// The length of the byte-order mark of encoding at the start of text, 0 when there is none:
// EF BB BF for UTF-8, FF FE and FE FF for UTF-16, 84 31 95 33 for GB18030. GBK and Big5 have
// no mark.
std::size_t MarkLength(TextEncoding encoding, std::string_view text);

}  // namespace qinghe
