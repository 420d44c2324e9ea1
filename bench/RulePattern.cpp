// Prints the pattern a heading rule is compiled to for a GBK novel, so that a benchmark can hand
// grep -P the very same pattern: qinghe-rule-pattern NAME.
#include <cstdio>
#include <string_view>

#include "ChapterRules.h"
#include "DoubleBytePattern.h"

int main(int argc, char** argv) {
  const qinghe::HeadingRule* rule = argc == 2 ? qinghe::FindPresetRule(argv[1]) : nullptr;
  if (!rule) {
    std::fputs("usage: qinghe-rule-pattern PRESET\n", stderr);
    return 2;
  }
  const qinghe::BytePattern pattern = qinghe::TranslateForDoubleByte(
      rule->pattern, qinghe::PatternEncoding::Gbk, rule->style == qinghe::RuleStyle::Classic);
  if (!pattern.ok) return 1;
  std::fwrite(pattern.bytes.data(), 1, pattern.bytes.size(), stdout);
  return 0;
}
