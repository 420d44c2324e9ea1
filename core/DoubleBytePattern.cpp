/*
 * Translates a UTF-8 regular expression written for PCRE2 into a pattern over the bytes of a
 * double-byte encoding, so that it can be matched directly against the bytes of an encoded novel.
 * Translator decodes the pattern into code points with their byte offsets, then walks it token by
 * token. Literals become escaped byte sequences, and dots, negated shorthands and bracket classes
 * become alternatives that consume whole characters. Most other syntax is copied as written, for
 * PCRE2 to compile or reject. As it goes, it records pieces pairing each output offset with the
 * pattern offset it came from. SourceOffset uses them to map a PCRE2 error back to the written
 * rule, and ErrorAt turns that byte offset into a character number.
 */
#include "DoubleBytePattern.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>

#include "CharacterCodes.h"

namespace qinghe {
namespace {

// Above every valid code point, so a Peek past the end matches no range test, and HexValue returns
// -1 for it, which ends every digit loop.
constexpr char32_t kEnd = 0xFFFFFFFF;  // past the last character of the pattern
// The lead-byte range, used inside [^...] so that a lone lead byte is never taken as a single-byte
// character.
constexpr std::string_view kLeads = R"(\x{81}-\x{FE})";

// Writes value as a PCRE2 \x{...} escape: two hex digits up to 0xFF and four above it. For
// example, 0xA1 gives \x{A1} and 0x3000 gives \x{3000}.
std::string Hex(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "\\x{";
  if (value > 0xFF) text += kDigits[value >> 12 & 0xF], text += kDigits[value >> 8 & 0xF];
  text += kDigits[value >> 4 & 0xF];
  text += kDigits[value & 0xF];
  return text + "}";
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. False at the first
// malformed sequence, whose offset is then the last entry of at.
bool Decode(std::string_view text, std::vector<char32_t>& characters,
            std::vector<std::size_t>& at) {
  // On success, at ends with one extra entry equal to text.size(). It then holds
  // characters.size()+1 offsets, so Source(from, to) works with to equal to the character count.
  for (std::size_t i = 0; i < text.size();) {
    at.push_back(i);
    const unsigned char lead = text[i];
    int length = 1;
    char32_t c = lead;
    // Leads C0 and C1 are excluded, which rejects two-byte overlong forms here. Leads from F5 on,
    // and continuation bytes appearing as leads, fall into the failing branch.
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2, c = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, c = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, c = lead & 0x07;
    else if (lead >= 0x80)
      return false;
    // A sequence cut off by the end of the text fails, leaving its own start as at.back().
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = text[i + k];
      if ((next & 0xC0) != 0x80) return false;
      c = c << 6 | (next & 0x3F);
    }
    // Rejects three-byte overlong forms and surrogates, such as ED A0 80 (U+D800), and four-byte
    // values outside U+10000..U+10FFFF.
    if ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
        (length == 4 && (c < 0x10000 || c > 0x10FFFF))) {
      return false;
    }
    characters.push_back(c);
    i += length;
  }
  at.push_back(text.size());
  return true;
}

bool IsAsciiLetter(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The c < 0x80 test comes before the cast, so a code point such as U+0141 is not truncated to the
// byte 0x41 and taken for 'A'.
bool IsAsciiAlnum(char32_t c) {
  return (c >= '0' && c <= '9') || (c < 0x80 && IsAsciiLetter(static_cast<unsigned char>(c)));
}

int HexValue(char32_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A set of bytes as a class, runs written as ranges.
std::string ByteClass(const std::array<bool, 256>& bytes) {
  // Each run of set bytes becomes a range. For example, A1..A3 plus B0 gives
  // [\x{A1}-\x{A3}\x{B0}], while a set holding only 0x40 gives the bare \x{40}, without brackets.
  std::string runs;
  int count = 0;
  for (int b = 0; b < 256;) {
    if (!bytes[b]) {
      ++b;
      continue;
    }
    int last = b;
    while (last + 1 < 256 && bytes[last + 1]) ++last;
    runs += Hex(b);
    if (last > b) runs.append("-").append(Hex(last));
    count += last - b + 1;
    b = last + 1;
  }
  return count == 1 ? runs : "[" + runs + "]";
}

// Used once per pattern: i_ walks chars_ and out_ collects the result. Once a failure clears
// out_.ok, each loop stops at its next check.
class Translator {
 public:
  Translator(std::string_view pattern, PatternEncoding encoding, bool byteDots)
      : pattern_(pattern), encoding_(encoding), byteDots_(byteDots) {
    // One double-byte character: a lead byte 81-FE, then a trail byte 40-7E plus A1-FE for Big5,
    // or 80-FE otherwise. GB18030 also accepts its four-byte form of lead, digit, lead, digit.
    const std::string pair = encoding == PatternEncoding::Big5
                                 ? R"([\x{81}-\x{FE}][\x{40}-\x{7E}\x{A1}-\x{FE}])"
                                 : R"([\x{81}-\x{FE}][\x{40}-\x{7E}\x{80}-\x{FE}])";
    wholeChar_ =
        encoding == PatternEncoding::Gb18030
            ? "(?:" + pair + R"(|[\x{81}-\x{FE}][\x{30}-\x{39}][\x{81}-\x{FE}][\x{30}-\x{39}]))"
            : pair;
    // Kept case-sensitive. If the encoding cannot encode U+3000, (?!) stands in and never matches.
    const std::string space = EncodeChar(encoding, U'\u3000');
    fullWidthSpace_ = space.empty() ? "(?!)" : "(?-i:" + Bytes(space) + ")";
  }

  BytePattern Run() {
    // An undecodable pattern is reported at the first malformed sequence, before anything is
    // emitted.
    if (!Decode(pattern_, chars_, at_)) {
      return Failed(ErrorAt(pattern_, at_.back(), "不是有效的 UTF-8 文本"));
    }
    while (i_ < chars_.size() && out_.ok) Token();
    // PCRE2 reports a pattern that ends too early at its end, the end of what was written.
    out_.pieces.emplace_back(out_.bytes.size(), pattern_.size());
    return std::move(out_);
  }

 private:
  char32_t Peek(std::size_t ahead = 0) const {
    return i_ + ahead < chars_.size() ? chars_[i_ + ahead] : kEnd;
  }
  void Emit(std::string_view text) { out_.bytes += text; }
  // The pieces emitted from here on come from the character at i_.
  void Mark() { out_.pieces.emplace_back(out_.bytes.size(), at_[i_]); }
  // Only the first failure is kept, so the error points at the earliest problem found.
  void Fail(std::string reason, std::size_t index) {
    if (!out_.ok) return;
    out_.ok = false;
    out_.error = ErrorAt(pattern_, at_[index], std::move(reason));
  }
  void Refuse(std::string_view construct, std::size_t index) {
    Fail(std::string(CodeName(encoding_)) + " 小说不支持 " + std::string(construct), index);
  }
  BytePattern Failed(PatternError error) {
    out_.ok = false;
    out_.error = std::move(error);
    return std::move(out_);
  }
  // The written text of characters [from, to).
  std::string_view Source(std::size_t from, std::size_t to) const {
    // Relies on the trailing entry of at_, so to may equal the character count.
    return pattern_.substr(at_[from], at_[to] - at_[from]);
  }

  // Every byte is escaped, so no byte of an encoded character can be read as a metacharacter.
  static std::string Bytes(std::string_view bytes) {
    std::string text;
    for (const char b : bytes) text += Hex(static_cast<unsigned char>(b));
    return text;
  }

  // Either one whole multi-byte character, or one byte that is not a lead byte and not CR or LF. A
  // dot therefore never matches half a character.
  std::string Dot() const { return "(?:" + wholeChar_ + R"(|[^\x{81}-\x{FE}\r\n]))"; }

  // One whole character other than those of the byte class items (and the full-width space).
  std::string WholeCharExcept(std::string_view items, bool notFullWidthSpace) const {
    // A negated shorthand such as \D: a whole multi-byte character, or a single non-lead byte
    // outside items. With notFullWidthSpace set (for \H), U+3000 is excluded, because \h includes
    // it.
    return "(?:" + (notFullWidthSpace ? "(?!" + fullWidthSpace_ + ")" : std::string()) +
           wholeChar_ + "|[^" + std::string(kLeads) + std::string(items) + "])";
  }

  void Token() {
    // Each token starts a piece, so an error inside its output maps back to where the token was
    // written.
    Mark();
    const char32_t c = chars_[i_];
    if (c == '\\') {
      Escape();
    } else if (c == '[') {
      Class();
    } else if (c == '.') {
      ++i_;
      Emit(byteDots_ ? "." : Dot());
    } else if (c == '(') {
      Group();
    } else if (c < 0x80) {
      // ASCII is the same byte in the output, so metacharacters and plain letters pass to PCRE2
      // unchanged.
      out_.bytes += static_cast<char>(c);
      ++i_;
    } else {
      Literal(c, i_++);
    }
  }

  // A character as its bytes, one atom for a quantifier, never case-folded.
  void Literal(char32_t c, std::size_t index, bool quoted = false) {
    // Empty means the encoding cannot hold the character. The failure names it in UTF-8 and points
    // at index.
    const std::string bytes = EncodeChar(encoding_, c);
    if (bytes.empty()) {
      return Fail(std::string(CodeName(encoding_)) + " 编码中没有「" +
                      EncodeChar(PatternEncoding::Utf8, c) + "」",
                  index);
    }
    if (bytes.size() == 1) return Emit(Hex(static_cast<unsigned char>(bytes[0])));
    // Trail bytes 40-7E can be ASCII letters; under (?i), PCRE2 would fold them, so a GBK trail
    // 0x41 would also match 0x61. (?-i:...) keeps such bytes exact.
    const bool letter = std::any_of(bytes.begin(), bytes.end(), [](char b) {
      return IsAsciiLetter(static_cast<unsigned char>(b));
    });
    // Bare bytes where nothing needs the group: PCRE2 then finds the first byte faster.
    if (!letter && !QuantifierFollows(quoted)) return Emit(Bytes(bytes));
    Emit(letter ? "(?-i:" : "(?:");
    Emit(Bytes(bytes));
    Emit(")");
  }

  // Whether a quantifier (or a comment before one) may follow the character before i_.
  bool QuantifierFollows(bool quoted) const {
    std::size_t k = 0;
    // \E pairs emit nothing, so the look goes past them. After a \E, a following * is a real
    // quantifier again rather than a quoted character.
    for (; Peek(k) == '\\' && Peek(k + 1) == 'E'; k += 2) quoted = false;
    if (quoted) return false;
    const char32_t c = Peek(k);
    return c == '*' || c == '+' || c == '?' || c == '{' ||
           (c == '(' && Peek(k + 1) == '?' && Peek(k + 2) == '#');
  }

  // \x{hhh} or \xhh at i_ (the x): the value, or kEnd when PCRE2 should judge it.
  char32_t HexEscape() {
    // Called with i_ at the x. Braced digits, as in \x{4E2D}, give 0x4E2D with i_ past the }.
    // Otherwise at most two digits are read, so \x41 gives 0x41. Overflow, no digits, or a missing
    // } gives kEnd.
    ++i_;
    char32_t value = 0;
    if (Peek() == '{') {
      std::size_t k = 1;
      for (; HexValue(Peek(k)) >= 0; ++k) {
        value = value * 16 + HexValue(Peek(k));
        if (value > 0x10FFFF) return kEnd;
      }
      if (k == 1 || Peek(k) != '}') return kEnd;
      i_ += k + 1;
      return value;
    }
    for (int k = 0; k < 2 && HexValue(Peek()) >= 0; ++k)
      value = value * 16 + HexValue(chars_[i_++]);
    return value;
  }

  // Octal digits at i_, at most max of them (\o{...} when braced).
  char32_t OctalEscape(int max) {
    // For \o, only the braced form is read (max is 0). For an escape starting with 0, up to three
    // digits are read, counting that 0, so \012 gives 10.
    char32_t value = 0;
    if (Peek() == 'o') {
      ++i_;
      if (Peek() != '{') return kEnd;
      std::size_t k = 1;
      for (; Peek(k) >= '0' && Peek(k) <= '7'; ++k) {
        value = value * 8 + (Peek(k) - '0');
        if (value > 0x10FFFF) return kEnd;
      }
      if (k == 1 || Peek(k) != '}') return kEnd;
      i_ += k + 1;
      return value;
    }
    for (int k = 0; k < max && Peek() >= '0' && Peek() <= '7'; ++k) {
      value = value * 8 + (chars_[i_++] - '0');
    }
    return value;
  }

  // \N{U+hhhh} at i_ (the N).
  char32_t NamedEscape() {
    // Only the \N{U+hhhh} form is read. Any other form returns kEnd with i_ unchanged.
    if (Peek(1) != '{' || Peek(2) != 'U' || Peek(3) != '+') return kEnd;
    char32_t value = 0;
    std::size_t k = 4;
    for (; HexValue(Peek(k)) >= 0; ++k) {
      value = value * 16 + HexValue(Peek(k));
      if (value > 0x10FFFF) return kEnd;
    }
    if (k == 4 || Peek(k) != '}') return kEnd;
    i_ += k + 1;
    return value;
  }

  // A character given by its code: its bytes when it is not ASCII, else the escape as written.
  void CodeEscape(std::size_t start, char32_t value) {
    // On kEnd, i_ is moved past at least the backslash and the letter, and the escape text is
    // copied for PCRE2 to report. An ASCII value is also copied as written, since its byte is the
    // same.
    if (value == kEnd || value < 0x80) {
      if (value == kEnd) i_ = std::max(i_, start + 2);
      return Emit(Source(start, i_));
    }
    Literal(value, start);
  }

  void Escape() {
    const std::size_t start = i_++;
    const char32_t c = Peek();
    // A backslash at the end of the pattern is copied alone, and PCRE2 raises the error.
    if (c == kEnd) return Emit("\\");  // PCRE2 reports it
    switch (c) {
      case 'Q': return Quoted();
      case 'E': ++i_; return;  // a stray \E means nothing
      case 'x': return CodeEscape(start, HexEscape());
      case 'o': return CodeEscape(start, OctalEscape(0));
      case '0': return CodeEscape(start, OctalEscape(3));
      case 'N':
        if (Peek(1) == '{') return CodeEscape(start, NamedEscape());
        ++i_;
        return Emit(byteDots_ ? "\\N" : Dot());
      case 'p':
      case 'P':
      case 'X':
      // Refused in every mode; the message quotes the backslash and the letter.
      case 'C': return Refuse(Source(start, i_ + 1), start);
      default: break;
    }
    ++i_;
    // An escaped non-ASCII character stands for itself and is encoded like any literal.
    if (c >= 0x80) return Literal(c, start);  // an escaped character is itself
    // In byte mode, every other escape passes through unchanged.
    if (byteDots_) return Emit(Source(start, i_));
    switch (c) {
      // Negated shorthands are rewritten so they consume whole characters. \h also takes the
      // full-width space, and other escapes such as \d, \b or back-references are copied.
      case 'D': return Emit(WholeCharExcept("0-9", false));
      case 'W': return Emit(WholeCharExcept("\\w", false));
      case 'S': return Emit(WholeCharExcept("\\s", false));
      case 'H': return Emit(WholeCharExcept("\\t\\x{20}", true));
      case 'V': return Emit(WholeCharExcept("\\n\\x{0B}\\f\\r", false));
      case 'h': return Emit("(?:[\\t\\x{20}]|" + fullWidthSpace_ + ")");
      case 'v': return Emit("[\\n\\x{0B}\\f\\r]");
      default: return Emit(Source(start, i_));
    }
  }

  // \Q...\E at i_ (the Q): every character literal.
  void Quoted() {
    // Inside \Q...\E, ASCII letters and digits stay as they are, other ASCII becomes a hex escape
    // so it stays literal, and other characters are encoded. Without a closing \E, the quote runs
    // to the end.
    ++i_;
    while (i_ < chars_.size() && out_.ok) {
      if (Peek() == '\\' && Peek(1) == 'E') {
        i_ += 2;
        return;
      }
      Mark();
      const char32_t c = chars_[i_];
      if (c >= 0x80) {
        Literal(c, i_++, true);
      } else {
        ++i_;
        Emit(IsAsciiAlnum(c) ? std::string(1, static_cast<char>(c)) : Hex(c));
      }
    }
  }

  void Group() {
    // A comment is copied up to and including its ), or to the end of the pattern if it has none.
    if (Peek(1) == '?' && Peek(2) == '#') {  // a comment, to its ")"
      std::size_t end = i_;
      while (end < chars_.size() && chars_[end] != ')') ++end;
      end = std::min(end + 1, chars_.size());
      Emit(Source(i_, end));
      i_ = end;
      return;
    }
    if (Peek(1) == '?') {  // option settings: (?i) (?-i) (?i: ...
      std::size_t k = 2;
      bool unset = false;
      // Letters after a - are being unset until a ^. Only setting s or x is refused, so (?-s)
      // passes.
      for (; Peek(k) < 0x80 && (IsAsciiLetter(Peek(k)) || Peek(k) == '-' || Peek(k) == '^'); ++k) {
        if (Peek(k) == '-') unset = true;
        if (Peek(k) == '^') unset = false;
        if (!unset && (Peek(k) == 's' || Peek(k) == 'x')) {
          return Refuse(std::string("(?") + static_cast<char>(Peek(k)) + ")", i_);
        }
      }
      // Only a complete (?letters) or (?letters: is copied. Anything else, such as (?= or
      // (?<name>, emits just "(" and leaves the ? and the rest to later tokens, which copy them as
      // ASCII.
      if (k > 2 && (Peek(k) == ')' || Peek(k) == ':')) {
        Emit(Source(i_, i_ + k + 1));
        i_ += k + 1;
        return;
      }
    }
    Emit("(");
    ++i_;
  }

  // One member of a class: a character (a range may follow), or class text, or nothing more
  // (what it holds went straight into the class).
  struct Member {
    bool isChar = false;
    char32_t value = 0;
    std::string text;
  };

  // Reads one class member at i_, leaving i_ after it. Members that go straight into the class
  // text return text, or return nothing when AddRange has already taken them.
  Member ClassMember() {
    const std::size_t start = i_;
    const char32_t c = chars_[i_];
    if (c == '[' && Peek(1) == ':') {  // [:alpha:] or [:^alpha:]
      std::size_t k = 2;
      const bool negated = Peek(k) == '^';
      if (negated) ++k;
      while (Peek(k) < 0x80 && IsAsciiLetter(Peek(k))) ++k;
      if (Peek(k) == ':' && Peek(k + 1) == ']') {
        i_ += k + 2;
        // Negated POSIX classes are refused unless byte mode is on.
        if (negated && !byteDots_) Refuse(Source(start, i_), start);
        return {false, 0, std::string(Source(start, i_))};
      }
    }
    if (c != '\\') {
      ++i_;
      return {true, c, {}};
    }
    const char32_t d = Peek(1);
    if (d == kEnd) {
      ++i_;
      return {false, 0, "\\"};
    }
    auto character = [&](char32_t value, std::size_t length) {
      i_ += length;
      return Member{true, value, {}};
    };
    switch (d) {
      case 'd':
      case 'w':
      // These match single bytes only, so they can be copied into the byte class as written.
      case 's': i_ += 2; return {false, 0, std::string(Source(start, i_))};
      case 'D':
      case 'W':
      case 'S':
      case 'H':
      case 'V':
        i_ += 2;
        if (!byteDots_) Refuse(std::string("[") + std::string(Source(start, i_)) + "]", start);
        return {false, 0, std::string(Source(start, i_))};
      case 'h':
        i_ += 2;
        // Besides tab and space, adds the non-ASCII horizontal spaces as ranges, so any of them
        // the encoding holds join the class.
        for (const char32_t space : {0xA0, 0x1680, 0x180E, 0x202F, 0x205F, 0x3000}) {
          AddRange(space, space);
        }
        AddRange(0x2000, 0x200A);
        return {false, 0, "\\t\\x{20}"};
      case 'v':
        i_ += 2;
        AddRange(0x85, 0x85);
        AddRange(0x2028, 0x2029);
        return {false, 0, "\\n\\x{0B}\\f\\r"};
      case 'p':
      case 'P':
      case 'X':
      case 'R':
      case 'N':
      case 'C':
        i_ += 2;
        Refuse(std::string("[") + std::string(Source(start, i_)) + "]", start);
        return {};
      // Each character inside \Q...\E becomes a member by itself, up to \E or the end of the
      // pattern.
      case 'Q':
        i_ += 2;
        while (i_ < chars_.size() && !(Peek() == '\\' && Peek(1) == 'E')) {
          AddRange(chars_[i_], chars_[i_]);
          ++i_;
        }
        i_ = std::min(i_ + 2, chars_.size());
        return {};
      case 'E': i_ += 2; return {};
      // Control escapes give their code, so they can be range ends: [\t-\r] is 0x09-0x0D.
      case 'b': return character(0x08, 2);
      case 'n': return character(0x0A, 2);
      case 'r': return character(0x0D, 2);
      case 't': return character(0x09, 2);
      case 'f': return character(0x0C, 2);
      case 'e': return character(0x1B, 2);
      case 'a': return character(0x07, 2);
      case 'c':
        // The letter is upper-cased, then bit 6 is flipped: \cA gives 0x41^0x40 = 0x01, and \c[
        // gives 0x1B.
        if (Peek(2) < 0x80 && Peek(2) >= 0x20) {
          const char32_t upper = Peek(2) >= 'a' && Peek(2) <= 'z' ? Peek(2) - 32 : Peek(2);
          return character(upper ^ 0x40, 3);
        }
        break;
      default: break;
    }
    char32_t value = kEnd;
    // i_ now sits on d. An escaped non-alphanumeric or non-ASCII character is itself, so \] gives
    // ]. An unread letter such as \z leaves kEnd, and at least two characters are copied.
    ++i_;
    if (d == 'x')
      value = HexEscape();
    else if (d == 'o')
      value = OctalEscape(0);
    else if (d >= '0' && d <= '7')
      value = OctalEscape(3);
    else if (d >= 0x80 || !IsAsciiAlnum(d))
      value = chars_[i_++];
    if (value != kEnd) return {true, value, {}};
    i_ = std::max(i_, start + 2);
    return {false, 0, std::string(Source(start, i_))};  // PCRE2 judges it
  }

  // Splits at 0x80. The ASCII part goes into the class text as bytes, and the rest is kept for
  // encoding. For example, AddRange(0x41, 0x4E2D) writes \x{41}-\x{7F} and stores (0x80, 0x4E2D).
  void AddRange(char32_t low, char32_t high) {
    if (low < 0x80) {
      const char32_t asciiHigh = std::min<char32_t>(high, 0x7F);
      classText_ += Hex(low);
      if (asciiHigh > low) classText_.append("-").append(Hex(asciiHigh));
    }
    if (high >= 0x80) classRanges_.emplace_back(std::max<char32_t>(low, 0x80), high);
  }

  void Class() {
    // A ] right after [ or [^ is a literal member.
    const std::size_t start = i_++;
    const bool negated = Peek() == '^';
    if (negated) ++i_;
    classText_.clear();
    classRanges_.clear();
    for (bool first = true;; first = false) {
      // Without a closing ], the text read so far is copied, and PCRE2 reports the error at the
      // end.
      if (i_ >= chars_.size()) {  // no "]": PCRE2 reports it at the end
        Emit(Source(start, i_));
        return;
      }
      if (Peek() == ']' && !first) {
        ++i_;
        break;
      }
      const std::size_t memberStart = i_;
      const Member member = ClassMember();
      if (!out_.ok) return;
      if (!member.isChar) {
        classText_ += member.text;
        continue;
      }
      // A - before ] or at the end is left as a literal member for the next pass.
      if (Peek() == '-' && Peek(1) != ']' && Peek(1) != kEnd) {
        ++i_;
        const Member high = ClassMember();
        if (!out_.ok) return;
        if (high.isChar) {
          if (high.value < member.value) return Fail("字符范围顺序颠倒", memberStart);
          AddRange(member.value, high.value);
        } else {
          // A range ending in class text, as in a-\d, keeps a, the -, and the text as separate
          // members.
          AddRange(member.value, member.value);
          AddRange('-', '-');
          classText_ += high.text;
        }
        continue;
      }
      AddRange(member.value, member.value);
    }
    EmitClass(negated);
  }

  void EmitClass(bool negated) {
    std::string singles = classText_;
    std::array<std::array<bool, 256>, 256> trails{};  // [lead][trail]
    std::set<std::string> quads;
    for (const auto& [low, high] : classRanges_) {
      // Every code point of a range is encoded one by one. A range that runs past U+FFFF stops
      // there, and only a single character above it keeps its four-byte form.
      const char32_t last = low == high ? high : std::min<char32_t>(high, 0xFFFF);
      for (char32_t c = low; c <= last; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string bytes = EncodeChar(encoding_, c);
        if (bytes.size() == 1) singles += Hex(static_cast<unsigned char>(bytes[0]));
        if (bytes.size() == 2)
          trails[static_cast<unsigned char>(bytes[0])][static_cast<unsigned char>(bytes[1])] = true;
        if (bytes.size() == 4 && low == high) quads.insert(Bytes(bytes));
      }
    }
    // Lead bytes that take the same trail bytes share one alternative.
    std::map<std::array<bool, 256>, std::array<bool, 256>> leadsByTrails;
    // Leads with identical trail sets share one alternative: leads B0 and B1 with trails A1-FE
    // give [\x{B0}-\x{B1}][\x{A1}-\x{FE}].
    for (int lead = 0; lead < 256; ++lead) {
      if (std::find(trails[lead].begin(), trails[lead].end(), true) == trails[lead].end()) continue;
      leadsByTrails[trails[lead]][lead] = true;
    }
    std::string doubles;
    for (const auto& [trailSet, leads] : leadsByTrails) {
      if (!doubles.empty()) doubles += "|";
      doubles += ByteClass(leads) + ByteClass(trailSet);
    }
    for (const std::string& quad : quads) {
      if (!doubles.empty()) doubles += "|";
      doubles += quad;
    }
    // A negated class refuses the listed multi-byte characters with a lookahead, then takes a
    // whole character or a single non-lead byte outside singles. An empty positive class becomes
    // (?!). Multi-byte alternatives are always kept case-sensitive.
    if (negated) {
      Emit("(?:" + (doubles.empty() ? std::string() : "(?!(?-i:" + doubles + "))") + wholeChar_ +
           "|[^" + std::string(kLeads) + singles + "])");
    } else if (singles.empty() && doubles.empty()) {
      Emit("(?!)");
    } else if (doubles.empty()) {
      Emit("[" + singles + "]");
    } else if (singles.empty()) {
      Emit("(?-i:" + doubles + ")");
    } else {
      Emit("(?:[" + singles + "]|(?-i:" + doubles + "))");
    }
  }

  std::string_view pattern_;
  PatternEncoding encoding_;
  bool byteDots_;
  std::string wholeChar_;       // one double-byte (or four-byte) character
  std::string fullWidthSpace_;  // U+3000 in the code
  std::vector<char32_t> chars_;
  std::vector<std::size_t> at_;  // byte offset of each character, and the length at the end
  // Index in chars_ of the next unread character.
  std::size_t i_ = 0;
  // classText_ and classRanges_ are cleared at the start of each class.
  std::string classText_;                                   // single-byte members, as written
  std::vector<std::pair<char32_t, char32_t>> classRanges_;  // members from U+0080 on
  BytePattern out_;
};

}  // namespace

// Positions are shown counting from one. An error past the last character is reported as the end
// of the rule.
std::string PatternError::Message() const {
  return "规则无效：" + reason +
         (atEnd ? std::string("（规则末尾）") : "（第" + std::to_string(position + 1) + "个字符）");
}

// Counts the non-continuation bytes before the offset, which gives a character index. For 中a,
// offset 3 gives position 1, shown as 第2个字符. The offset is first clamped to the pattern length.
PatternError ErrorAt(std::string_view pattern, std::size_t byteOffset, std::string reason) {
  PatternError error;
  byteOffset = std::min(byteOffset, pattern.size());
  for (std::size_t i = 0; i < byteOffset; ++i) {
    if ((static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80) ++error.position;
  }
  error.atEnd = byteOffset == pattern.size();
  error.reason = std::move(reason);
  return error;
}

// Pieces grow with the output, so they are ordered by output offset. This takes the last piece
// starting at or before offset, so with pieces (0,0) and (6,3), offset 8 maps to 3. An offset
// before every piece maps to 0.
std::size_t BytePattern::SourceOffset(std::size_t offset) const {
  const auto after =
      std::upper_bound(pieces.begin(), pieces.end(), offset,
                       [](std::size_t value, const std::pair<std::size_t, std::size_t>& piece) {
                         return value < piece.first;
                       });
  return after == pieces.begin() ? 0 : std::prev(after)->second;
}

BytePattern TranslateForDoubleByte(std::string_view pattern, PatternEncoding encoding,
                                   bool byteDots) {
  // Each call builds a fresh Translator, so no state is shared between patterns.
  return Translator(pattern, encoding, byteDots).Run();
}

}  // namespace qinghe
