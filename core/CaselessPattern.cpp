/*
 * Builds a pattern for one encoding in which letters with two cases match either case and all
 * other characters match exactly, and finds it in a text. The constructor reads the text character
 * by character, looks each one up in the encoding's case table, fills upper_ and lower_, and
 * merges exact characters into segments. It then picks the longest exact segment as the anchor.
 * Finder jumps to candidates with memmem on the anchor, or with memchr on the first letter's
 * bytes, and confirms each candidate with MatchesAt.
 */
#include "CaselessPattern.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "CodePage.h"
#include "Gb18030.h"
#include "Transcoder.h"
#include "Utf8.h"

namespace qinghe {
namespace {

constexpr std::size_t kNotSearched = std::string_view::npos;

// A letter in both cases, as the bytes of one encoding (the same number of both).
struct CasePair {
  std::string small, capital;
};
using CaseTable = std::vector<CasePair>;

// The letters GBK holds in both cases, as code points: small, capital.
std::vector<std::pair<char32_t, char32_t>> CaseLetters() {
  std::vector<std::pair<char32_t, char32_t>> letters;
  // Every small letter of a range sits toCapital above its capital, so a-z with 0x20 gives the
  // pairs (a, A) to (z, Z).
  auto range = [&](char32_t first, char32_t last, char32_t toCapital) {
    for (char32_t small = first; small <= last; ++small) {
      letters.emplace_back(small, small - toCapital);
    }
  };
  range(U'a', U'z', 0x20);
  range(U'ａ', U'ｚ', 0x20);
  range(U'α', U'ρ', 0x20);
  range(U'σ', U'ω', 0x20);
  range(U'а', U'я', 0x20);
  range(U'ё', U'ё', U'ё' - U'Ё');
  return letters;
}

CaseTable BuildCaseTable(TextEncoding encoding) {
  CaseTable table;
  for (const auto& [small, capital] : CaseLetters()) {
    char smallUtf8[4], capitalUtf8[4];
    const auto smallBytes = EncodeUtf8({smallUtf8, utf8::Encode(small, smallUtf8)}, encoding);
    const auto capitalBytes =
        EncodeUtf8({capitalUtf8, utf8::Encode(capital, capitalUtf8)}, encoding);
    // A letter the encoding cannot hold, or whose two cases differ in byte length, is left out.
    // This keeps upper_ and lower_ the same length, so one segment offset serves both.
    if (smallBytes && capitalBytes && smallBytes->size() == capitalBytes->size()) {
      table.push_back({*smallBytes, *capitalBytes});
    }
  }
  return table;
}

template <TextEncoding kEncoding>
const CaseTable& CaseTableFor() {
  // Each encoding's table is built once, on first use.
  static const CaseTable table = BuildCaseTable(kEncoding);
  return table;
}

const CaseTable& CaseTableOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Gbk: return CaseTableFor<TextEncoding::Gbk>();
    case TextEncoding::Utf8: return CaseTableFor<TextEncoding::Utf8>();
    case TextEncoding::Gb18030: return CaseTableFor<TextEncoding::Gb18030>();
    case TextEncoding::Big5: return CaseTableFor<TextEncoding::Big5>();
    case TextEncoding::Big5Hkscs: return CaseTableFor<TextEncoding::Big5Hkscs>();
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: break;  // never searched: such files are refused
  }
  static const CaseTable none;
  return none;
}

// The length of the character that text[i...] begins with, as encoding reads it; a byte that
// begins no whole character is one of its own.
std::size_t CharacterLengthAt(std::string_view text, std::size_t i, TextEncoding encoding) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
  const std::size_t left = text.size() - i;
  switch (encoding) {
    case TextEncoding::Utf8: {
      const utf8::Next next = utf8::NextCharacter(p, left);
      return next.step == utf8::Step::Character ? next.length : 1;
    }
    case TextEncoding::Gb18030: return std::max<std::size_t>(gb18030::CharacterLength(p, left), 1);
    default: return cp936::IsLeadByte(p[0]) && left > 1 ? 2 : 1;
  }
}

}  // namespace

CaselessPattern::CaselessPattern(std::string_view text, TextEncoding encoding) {
  const CaseTable& cases = CaseTableOf(encoding);
  for (std::size_t i = 0; i < text.size();) {
    // A byte that begins no whole character is taken on its own, so i always advances and the loop
    // ends.
    const std::size_t length = CharacterLengthAt(text, i, encoding);
    const std::string_view character = text.substr(i, length);
    const auto letter = std::find_if(cases.begin(), cases.end(), [&](const CasePair& pair) {
      return pair.small == character || pair.capital == character;
    });
    if (letter != cases.end()) {
      upper_ += letter->capital;
      lower_ += letter->small;
      segments_.push_back({i, length, true});
    } else {
      upper_ += character;
      lower_ += character;
      if (!segments_.empty() && !segments_.back().caseless) {
        segments_.back().length += length;
      } else {
        segments_.push_back({i, length, false});
      }
    }
    i += length;
  }
  for (const Segment& segment : segments_) {
    // Only a strictly longer segment wins, so of equal ones the first is kept. In UTF-8 "ab中文", a
    // and b are caseless one-byte segments and 中文 is an exact 6-byte segment at offset 2, which
    // becomes the anchor.
    if (!segment.caseless && segment.length > anchorLength_) {
      anchorOffset_ = segment.offset;
      anchorLength_ = segment.length;
    }
  }
}

bool CaselessPattern::MatchesAt(const char* p) const {
  for (const Segment& segment : segments_) {
    const char* at = p + segment.offset;
    // An exact segment is the same in upper_ and lower_, so one compare decides it; a letter may
    // match in either case.
    if (std::memcmp(at, upper_.data() + segment.offset, segment.length) == 0) continue;
    if (segment.caseless && std::memcmp(at, lower_.data() + segment.offset, segment.length) == 0) {
      continue;
    }
    return false;
  }
  return true;
}

CaselessPattern::Finder::Finder(const CaselessPattern& pattern, std::string_view text,
                                std::size_t limit)
    : pattern_(pattern),
      text_(text),
      limit_(pattern.empty() || text.size() < pattern.size()
                 ? 0
                 : std::min(limit, text.size() - pattern.size() + 1)),
      nextFirst_{kNotSearched, kNotSearched} {}

std::size_t CaselessPattern::Finder::Next(std::size_t from) {
  while (from < limit_) {
    const std::size_t p = NextCandidate(from);
    if (p == std::string_view::npos) break;
    if (pattern_.MatchesAt(text_.data() + p)) return p;
    from = p + 1;
  }
  return std::string_view::npos;
}

// A position below the limit where the anchor, or the first byte of the first letter in
// either case, occurs.
std::size_t CaselessPattern::Finder::NextCandidate(std::size_t from) {
  const char* const text = text_.data();
  if (pattern_.anchorLength_ > 0) {
    const char* begin = text + from + pattern_.anchorOffset_;
    // The last candidate is limit_ - 1, and its anchor ends anchorOffset_ + anchorLength_ bytes
    // further on, so the search covers exactly the anchors of candidates below limit_.
    const char* end = text + limit_ - 1 + pattern_.anchorOffset_ + pattern_.anchorLength_;
    const void* hit =
        ::memmem(begin, static_cast<std::size_t>(end - begin),
                 pattern_.upper_.data() + pattern_.anchorOffset_, pattern_.anchorLength_);
    if (!hit) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text) - pattern_.anchorOffset_;
  }
  const char firsts[2] = {pattern_.upper_[0], pattern_.lower_[0]};
  for (int i = 0; i < (firsts[0] == firsts[1] ? 1 : 2); ++i) {
    // This is reached only when every segment is a letter. A hit kept from an earlier call is
    // reused while it is still at or after from; limit_ is stored when there is no hit, so that
    // byte is not searched again.
    if (nextFirst_[i] != kNotSearched && nextFirst_[i] >= from) continue;
    const void* hit = std::memchr(text + from, firsts[i], limit_ - from);
    nextFirst_[i] = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text) : limit_;
  }
  const std::size_t p =
      firsts[0] == firsts[1] ? nextFirst_[0] : std::min(nextFirst_[0], nextFirst_[1]);
  return p < limit_ ? p : std::string_view::npos;
}

}  // namespace qinghe
