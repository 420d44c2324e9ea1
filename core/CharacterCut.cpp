#include "CharacterCut.h"

#include "Gb18030.h"
#include "Utf8.h"

namespace qinghe {

bool UsesDoubleByteRule(TextEncoding encoding) {
  return encoding == TextEncoding::Gbk || encoding == TextEncoding::Big5 ||
         encoding == TextEncoding::Big5Hkscs;
}

std::size_t Utf8PartLength(std::string_view chunk) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
  const size_t size = chunk.size();
  // A character is at most four bytes: its start is among the last four.
  for (size_t back = 1; back <= 4 && back <= size; ++back) {
    const size_t start = size - back;
    if (utf8::IsContinuation(bytes[start])) continue;
    const utf8::Next next = utf8::NextCharacter(bytes + start, back);
    return next.step == utf8::Step::Cut && start > 0 ? start : size;
  }
  return size;
}

std::size_t Gb18030PartLength(std::string_view chunk) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
  const size_t size = chunk.size();
  // A byte below 0x30 is never part of a longer character: the text can be read from just
  // after the last one instead of from the start of the chunk.
  size_t i = size;
  while (i > 0 && bytes[i - 1] >= 0x30) --i;
  while (i < size) {
    const size_t length = gb18030::CharacterLength(bytes + i, size - i);
    if (length == 0) return i > 0 ? i : size;
    i += length;
  }
  return size;
}

}  // namespace qinghe
