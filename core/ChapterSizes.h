// How big each chapter of a heading list will be, for the list's size column and count line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "HeadingPattern.h"

namespace qinghe {

struct ChapterSizes {
  std::uint64_t front = 0;              // bytes in front of the first heading (all, without one)
  std::vector<std::uint64_t> chapters;  // per heading: from it to the next heading or the end
};

// headings in the order of the novel, total the novel's size in bytes.
ChapterSizes MeasureChapters(std::span<const Heading> headings, std::uint64_t total);

struct ChapterSizeLabel {
  std::string text;        // KB with one decimal, "12.3 KB"
  bool verySmall = false;  // under 1 KB: most likely a false heading
};

// Rounded down, so that a chapter shown as 1.0 KB or more is never marked very small.
ChapterSizeLabel LabelChapterSize(std::uint64_t bytes);

}  // namespace qinghe
