// A text to find without regard to letter case, in the bytes of one encoding.
//
// The letters with two cases are those GBK holds in both: a-z, their full-width forms ａ-ｚ,
// the Greek α-ω (ς has no place in GBK) and the Cyrillic а-я and ё. A character of the text
// matches itself and, when it is one of these letters, its other case, which takes as many
// bytes in every encoding; every other character matches only itself. So a UTF-8 novel and
// its GBK twin give the same occurrences, and in GBK this is the upper-casing of the code
// page, character by character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TextEncoding.h"

namespace qinghe {

class CaselessPattern {
 public:
  // text is in encoding (GBK, GB18030, Big5, Big5-HKSCS or UTF-8) and is taken character by
  // character as that encoding reads it.
  CaselessPattern(std::string_view text, TextEncoding encoding);

  std::size_t size() const { return upper_.size(); }
  bool empty() const { return upper_.empty(); }

  // Finds where the pattern occurs in text, at positions below limit, front to back. Where a
  // character begins is not its concern.
  class Finder {
   public:
    Finder(const CaselessPattern& pattern, std::string_view text, std::size_t limit);
    // The first position p >= from (and below the limit) where the pattern occurs, or npos.
    // from never goes back from one call to the next.
    std::size_t Next(std::size_t from);

   private:
    std::size_t NextCandidate(std::size_t from);

    const CaselessPattern& pattern_;
    const std::string_view text_;
    const std::size_t limit_;
    std::size_t nextFirst_[2];  // where each first byte occurs next, from the last search
  };

 private:
  // A stretch of the pattern: one letter with two cases, or characters matched exactly.
  struct Segment {
    std::size_t offset, length;
    bool caseless;
  };

  bool MatchesAt(const char* p) const;

  std::string upper_;  // the pattern with its letters as capitals
  std::string lower_;  // the same with its letters small
  std::vector<Segment> segments_;
  // The longest exact segment, found with memmem; without one, the first bytes of the first
  // letter in both cases, found with memchr.
  std::size_t anchorOffset_ = 0, anchorLength_ = 0;
};

}  // namespace qinghe
