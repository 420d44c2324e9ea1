// Where the characters of a text begin, asked front to back while the text streams through a
// buffer: a found text must never begin inside a character.
#pragma once

#include <cstddef>
#include <string_view>

#include "TextEncoding.h"

namespace qinghe {

// The bytes after a position that deciding it may need (the rest of a four-byte GB18030
// character).
inline constexpr std::size_t kCharacterLookahead = 3;

class CharacterStarts {
 public:
  // GBK, Big5 and Big5-HKSCS: a lead byte 0x81-0xFE and the byte after it are one character.
  // GB18030: one, two or four bytes as the code reads. UTF-8: a continuation byte never
  // begins one.
  explicit CharacterStarts(TextEncoding encoding);

  // True when a character begins at p in text, whose front begins a character. Positions are
  // asked in order, never going back; text holds kCharacterLookahead bytes after p unless the
  // whole text ends sooner.
  bool At(std::string_view text, std::size_t p);

  // A character start at or before the last position asked: text before it is no longer
  // needed.
  std::size_t cursor() const { return cursor_; }

  // The buffer dropped its first count bytes (count <= cursor()).
  void Drop(std::size_t count) { cursor_ -= count; }

 private:
  enum class Rule { DoubleByte, Gb18030, Utf8 };

  bool AtDoubleByte(const unsigned char* bytes, std::size_t p);
  bool AtGb18030(const unsigned char* bytes, std::size_t size, std::size_t p);

  Rule rule_;
  std::size_t cursor_ = 0;
};

}  // namespace qinghe
