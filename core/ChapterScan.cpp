/*
 * Finds the chapter headings of a novel on disk, reading it piece by piece. ChapterScanner::Open
 * must come first: it opens the file, detects the encoding from a sample and compiles the rule for
 * that encoding. Each Next then scans one piece and keeps its status. FindChapters gathers the
 * headings of all pieces with progress and stop, ListChapters builds on it, and
 * ScanChapterHeadings scans a GBK text already in memory.
 */
#include "ChapterScan.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "CharacterCodes.h"
#include "CodePage.h"
#include "EncodingDetection.h"
#include "Messages.h"
#include "Transcoder.h"

namespace qinghe {

Status ChapterScanner::Open(const std::filesystem::path& novel, const HeadingRule& rule) {
  // The path is kept before anything can fail, so every later refusal names the file.
  novel_ = novel;
  if (status_ = reader_.Open(novel); !status_.ok()) return status_;
  std::string sample;
  const auto sampleSize = std::min<std::uint64_t>(reader_.size(), kDetectionSampleSize);
  if (status_ = reader_.ReadAt(0, sampleSize, sample); !status_.ok()) return status_;
  const DetectedEncoding detected = DetectEncoding(sample);
  encoding_ = detected.encoding;
  markLength_ = detected.markLength;
  const std::optional<PatternEncoding> code = PatternEncodingFor(encoding_);
  // An encoding with no pattern form is refused here, and the pattern is never compiled.
  if (!code) return status_ = Status::Refusal(novel, messages::kUtf16ConvertFirst);
  pattern_.emplace(rule.pattern, *code, rule.style);
  if (!pattern_->ok()) return status_ = Status::Refusal(novel, pattern_->error().Message());
  return status_;
}

bool ChapterScanner::Next() {
  // The headings are cleared first, so after a false return headings() is empty.
  headings_.clear();
  if (!status_.ok() || !pattern_) return false;
  piece_ = reader_.Next();
  if (piece_.empty()) {
    status_ = reader_.status();
    return false;
  }
  const std::uint64_t offset = reader_.offset();
  // The mark is no text: a heading may stand right after it, at the start of the first line.
  const std::size_t mark =
      offset < markLength_ ? std::min<std::size_t>(markLength_ - offset, piece_.size()) : 0;
  const std::string problem = pattern_->Scan(piece_.substr(mark), offset + mark, headings_);
  if (!problem.empty()) {
    status_ = Status::Refusal(novel_, problem + "\n" + novel_.string());
    return false;
  }
  if (mark > 0 && !headings_.empty() && headings_.front().offset == markLength_) {
    headings_.front().offset = 0;
  }
  return true;
}

ChapterList FindChapters(const std::filesystem::path& novel, const HeadingRule& rule,
                         const ProgressFn& progress) try {
  ChapterList list;
  ChapterScanner scanner;
  list.status = scanner.Open(novel, rule);
  list.encoding = scanner.encoding();
  list.size = scanner.size();
  if (!list.status.ok()) return list;
  while (scanner.Next()) {
    const std::vector<Heading>& found = scanner.headings();
    list.headings.insert(list.headings.end(), found.begin(), found.end());
    // Progress is the position just past this piece, out of the novel's size.
    if (!KeepGoing(progress, scanner.offset() + scanner.piece().size(), list.size)) {
      list.status = Status::Stopped(novel);
      break;
    }
  }
  if (list.status.ok()) list.status = scanner.status();
  // Any failure or stop drops the headings found so far, so a partial list is never returned.
  if (!list.status.ok()) list.headings.clear();
  return list;
} catch (...) {  // no memory for a piece or for the list
  return {Status::FromCurrentException(Status::Action::Read, novel), TextEncoding::Gbk, 0, {}};
}

std::string HeadingToUtf8(std::string_view text, TextEncoding encoding) try {
  return encoding == TextEncoding::Gbk ? cp936::ToUtf8(text) : DecodeToUtf8(text, encoding);
} catch (...) {  // no memory: the heading shows empty
  return {};
}

HeadingScan ScanChapterHeadings(std::string_view content) try {
  // Compiled once for GBK and shared by every call.
  static const HeadingPattern pattern(DefaultRule().pattern, PatternEncoding::Gbk,
                                      DefaultRule().style);
  std::vector<Heading> found;
  if (const std::string problem = pattern.Scan(content, 0, found); !problem.empty()) {
    return {Status::Refusal({}, problem), {}};
  }
  HeadingScan scan;
  scan.headings.reserve(found.size());
  // Today's rule lists the match itself, so the text is the content at the heading.
  for (const Heading& heading : found) {
    // The text is a view into content, so content must outlive the scan.
    scan.headings.push_back({heading.offset, content.substr(heading.offset, heading.text.size())});
  }
  return scan;
} catch (...) {  // no memory for the list
  return {Status::FromCurrentException(Status::Action::Read, {}), {}};
}

ChapterTitles ListChapters(const std::filesystem::path& file) {
  ChapterList list = FindChapters(file, DefaultRule());
  ChapterTitles chapters{std::move(list.status), {}};
  try {
    chapters.titles.reserve(list.headings.size());
    // The titles are moved out of list, which is not used after this.
    for (Heading& heading : list.headings) chapters.titles.push_back(std::move(heading.text));
  } catch (...) {
    return {Status::FromCurrentException(Status::Action::Read, file), {}};
  }
  return chapters;
}

}  // namespace qinghe
