// Replacing one string by another in a text without regard to letter case.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Status.h"

namespace qinghe {

// The text as lines with CR LF (the line rules), every occurrence of oldText replaced by
// newText, and the result put through the line rules again. Occurrences are found on
// upper-cased copies (ASCII and the GBK full-width letters), never begin on the second byte
// of a double-byte character, do not overlap and are taken left to right; a replacement is
// never searched again. Letters outside occurrences keep their case. An empty oldText
// replaces nothing.
std::string ReplaceText(std::string_view text, std::string_view oldText, std::string_view newText);

// Rewrites file with ReplaceText applied to its content, through a temporary file.
Status ReplaceInFile(const std::filesystem::path& file, std::string_view oldText,
                     std::string_view newText);

// The check made before any file is touched: the text to find, trimmed of the bytes up to
// 0x20 at its ends, must not be empty.
Status CheckFindText(std::string_view oldText);

// ReplaceInFile for every listed file (EditEachFile), with both texts trimmed of the bytes
// up to 0x20 at their ends; an empty text to find is refused before any file is touched.
Status ReplaceInFiles(const std::vector<std::filesystem::path>& files, std::string_view oldText,
                      std::string_view newText);

}  // namespace qinghe
