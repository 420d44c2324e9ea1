#include "HeadingPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace qinghe {
namespace {

std::string PcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "PCRE2 error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), length);
}

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;

}  // namespace

HeadingPattern::HeadingPattern(std::string_view pattern, PatternEncoding encoding, RuleStyle style)
    : encoding_(encoding), style_(style) {
  try {
    fullWidthSpace_ = EncodeChar(encoding, U'\u3000');
    Compile(pattern);
  } catch (const std::bad_alloc&) {
    pcre2_code_free(code_);
    code_ = nullptr;
    error_ = ErrorAt(pattern, 0, "内存不足");
  }
}

HeadingPattern::~HeadingPattern() {
  pcre2_code_free(code_);
}

HeadingPattern::HeadingPattern(HeadingPattern&& other) noexcept
    : encoding_(other.encoding_),
      style_(other.style_),
      fullWidthSpace_(std::move(other.fullWidthSpace_)),
      code_(std::exchange(other.code_, nullptr)),
      jit_(other.jit_),
      error_(std::move(other.error_)) {}

HeadingPattern& HeadingPattern::operator=(HeadingPattern&& other) noexcept {
  if (this != &other) {
    pcre2_code_free(code_);
    encoding_ = other.encoding_;
    style_ = other.style_;
    fullWidthSpace_ = std::move(other.fullWidthSpace_);
    code_ = std::exchange(other.code_, nullptr);
    jit_ = other.jit_;
    error_ = std::move(other.error_);
  }
  return *this;
}

void HeadingPattern::Compile(std::string_view pattern) {
  if (pattern.empty()) {
    error_ = ErrorAt(pattern, 0, "规则是空的");
    return;
  }
  BytePattern translated;
  std::string_view bytes = pattern;
  // \C could stop a match inside a character; a double-byte novel must not turn UTF on.
  std::uint32_t options = PCRE2_NEVER_BACKSLASH_C;
  if (encoding_ == PatternEncoding::Utf8) {
    // Bytes that are not UTF-8 never match anything, and never end the scan with an error.
    options |= PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  } else {
    translated = TranslateForDoubleByte(pattern, encoding_, style_ == RuleStyle::Classic);
    if (!translated.ok) {
      error_ = translated.error;
      return;
    }
    bytes = translated.bytes;
    options |= PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
  }
  const Owned<pcre2_compile_context, pcre2_compile_context_free> context(
      pcre2_compile_context_create(nullptr));
  if (!context) throw std::bad_alloc();
  if (style_ == RuleStyle::Classic) {
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANY);
  } else {
    // Only CR and LF end a line: 0x85, a line end for PCRE2_NEWLINE_ANY, starts GBK characters.
    options |= PCRE2_MULTILINE;
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    pcre2_set_bsr(context.get(), PCRE2_BSR_ANYCRLF);
  }
  int code = 0;
  PCRE2_SIZE offset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(bytes.data()), bytes.size(), options, &code,
                        &offset, context.get());
  if (!code_) {
    if (code == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    const std::size_t source =
        encoding_ == PatternEncoding::Utf8 ? offset : translated.SourceOffset(offset);
    error_ = ErrorAt(pattern, source, PcreMessage(code));
    return;
  }
  std::uint32_t jitAvailable = 0;
  pcre2_config(PCRE2_CONFIG_JIT, &jitAvailable);
  jit_ = jitAvailable && pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
}

std::string HeadingPattern::Scan(std::string_view chunk, std::size_t base,
                                 std::vector<Heading>& headings) const {
  if (!code_) return error_.Message();
  try {
    const Owned<pcre2_match_data, pcre2_match_data_free> data(
        pcre2_match_data_create_from_pattern(code_, nullptr));
    const Owned<pcre2_match_context, pcre2_match_context_free> context(
        pcre2_match_context_create(nullptr));
    if (!data || !context) throw std::bad_alloc();
    // A custom pattern may backtrack deeply: more room than JIT's default 32 KiB.
    const Owned<pcre2_jit_stack, pcre2_jit_stack_free> stack(
        jit_ ? pcre2_jit_stack_create(32 * 1024, 8 * 1024 * 1024, nullptr) : nullptr);
    if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
    const PCRE2_SIZE* match = pcre2_get_ovector_pointer(data.get());
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(chunk.data());
    const bool checkStart = style_ == RuleStyle::Lines && encoding_ != PatternEncoding::Utf8;
    std::size_t known = 0;  // where a character is known to start
    for (std::size_t from = 0; from < chunk.size();) {
      const int result = pcre2_match(code_, subject, chunk.size(), from, PCRE2_NOTEMPTY, data.get(),
                                     context.get());
      if (result == PCRE2_ERROR_NOMATCH) break;
      if (result == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
      if (result < 0) return "搜索章节时出错：" + PcreMessage(result);
      std::size_t start = std::min(match[0], match[1]);
      const std::size_t end = match[1];
      if (style_ == RuleStyle::Classic) {
        headings.push_back({base + start, std::string(chunk.substr(start, end - start))});
        from = end;
        continue;
      }
      if (checkStart && !StartsCharacter(chunk, start, known)) {
        from = start + 1;  // it began on the second byte of a character
        continue;
      }
      // A pattern that may match line breaks ("\s*第") can begin at the end of the line before
      // or on blank lines: the chapter starts on the line the match goes on to.
      start = AfterBlankLines(chunk, start, end);
      if (start >= end) {  // nothing but blank lines
        from = end;
        continue;
      }
      const std::size_t lineEnd = std::min(chunk.find_first_of("\r\n", start), chunk.size());
      headings.push_back(
          {base + start, std::string(Trimmed(chunk.substr(start, lineEnd - start)))});
      from = std::max(end, lineEnd);
    }
    return {};
  } catch (const std::bad_alloc&) {
    return "内存不足，无法搜索章节";
  }
}

// Whether a character starts at offset: counted from the last line start before it (CR and LF
// are never part of a character) or from known, the last place found to start one.
bool HeadingPattern::StartsCharacter(std::string_view chunk, std::size_t offset,
                                     std::size_t& known) const {
  if (offset == 0 || chunk[offset - 1] == '\n' || chunk[offset - 1] == '\r') {
    known = offset;
    return true;
  }
  std::size_t at = std::min(known, offset);
  if (const void* lineFeed = memrchr(chunk.data() + at, '\n', offset - at)) {
    at = static_cast<const char*>(lineFeed) - chunk.data() + 1;
  }
  std::size_t previous = at;
  while (at < offset) {
    previous = at;
    at += CharLength(encoding_, chunk, at);
  }
  known = at == offset ? offset : previous;
  return at == offset;
}

std::size_t HeadingPattern::BlankLength(std::string_view text, std::size_t i) const {
  if (text[i] == ' ' || text[i] == '\t') return 1;
  const bool wide = !fullWidthSpace_.empty() && text.substr(i).starts_with(fullWidthSpace_);
  return wide ? fullWidthSpace_.size() : 0;
}

std::size_t HeadingPattern::AfterBlankLines(std::string_view chunk, std::size_t start,
                                            std::size_t end) const {
  for (std::size_t at = start; at < end;) {
    if (chunk[at] == '\r' || chunk[at] == '\n') {
      start = ++at;
    } else if (const std::size_t blank = BlankLength(chunk, at)) {
      at += blank;
    } else {
      break;
    }
  }
  return start;
}

std::string_view HeadingPattern::Trimmed(std::string_view line) const {
  std::size_t begin = 0;
  while (begin < line.size()) {
    const std::size_t blank = BlankLength(line, begin);
    if (blank == 0) break;
    begin += blank;
  }
  // Forward, character by character: a trailing pair of bytes may end a character before it.
  std::size_t end = begin;
  for (std::size_t at = begin; at < line.size();) {
    const std::size_t blank = BlankLength(line, at);
    at += blank ? blank : CharLength(encoding_, line, at);
    if (!blank) end = at;
  }
  return line.substr(begin, end - begin);
}

}  // namespace qinghe
