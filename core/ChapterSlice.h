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

#include "ChapterRules.h"
#include "ChapterScan.h"
#include "CharacterCodes.h"
#include "Progress.h"
#include "Status.h"
#include "TextEncoding.h"

namespace qinghe {

// Removes " * / : < > ? \ | that stand as characters of their own (never the second byte of a
// double-byte character; a lead byte without a valid trail byte is a byte of its own), then
// trims bytes up to 0x20.
std::string CleanFileName(std::string_view name, PatternEncoding encoding = PatternEncoding::Gbk);

// The file name of chapter number with title (in the novel's encoding): the number, the title
// decoded to UTF-8 and cleaned of the characters a file name cannot hold, and ".txt"; the title
// is shortened at a character boundary so that the name fits in 255 bytes.
std::string ChapterFileName(std::size_t number, std::string_view title,
                            TextEncoding encoding = TextEncoding::Gbk);

struct ChapterSplit {
  // The write that failed, the refusal to write over the novel itself, or the stop that ended
  // the split.
  Status status;
  std::size_t filesWritten = 0;  // complete chapter files
};

// Writes content (GBK, in memory), cut at the headings found in it, into folder; existing files
// are replaced. The first write that fails, or a chapter file that is novel itself, stops the
// cut; the files written so far stay.
ChapterSplit SliceChapters(std::string_view content, std::span<const ChapterHeading> headings,
                           const std::filesystem::path& folder, const std::filesystem::path& novel);

// The whole chapter split of the file novel into the existing folder, in one pass over the
// novel: it is read and scanned afresh with rule (it may have changed since its chapters were
// listed), refused when it has no heading, and each chapter is written as soon as the next
// heading is found. progress counts the bytes read; a stop, a failure or a novel changed
// meanwhile keeps the complete files and removes the one being written.
ChapterSplit SplitIntoChapters(const std::filesystem::path& novel,
                               const std::filesystem::path& folder,
                               const HeadingRule& rule = DefaultRule(),
                               const ProgressFn& progress = {});

}  // namespace qinghe
