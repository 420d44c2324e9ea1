// The chapter scan with today's rule and with every preset, in each encoding a novel is read in:
// the headings lie in the novel, in order, where the rule puts them, and a novel read in chunks
// cut at line ends, or from its file, gives the headings the whole novel gives.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "ChapterRules.h"
#include "ChapterScan.h"
#include "ChapterSizes.h"
#include "EncodingDetection.h"
#include "FuzzSupport.h"
#include "HeadingChecks.h"

namespace qinghe {
namespace {

constexpr PatternEncoding kEncodings[] = {PatternEncoding::Gbk, PatternEncoding::Gb18030,
                                          PatternEncoding::Big5, PatternEncoding::Utf8};

// Compiling takes far longer than a scan: each rule is compiled once per encoding.
const HeadingPattern& Compiled(std::size_t rule, std::size_t encoding) {
  static std::vector<std::unique_ptr<HeadingPattern>> patterns(PresetRules().size() *
                                                               std::size(kEncodings));
  std::unique_ptr<HeadingPattern>& pattern = patterns[rule * std::size(kEncodings) + encoding];
  if (!pattern) {
    const HeadingRule& preset = PresetRules()[rule];
    pattern = std::make_unique<HeadingPattern>(preset.pattern, kEncodings[encoding], preset.style);
    FUZZ_CHECK(pattern->ok());
  }
  return *pattern;
}

// The novel in chunks that each end just after an LF (or at its end), as a file is read.
std::vector<Heading> ScanInChunks(const HeadingPattern& pattern, std::string_view content,
                                  std::uint32_t seed) {
  std::vector<Heading> headings;
  std::size_t start = 0;
  for (const std::string_view piece : fuzz::Pieces(content, seed)) {
    const std::size_t end = piece.data() - content.data() + piece.size();
    if (content[end - 1] != '\n' && end != content.size()) continue;
    FUZZ_CHECK(pattern.Scan(content.substr(start, end - start), start, headings).empty());
    start = end;
  }
  return headings;
}

// The novel as a file, scanned in its detected encoding: the headings the whole text gives,
// a heading right after the byte-order mark taking the mark into its chapter.
void CheckFileScan(std::string_view content, std::size_t rule) {
  const std::filesystem::path file = fuzz::ScratchFolder() / "novel.txt";
  fuzz::WriteFile(file, content);
  const ChapterList list = FindChapters(file, PresetRules()[rule]);
  const DetectedEncoding detected = DetectEncoding(content);
  FUZZ_CHECK(list.encoding == detected.encoding);
  const std::optional<PatternEncoding> code = PatternEncodingFor(detected.encoding);
  FUZZ_CHECK(list.status.ok() == code.has_value());
  if (!code) return;
  const std::size_t encoding =
      std::find(std::begin(kEncodings), std::end(kEncodings), *code) - std::begin(kEncodings);
  std::vector<Heading> headings;
  const std::size_t mark = detected.markLength;
  FUZZ_CHECK(Compiled(rule, encoding).Scan(content.substr(mark), mark, headings).empty());
  if (mark > 0 && !headings.empty() && headings.front().offset == mark) headings.front().offset = 0;
  FUZZ_CHECK(list.headings == headings);
}

}  // namespace
}  // namespace qinghe

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  std::string_view content = fuzz::AsText(data, size);
  const std::uint8_t control = fuzz::TakeByte(content);
  const std::uint8_t seed = fuzz::TakeByte(content);
  const std::size_t rule = control % PresetRules().size();
  const std::size_t encoding = control / PresetRules().size() % std::size(kEncodings);
  const HeadingRule& preset = PresetRules()[rule];
  const HeadingPattern& pattern = Compiled(rule, encoding);

  std::vector<Heading> headings;
  FUZZ_CHECK(pattern.Scan(content, 0, headings).empty());
  fuzz::CheckHeadings(headings, content, kEncodings[encoding], preset.style,
                      preset.style == RuleStyle::Lines);
  FUZZ_CHECK(ScanInChunks(pattern, content, seed) == headings);

  // Every byte belongs to the front matter or to exactly one chapter.
  const ChapterSizes sizes = MeasureChapters(headings, content.size());
  std::uint64_t total = sizes.front;
  for (const std::uint64_t chapter : sizes.chapters) total += chapter;
  FUZZ_CHECK(total == content.size());

  if (seed % 16 == 0) CheckFileScan(content, rule);  // a file costs far more than a scan

  // Today's scan and today's rule among the presets find the same headings in a GBK novel.
  if (&preset == &DefaultRule() && kEncodings[encoding] == PatternEncoding::Gbk) {
    const HeadingScan today = ScanChapterHeadings(content);
    FUZZ_CHECK(today.status.ok());
    FUZZ_CHECK(today.headings.size() == headings.size());
    for (std::size_t i = 0; i < headings.size(); ++i) {
      FUZZ_CHECK(today.headings[i].offset == headings[i].offset);
      FUZZ_CHECK(today.headings[i].text == headings[i].text);
    }
    // A heading runs to the end of its line: LF, VT, FF, CR and 0x85 end one.
    for (const Heading& heading : headings) {
      const std::size_t end = heading.offset + heading.text.size();
      FUZZ_CHECK(heading.text.find_first_of("\n\v\f\r\x85") == std::string::npos);
      FUZZ_CHECK(end == content.size() ||
                 std::string_view("\n\v\f\r\x85").find(content[end]) != std::string_view::npos);
    }
  }
  return 0;
}
