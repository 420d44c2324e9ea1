// A chapter heading rule compiled for the encoding of one novel, and the scan that finds its
// headings, chunk by chunk, in one PCRE2 pass per chunk (JIT when available).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "DoubleBytePattern.h"

struct pcre2_real_code_8;

namespace qinghe {

// How a rule reads a novel.
enum class RuleStyle {
  // Today's rule, byte for byte: in a double-byte novel "." is any byte but the line ends of
  // PCRE2_NEWLINE_ANY (LF, VT, FF, CR and 0x85, a GBK lead byte), a heading may start anywhere in
  // a line (even across two characters), and its text is the match itself.
  Classic,
  // Every other rule: "." is one character, lines end at CR or LF, "^" and "$" hold at every
  // line, and a match only counts where a character starts. The chapter starts where the match
  // starts (its indentation included), or on the line after the line breaks and blank lines the
  // match may begin with (a pattern such as "\s*第"); the heading text runs from there to the
  // end of the line, without the blanks (space, tab, full-width space) around it. A line gives
  // at most one heading.
  Lines,
};

struct Heading {
  std::size_t offset = 0;  // where the chapter starts in the novel
  std::string text;        // the heading in the novel's bytes, as listed and used for its file
  bool operator==(const Heading&) const = default;
};

class HeadingPattern {
 public:
  // Compiles pattern (UTF-8 text, PCRE2 syntax) for a novel in encoding; check ok() first.
  HeadingPattern(std::string_view pattern, PatternEncoding encoding,
                 RuleStyle style = RuleStyle::Lines);
  ~HeadingPattern();
  HeadingPattern(HeadingPattern&& other) noexcept;
  HeadingPattern& operator=(HeadingPattern&& other) noexcept;
  HeadingPattern(const HeadingPattern&) = delete;
  HeadingPattern& operator=(const HeadingPattern&) = delete;

  bool ok() const { return code_ != nullptr; }
  // Why the pattern cannot be used (when !ok()).
  const PatternError& error() const { return error_; }

  // Appends the headings of chunk to headings, their offsets counted from base (where the chunk
  // starts in the novel). A chunk is the whole novel or a piece of it that ends just after an LF
  // (or at the end of the novel), so that no line is cut. Returns what stopped the scan, in
  // Chinese, or an empty string when the whole chunk was searched; headings found before a
  // failure stay. Scans of one pattern may run on several threads at once.
  std::string Scan(std::string_view chunk, std::size_t base, std::vector<Heading>& headings) const;

 private:
  void Compile(std::string_view pattern);
  bool StartsCharacter(std::string_view chunk, std::size_t offset, std::size_t& known) const;
  std::size_t BlankLength(std::string_view text, std::size_t i) const;
  std::size_t AfterBlankLines(std::string_view chunk, std::size_t start, std::size_t end) const;
  std::string_view Trimmed(std::string_view line) const;

  PatternEncoding encoding_;
  RuleStyle style_;
  std::string fullWidthSpace_;  // U+3000 in the novel's encoding
  pcre2_real_code_8* code_ = nullptr;
  bool jit_ = false;
  PatternError error_;
};

}  // namespace qinghe
