// Turns text of any encoding a novel comes in into GBK or UTF-8, piece by piece as a large
// file is read.
//
// What becomes "?":
// - a character the target cannot hold (in GBK: everything outside code page 936, and each
//   character beyond U+FFFF, a surrogate pair of UTF-16 included): one "?" each, counted as
//   unmappable;
// - bytes that form no character of the source: counted as malformed, one "?" for each byte
//   that cannot start a character (a UTF-8 byte outside a well-formed sequence, a lead byte
//   without its trail, 0x80 and 0xFF in GB18030, 0xFF in Big5, a lone surrogate, the odd
//   last byte of UTF-16), and one "?" for a whole double-byte or four-byte code that has no
//   character (an unassigned GBK, Big5 or GB18030 code).
// GBK to GBK is a plain copy: the bytes are not checked, as they never were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TextEncoding.h"

namespace qinghe {

enum class ConversionTarget { Gbk, Utf8 };

struct TranscodeCounts {
  std::uint64_t unmappable = 0;  // characters the target cannot hold
  std::uint64_t malformed = 0;   // spots in the source that are no character

  bool operator==(const TranscodeCounts&) const = default;
};

// The code points of the codes of GB18030, Big5 or Big5-HKSCS, read once from the C library.
struct DoubleByteCodes;

class Transcoder {
 public:
  // The source text starts after its byte-order mark (see MarkLength). May throw
  // std::bad_alloc.
  Transcoder(TextEncoding source, ConversionTarget target);
  Transcoder(const Transcoder&) = delete;
  Transcoder& operator=(const Transcoder&) = delete;

  // False when the C library cannot read the source encoding (iconv without GB18030 or Big5):
  // Convert then reads nothing.
  bool IsReady() const;

  // Writes the target bytes of the whole characters at the front of in at out, which has room
  // for MaxOutputSize(in.size()) bytes. The bytes of a character that the end of in cuts off
  // stay unread, to be passed again at the front of the next piece, unless last says that
  // nothing follows: then they are malformed. A text converted in pieces gives the same bytes
  // as converted whole.
  struct Progress {
    std::size_t read = 0, written = 0;
  };
  Progress Convert(std::string_view in, bool last, char* out);
  std::size_t MaxOutputSize(std::size_t inputSize) const;

  // The same, appending to out; returns the bytes read. May throw std::bad_alloc.
  std::size_t Convert(std::string_view in, bool last, std::string& out);

  TextEncoding source() const { return source_; }
  const TranscodeCounts& counts() const { return counts_; }

 private:
  TextEncoding source_;
  ConversionTarget target_;
  TranscodeCounts counts_;
  // GB18030 and Big5 are read through tables that iconv filled once (none: it could not).
  const DoubleByteCodes* codes_ = nullptr;
};

// A whole text in UTF-8, "?" for what forms no character (for showing a heading or naming a
// file after it).
std::string DecodeToUtf8(std::string_view text, TextEncoding encoding);

// A UTF-8 text (such as one the user typed) in encoding; none when the text is not UTF-8 or
// encoding cannot hold one of its characters.
std::optional<std::string> EncodeUtf8(std::string_view utf8, TextEncoding encoding);

}  // namespace qinghe
