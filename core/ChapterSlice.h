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
#include "FileIo.h"

namespace qinghe {

// The file name of chapter number with title (GBK): the number, the title cleaned of the
// characters a file name cannot hold and converted to UTF-8, and ".txt"; the title is
// shortened at a character boundary so that the name fits in 255 bytes.
std::string ChapterFileName(std::size_t number, std::string_view title);

struct ChapterCut {
  std::size_t filesWritten = 0;
  FileOutcome failure;                  // the write that failed and stopped the cut
  std::filesystem::path novelInTheWay;  // the chapter file that would have replaced the novel
  bool Done() const { return !failure && novelInTheWay.empty(); }
  // What stopped the cut, in Chinese, naming the file; empty when it is done.
  std::string Problem() const;
};

// Writes content, cut at the headings found in it, into folder; existing files are replaced.
// The first write that fails, or a chapter file that is novel itself, stops the cut; the
// files written so far stay.
ChapterCut SliceChapters(std::string_view content, std::span<const ChapterHeading> headings,
                         const std::filesystem::path& folder, const std::filesystem::path& novel);

}  // namespace qinghe
