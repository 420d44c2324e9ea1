// The chapter headings of a GBK novel: every match of 第(.){1,50}章( )+(.)* in its bytes,
// searched with PCRE2 from the end of each match, so a line gives at most one heading.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qinghe {

struct ChapterHeading {
  std::size_t offset = 0;  // where its 第 starts in the content
  std::string_view text;   // from 第 to the end of its line, a view into the content
};

// Bytes, not characters: "." is any byte but LF, VT, FF, CR and 0x85, so a heading never
// crosses a line end, and 1 to 50 bytes stand between 第 and 章 (the last 章 in reach that
// an ASCII space follows).
std::vector<ChapterHeading> ScanChapterHeadings(std::string_view content);

}  // namespace qinghe
