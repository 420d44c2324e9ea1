#include "ChapterScan.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cerrno>
#include <memory>
#include <new>

#include "MappedFile.h"

namespace qinghe {
namespace {

// 第(.){1,50}章( )+(.)* in GBK, written without capturing groups: they are never read, give
// the same matches, and a capturing (.)* costs PCRE2 memory for every byte of the line, so a
// very long line would end the search with an error instead of a heading.
constexpr char kPattern[] = "\xB5\xDA.{1,50}\xD5\xC2 +.*";

class HeadingPattern {
 public:
  HeadingPattern() {
    // Line ends of PCRE2_NEWLINE_ANY without UTF: LF, VT, FF, CR, CR LF and 0x85.
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED, 0, &error,
                          &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!code_) return;  // no memory: every search fails
    std::uint32_t jitAvailable = 0;
    pcre2_config(PCRE2_CONFIG_JIT, &jitAvailable);
    jit_ = jitAvailable && pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
  }
  ~HeadingPattern() { pcre2_code_free(code_); }
  HeadingPattern(const HeadingPattern&) = delete;
  HeadingPattern& operator=(const HeadingPattern&) = delete;

  int Match(std::string_view subject, std::size_t from, pcre2_match_data* data) const {
    if (!code_) return PCRE2_ERROR_NOMEMORY;
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.data());
    return jit_ ? pcre2_jit_match(code_, bytes, subject.size(), from, PCRE2_NOTEMPTY, data, nullptr)
                : pcre2_match(code_, bytes, subject.size(), from, PCRE2_NOTEMPTY, data, nullptr);
  }

 private:
  pcre2_code* code_ = nullptr;
  bool jit_ = false;
};

const HeadingPattern& Pattern() {
  static const HeadingPattern pattern;
  return pattern;
}

}  // namespace

HeadingScan ScanChapterHeadings(std::string_view content) try {
  HeadingScan scan;
  if (content.empty()) return scan;
  const HeadingPattern& pattern = Pattern();
  const std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
      pcre2_match_data_create(1, nullptr), &pcre2_match_data_free);
  if (!data) throw std::bad_alloc();
  const PCRE2_SIZE* match = pcre2_get_ovector_pointer(data.get());
  std::size_t from = 0;
  for (;;) {
    const int result = pattern.Match(content, from, data.get());
    if (result == PCRE2_ERROR_NOMATCH) break;
    // An error (out of memory or a PCRE2 limit) must not pass for "no more headings".
    if (result < 0) return {Status::ReadError({}, ENOMEM), {}};
    scan.headings.push_back({match[0], content.substr(match[0], match[1] - match[0])});
    from = match[1];  // never an empty match: a heading holds at least six bytes
  }
  return scan;
} catch (...) {  // no memory for the list
  return {Status::FromCurrentException(Status::Action::Read, {}), {}};
}

ChapterTitles ListChapters(const std::filesystem::path& file) try {
  MappedFile novel;
  if (Status opened = novel.Open(file); !opened.ok()) return {opened, {}};
  HeadingScan scan = ScanChapterHeadings(novel.content());
  if (!scan.status.ok()) return {Status::ReadError(file, scan.status.error()), {}};
  ChapterTitles chapters;
  chapters.titles.reserve(scan.headings.size());
  for (const ChapterHeading& heading : scan.headings) chapters.titles.emplace_back(heading.text);
  return chapters;
} catch (...) {
  return {Status::FromCurrentException(Status::Action::Read, file), {}};
}

}  // namespace qinghe
