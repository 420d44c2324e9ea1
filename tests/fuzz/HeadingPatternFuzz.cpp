// A pattern the user types: any text either compiles for the novel's encoding or is refused
// with a reason; a pattern that compiles finds headings where the rules say headings are. Typed
// patterns are matched per line (today's byte-for-byte style belongs to today's rule alone).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "HeadingChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qinghe;
  constexpr PatternEncoding kEncodings[] = {PatternEncoding::Gbk, PatternEncoding::Gb18030,
                                            PatternEncoding::Big5, PatternEncoding::Utf8};
  std::string_view input = fuzz::AsText(data, size);
  const std::uint8_t control = fuzz::TakeByte(input);
  const PatternEncoding encoding = kEncodings[control % std::size(kEncodings)];
  // The pattern is the first line, the novel the rest.
  const std::size_t newline = std::min(input.find('\n'), input.size());
  const std::string_view pattern = input.substr(0, newline);
  const std::string_view content = input.substr(std::min(newline + 1, input.size()));
  if (pattern.size() > 200) return -1;  // a pattern a user types; long ones only compile slowly

  const HeadingPattern compiled(pattern, encoding, RuleStyle::Lines);
  std::vector<Heading> headings;
  const std::string stopped = compiled.Scan(content, 0, headings);
  if (!compiled.ok()) {
    const PatternError& error = compiled.error();
    FUZZ_CHECK(!error.reason.empty());
    FUZZ_CHECK(error.position <= pattern.size());
    FUZZ_CHECK(fuzz::IsUtf8(error.Message()));
    FUZZ_CHECK(stopped == error.Message());
    FUZZ_CHECK(headings.empty());
    return 0;
  }
  // A search that ran out of room says so; the headings before it stay valid.
  FUZZ_CHECK(stopped.empty() || fuzz::IsUtf8(stopped));
  fuzz::CheckHeadings(headings, content, encoding, RuleStyle::Lines, false);
  return 0;
}
