// A heading pattern written once, as UTF-8 text in PCRE2 syntax, turned into a pattern over the
// bytes of a novel in a double-byte code (GBK, GB18030, Big5), for PCRE2 without UTF. PCRE2 has no
// mode for such codes, so the pattern is rewritten piece by piece:
// - a literal character becomes its bytes in the code, and is never folded by (?i) (a trail byte
//   may be an ASCII letter);
// - "." becomes one whole character: a lead and a trail byte (or a GB18030 four-byte sequence) or
//   one single-byte character other than CR and LF; \N, \D, \W, \S, \H and \V likewise take a
//   whole character, and \h takes the full-width space too, as they do in a UTF-8 novel (\d, \w,
//   \s and \b read ASCII, as there);
// - a class becomes a byte class for its single-byte members and an alternation of lead bytes with
//   their trail bytes for the others (a range counts the characters up to U+FFFF; a GB18030
//   four-byte character counts only when written alone); a negated class is one whole character
//   that is none of its members;
// - with byte dots (today's rule), "." and those escapes keep PCRE2's byte meaning.
// Groups, anchors, alternation, quantifiers, back references and lookaround stay as written.
// Refused, as an invalid pattern for such a novel: \p, \P, \X and \C, (?s) and (?x), and negated
// escapes or POSIX classes inside a class; PCRE2 itself refuses a lookbehind that holds "." (one
// or two bytes: no fixed length). Every piece takes whole characters, so a match that starts on a
// character stays on characters; the scan only has to check where a match starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CharacterCodes.h"

namespace qinghe {

// Why a pattern cannot be used, and where in the pattern as the user wrote it.
struct PatternError {
  std::size_t position = 0;  // in characters from the start of the pattern
  bool atEnd = false;        // the pattern ended too early
  std::string reason;        // PCRE2's own message or ours, UTF-8

  // "规则无效：<reason>（第 N 个字符）", or "（规则末尾）" when the pattern ended too early.
  std::string Message() const;
};

// The error at byteOffset of pattern (UTF-8), counted in characters.
PatternError ErrorAt(std::string_view pattern, std::size_t byteOffset, std::string reason);

struct BytePattern {
  std::string bytes;  // the pattern for PCRE2 without UTF
  bool ok = true;
  PatternError error;  // when !ok
  // Where each piece of bytes came from: (offset in bytes, byte offset in the written pattern).
  std::vector<std::pair<std::size_t, std::size_t>> pieces;

  // The byte offset in the written pattern that offset in bytes came from.
  std::size_t SourceOffset(std::size_t offset) const;
};

// Rewrites pattern for a novel in encoding (not Utf8). With byteDots, "." and the class
// escapes keep their byte meaning; only characters are turned into bytes.
BytePattern TranslateForDoubleByte(std::string_view pattern, PatternEncoding encoding,
                                   bool byteDots);

}  // namespace qinghe
