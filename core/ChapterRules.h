// The chapter heading rules a user picks from: today's rule first (the default), then the
// headings real novels use. Each is written once, as UTF-8 text in PCRE2 syntax matched per line,
// and compiled for the novel's encoding by HeadingPattern.
#pragma once

#include <span>
#include <string_view>

#include "HeadingPattern.h"

namespace qinghe {

struct HeadingRule {
  std::string_view name;     // for the command line: "default", "hui", ...
  std::string_view title;    // for the drop-down, Chinese
  std::string_view pattern;  // UTF-8, PCRE2 syntax
  std::string_view example;  // a heading it finds, UTF-8
  RuleStyle style = RuleStyle::Lines;
};

// A pattern the user typed (UTF-8, PCRE2 syntax, matched per line), as a rule.
HeadingRule CustomRule(std::string_view pattern);

// Every preset, the default first.
std::span<const HeadingRule> PresetRules();

const HeadingRule& DefaultRule();

// The preset of that command-line name; nullptr when there is none.
const HeadingRule* FindPresetRule(std::string_view name);

}  // namespace qinghe
