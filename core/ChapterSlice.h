// Writing a novel as one file per chapter: 0前言.txt for the text in front of the first
// heading (none when the novel starts with a heading), then one file per heading, numbered on.
// Every byte of the novel lands in exactly one file, and the files in number order give the
// novel back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "ChapterScan.h"
#include "Status.h"

namespace qinghe {

// Removes " * / : < > ? \ | outside double-byte characters, then trims bytes up to 0x20.
std::string CleanFileName(std::string_view name);

// The file name of chapter number with title (GBK): the number, the title cleaned of the
// characters a file name cannot hold and converted to UTF-8, and ".txt"; the title is
// shortened at a character boundary so that the name fits in 255 bytes.
std::string ChapterFileName(std::size_t number, std::string_view title);

struct ChapterSplit {
  // The write that failed, or the refusal to write over the novel itself, stopped the split.
  Status status;
  std::size_t filesWritten = 0;
};

// Writes content, cut at the headings found in it, into folder; existing files are replaced.
// The first write that fails, or a chapter file that is novel itself, stops the cut; the
// files written so far stay.
ChapterSplit SliceChapters(std::string_view content, std::span<const ChapterHeading> headings,
                           const std::filesystem::path& folder, const std::filesystem::path& novel);

// The whole chapter split of the file novel into the existing folder: the novel is read and
// scanned afresh (it may have changed since its chapters were listed), refused when it has
// no heading, then sliced.
ChapterSplit SplitIntoChapters(const std::filesystem::path& novel,
                               const std::filesystem::path& folder);

}  // namespace qinghe
