#include "CaselessPattern.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "CodePage.h"
#include "Gb18030.h"
#include "Transcoder.h"
#include "Utf8.h"

namespace qinghe {
namespace {

// A letter in both cases, as the bytes of one encoding (the same number of both).
struct CasePair {
  std::string small, capital;
};
using CaseTable = std::vector<CasePair>;

// The letters GBK holds in both cases, as code points: small, capital.
std::vector<std::pair<char32_t, char32_t>> CaseLetters() {
  std::vector<std::pair<char32_t, char32_t>> letters;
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
    if (smallBytes && capitalBytes && smallBytes->size() == capitalBytes->size()) {
      table.push_back({*smallBytes, *capitalBytes});
    }
  }
  return table;
}

template <TextEncoding kEncoding>
const CaseTable& CaseTableFor() {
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

// The first position p in [from, limit) where text[p] is one of firsts and text[p + distance]
// one of lasts, or limit: both ends of a pattern, sixteen positions at a time. text holds
// limit - 1 + distance bytes.
std::size_t FindEnds(const char* text, std::size_t from, std::size_t limit, const char firsts[2],
                     const char lasts[2], std::size_t distance) {
  using Bytes = char __attribute__((vector_size(16)));
  const Bytes first0 = Bytes{} + firsts[0], first1 = Bytes{} + firsts[1];
  const Bytes last0 = Bytes{} + lasts[0], last1 = Bytes{} + lasts[1];
  std::size_t p = from;
  for (; p + sizeof(Bytes) <= limit; p += sizeof(Bytes)) {
    Bytes front, back;
    std::memcpy(&front, text + p, sizeof front);
    std::memcpy(&back, text + p + distance, sizeof back);
    const auto hits = ((front == first0) | (front == first1)) & ((back == last0) | (back == last1));
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    for (int half = 0; half < 2; ++half) {
      if (halves[half] == 0) continue;
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(halves[half])
                                                                 : std::countl_zero(halves[half]);
      return p + 8 * half + static_cast<std::size_t>(bit / 8);
    }
  }
  for (; p < limit; ++p) {
    const char front = text[p], back = text[p + distance];
    if ((front == firsts[0] || front == firsts[1]) && (back == lasts[0] || back == lasts[1])) break;
  }
  return p;
}

}  // namespace

CaselessPattern::CaselessPattern(std::string_view text, TextEncoding encoding) {
  const CaseTable& cases = CaseTableOf(encoding);
  for (std::size_t i = 0; i < text.size();) {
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
}

bool CaselessPattern::MatchesAt(const char* p) const {
  for (const Segment& segment : segments_) {
    const char* at = p + segment.offset;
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
                 : std::min(limit, text.size() - pattern.size() + 1)) {}

std::size_t CaselessPattern::Finder::Next(std::size_t from) const {
  if (from >= limit_) return std::string_view::npos;  // an empty pattern among others
  const std::string& upper = pattern_.upper_;
  const std::string& lower = pattern_.lower_;
  const std::size_t last = upper.size() - 1;
  const char firsts[2] = {upper.front(), lower.front()}, lasts[2] = {upper[last], lower[last]};
  while (from < limit_) {
    const std::size_t p = FindEnds(text_.data(), from, limit_, firsts, lasts, last);
    if (p == limit_) break;
    if (pattern_.MatchesAt(text_.data() + p)) return p;
    from = p + 1;
  }
  return std::string_view::npos;
}

}  // namespace qinghe
