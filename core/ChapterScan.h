// The chapter headings of a novel, found by a heading rule in the novel's own encoding. The
// novel is read piece by piece (see NovelReader), so memory does not grow with its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChapterRules.h"
#include "HeadingPattern.h"
#include "NovelReader.h"
#include "Progress.h"
#include "Status.h"
#include "TextEncoding.h"

namespace qinghe {

// The headings of a novel file and what the list shows beside them.
struct ChapterList {
  Status status;
  TextEncoding encoding = TextEncoding::Gbk;  // as detected; the headings are in its bytes
  std::uint64_t size = 0;                     // of the novel, in bytes
  std::vector<Heading> headings;
};

// Finds the headings of rule (a preset, or CustomRule for the user's own pattern) in novel. No
// heading is no failure. A UTF-16 novel, a pattern that does not compile for the novel's encoding
// and a search that fails are refused with the reason; progress counts bytes.
ChapterList FindChapters(const std::filesystem::path& novel, const HeadingRule& rule,
                         const ProgressFn& progress = {});

// A heading as the user reads it: decoded from the novel's encoding to UTF-8.
std::string HeadingToUtf8(std::string_view text, TextEncoding encoding);

// A novel read piece by piece with the headings of each piece: what the listing and the
// chapter split share.
class ChapterScanner {
 public:
  // Opens novel, detects its encoding and compiles rule for it.
  Status Open(const std::filesystem::path& novel, const HeadingRule& rule);
  TextEncoding encoding() const { return encoding_; }
  std::uint64_t size() const { return reader_.size(); }

  // Reads and scans the next piece; false at the end or on a failure (then status() says
  // why). A heading that follows nothing but the byte-order mark starts at offset 0: the mark
  // belongs to the first chapter, as an indentation does.
  bool Next();
  std::string_view piece() const { return piece_; }
  std::uint64_t offset() const { return reader_.offset(); }
  const std::vector<Heading>& headings() const { return headings_; }  // in piece() alone
  const Status& status() const { return status_; }

  NovelReader& reader() { return reader_; }

 private:
  std::filesystem::path novel_;
  NovelReader reader_;
  TextEncoding encoding_ = TextEncoding::Gbk;
  std::size_t markLength_ = 0;
  std::optional<HeadingPattern> pattern_;
  std::string_view piece_;
  std::vector<Heading> headings_;
  Status status_;
};

// Today's heading scan over a GBK text held in memory, with today's rule.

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
  std::vector<std::string> titles;  // the headings of the novel, in its bytes, in order
};

// The headings of today's rule in file; no heading is no failure.
ChapterTitles ListChapters(const std::filesystem::path& file);

}  // namespace qinghe
