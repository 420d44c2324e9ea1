// Small text routines shared by the engines, the dialogs and the commands. Strings are GBK
// (or ASCII) byte strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qinghe {

// Removes bytes up to 0x20 at both ends.
std::string_view Trim(std::string_view text);

// A strict 32-bit integer: leading blanks allowed, trailing not, empty refused.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// "0 KB", "1 KB", "1,000 KB", "1.50 MB"... as a reader of file lists expects; a negative
// size (a file that cannot be read) is "无法读取".
std::string FormatSize(std::int64_t size);

}  // namespace qinghe
