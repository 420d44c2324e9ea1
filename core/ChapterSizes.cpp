/*
 * Turns heading offsets into byte counts per chapter, with the text before the first heading
 * counted apart, and labels a count in KB rounded down to tenths.
 */
#include "ChapterSizes.h"

namespace qinghe {

ChapterSizes MeasureChapters(std::span<const Heading> headings, std::uint64_t total) {
  ChapterSizes sizes;
  sizes.front = headings.empty() ? total : headings.front().offset;
  sizes.chapters.reserve(headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const std::uint64_t end = i + 1 < headings.size() ? headings[i + 1].offset : total;
    sizes.chapters.push_back(end - headings[i].offset);
  }
  return sizes;
}

ChapterSizeLabel LabelChapterSize(std::uint64_t bytes) {
  // Tenths of a KB, truncated: 1500 bytes gives 14, "1.4 KB"; 1023 gives 9, "0.9 KB", marked very
  // small.
  const std::uint64_t tenths = bytes * 10 / 1024;
  return {std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " KB", bytes < 1024};
}

}  // namespace qinghe
