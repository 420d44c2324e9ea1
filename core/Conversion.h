// Saving a text file as GBK: its encoding is recognised by its byte-order mark, its text
// decoded and written with CR LF line ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "Status.h"
#include "TextEncoding.h"

namespace qinghe {

// EF BB BF is UTF-8, FF FE UTF-16LE, FE FF UTF-16BE; anything else (fewer than two bytes
// included) is GBK.
TextEncoding EncodingOfMark(std::string_view header);

// ConvertFile reads the source this many bytes at a time.
inline constexpr std::size_t kConversionChunk = 256 << 10;

// The check made before a target is asked for: source must be an existing regular file.
Status CheckConversionSource(const std::filesystem::path& source);

// Saves the text of source as GBK lines followed by CR LF, without a mark, in target. The
// source is read whole before target is replaced (through a temporary file), so target may
// be source itself. Characters GBK cannot hold become one '?' each. Refused, with nothing
// written, when the source holds something after its mark but no line comes of it (UTF-8
// that ends inside a sequence or has a continuation byte outside 0x80-0xBF, or a text that
// starts with NUL): saving it would only destroy it.
Status ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace qinghe
