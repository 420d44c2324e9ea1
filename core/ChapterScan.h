// The chapter headings of a GBK novel: every match of 第(.){1,50}章( )+(.)* in its bytes,
// searched with PCRE2 from the end of each match, so a line gives at most one heading.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Status.h"

namespace qinghe {

struct ChapterHeading {
  std::size_t offset = 0;  // where its 第 starts in the content
  std::string_view text;   // from 第 to the end of its line, a view into the content
};

struct HeadingScan {
  Status status;  // the search itself failed (no memory): no heading is listed
  std::vector<ChapterHeading> headings;
};

// Bytes, not characters: "." is any byte but LF, VT, FF, CR and 0x85, so a heading never
// crosses a line end, and 1 to 50 bytes stand between 第 and 章 (the last 章 in reach that
// an ASCII space follows).
HeadingScan ScanChapterHeadings(std::string_view content);

struct ChapterTitles {
  Status status;
  std::vector<std::string> titles;  // the headings of the novel, in GBK, in order
};

// The headings of the novel in file; no heading is no failure.
ChapterTitles ListChapters(const std::filesystem::path& file);

}  // namespace qinghe
