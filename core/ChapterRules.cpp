#include "ChapterRules.h"

#include <algorithm>
#include <array>

namespace qinghe {
namespace {

// Apart from today's rule, a heading stands at the start of its line (after blanks), so that a
// mention inside a sentence is none, and its number or word is followed by a blank, a colon or
// the end of the line. Numbers are Arabic (half or full width) or Chinese, with the traditional
// forms. The shared pieces are joined by the compiler: each preset is one pattern text.
#define INDENT R"(^[ \t　]*)"
#define NUMBER \
  R"((?:[0-9０-９]+|[零〇○一二两兩三四五六七八九十百千万萬壹贰貳叁參肆伍陆陸柒捌玖拾佰仟]+))"
#define ORDINAL(units) \
  "第"                \
  R"([ \t　]*)" NUMBER R"([ \t　]*)" units
#define TITLE_FOLLOWS R"((?=[ \t　:：]|$))"
#define OPENING_OR_CLOSING "序章|序言|楔子|引子|前言|尾[声聲]|[后後][记記]|番外(?:篇|" NUMBER ")?"

constexpr std::array kPresets = {
    HeadingRule{"default", "第…章 标题", "第.{1,50}章 +.*", "第一章 爱恨情仇", RuleStyle::Classic},
    HeadingRule{"zhang", "第…章", INDENT ORDINAL("章") TITLE_FOLLOWS, "第十二章：夜雨"},
    HeadingRule{"hui", "第…回", INDENT ORDINAL("回") TITLE_FOLLOWS, "第一回 宴桃园豪杰三结义"},
    HeadingRule{"jie", "第…节", INDENT ORDINAL("[节節]") TITLE_FOLLOWS, "第3节 夜谈"},
    HeadingRule{"juan", "第…卷", INDENT ORDINAL("卷") TITLE_FOLLOWS, "第一卷　风起"},
    HeadingRule{"ji", "第…集", INDENT ORDINAL("集") TITLE_FOLLOWS, "第１２集"},
    HeadingRule{"bu", "第…部", INDENT ORDINAL("部") TITLE_FOLLOWS, "第二部 归来"},
    HeadingRule{"pian", "第…篇", INDENT ORDINAL("篇") TITLE_FOLLOWS, "第五篇:远行"},
    HeadingRule{"zhang-jie", "第…章、回、节、卷、集、部、篇，序章、尾声等",
                INDENT "(?:" ORDINAL("[章回节節卷集部篇]") "|" OPENING_OR_CLOSING ")" TITLE_FOLLOWS,
                "第三卷 第十章 重逢"},
    HeadingRule{"prologue", "第…章，序章、楔子、尾声、番外等",
                INDENT "(?:" ORDINAL("章") "|" OPENING_OR_CLOSING ")" TITLE_FOLLOWS, "楔子"},
    HeadingRule{"english", "Chapter 12、CHAPTER XII",
                INDENT R"((?i:chapter)[ \t　]+(?:[0-9]+|[０-９]+|[IVXLCDM]+)(?=[ \t　.:：]|$))",
                "CHAPTER XII"},
    HeadingRule{"numbers", "单独一行的数字 001、1.",
                INDENT R"((?:[0-9]{1,4}|[０-９]{1,4})[.．、]?[ \t　]*$)", "001"},
};

#undef INDENT
#undef NUMBER
#undef ORDINAL
#undef TITLE_FOLLOWS
#undef OPENING_OR_CLOSING

}  // namespace

HeadingRule CustomRule(std::string_view pattern) {
  return {"", "", pattern, "", RuleStyle::Lines};
}

std::span<const HeadingRule> PresetRules() {
  return kPresets;
}

const HeadingRule& DefaultRule() {
  return kPresets.front();
}

const HeadingRule* FindPresetRule(std::string_view name) {
  const auto found = std::find_if(kPresets.begin(), kPresets.end(),
                                  [&](const HeadingRule& rule) { return rule.name == name; });
  return found == kPresets.end() ? nullptr : &*found;
}

}  // namespace qinghe
