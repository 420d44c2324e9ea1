// What every list of headings must be, whichever rule found it.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "CharacterCodes.h"
#include "FuzzSupport.h"
#include "HeadingPattern.h"

namespace qinghe::fuzz {

inline std::size_t LineStart(std::string_view content, std::size_t offset) {
  const std::size_t before = content.find_last_of("\r\n", offset == 0 ? 0 : offset - 1);
  return offset == 0 || before == std::string_view::npos ? 0 : before + 1;
}

inline std::size_t LineEnd(std::string_view content, std::size_t offset) {
  return std::min(content.find_first_of("\r\n", offset), content.size());
}

// Whether a character of the novel starts at offset, reading its line from the start.
inline bool StartsCharacter(std::string_view content, std::size_t offset,
                            PatternEncoding encoding) {
  std::size_t at = LineStart(content, offset);
  while (at < offset) at += CharLength(encoding, content, at);
  return at == offset;
}

inline bool IsBlanks(std::string_view text, PatternEncoding encoding) {
  const std::string wide = EncodeChar(encoding, U'\u3000');
  while (!text.empty()) {
    if (text.front() == ' ' || text.front() == '\t') {
      text.remove_prefix(1);
    } else if (!wide.empty() && text.starts_with(wide)) {
      text.remove_prefix(wide.size());
    } else {
      return false;
    }
  }
  return true;
}

// Headings lie inside the novel in its order; today's rule lists the match itself, every other
// rule one heading per line, at a character, its text the rest of the line without blanks
// around it. atLineStart: the rule only finds headings that open their line.
inline void CheckHeadings(const std::vector<Heading>& headings, std::string_view content,
                          PatternEncoding encoding, RuleStyle style, bool atLineStart) {
  std::size_t next = 0;  // where the next heading may start at the earliest
  for (const Heading& heading : headings) {
    FUZZ_CHECK(heading.offset >= next);
    FUZZ_CHECK(heading.offset < content.size());
    FUZZ_CHECK(heading.text.find_first_of("\r\n") == std::string::npos);
    if (atLineStart) FUZZ_CHECK(LineStart(content, heading.offset) == heading.offset);
    if (style == RuleStyle::Classic) {
      FUZZ_CHECK(content.substr(heading.offset, heading.text.size()) == heading.text);
      next = heading.offset + std::max<std::size_t>(heading.text.size(), 1);
      continue;
    }
    FUZZ_CHECK(StartsCharacter(content, heading.offset, encoding));
    const std::size_t lineEnd = LineEnd(content, heading.offset);
    const std::string_view line = content.substr(heading.offset, lineEnd - heading.offset);
    const std::size_t at = line.find(heading.text);
    FUZZ_CHECK(at != std::string_view::npos);
    FUZZ_CHECK(IsBlanks(line.substr(0, at), encoding));
    FUZZ_CHECK(IsBlanks(line.substr(at + heading.text.size()), encoding));
    next = lineEnd + 1;
  }
}

}  // namespace qinghe::fuzz
