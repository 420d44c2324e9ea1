// glibc iconv, opened once and closed when it goes.
#pragma once

#include <iconv.h>

#include <cstddef>

#include "TextEncoding.h"

namespace qinghe {

// iconv's name for an encoding: "CP936", "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030",
// "BIG5", "BIG5-HKSCS".
const char* IconvName(TextEncoding encoding);

class Iconv {
 public:
  // A conversion from one of iconv's encodings to another; IsOpen() is false when the C
  // library has no such conversion.
  Iconv(const char* to, const char* from);
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool IsOpen() const { return cd_ != Invalid(); }

  // One call of iconv(3): converts from [in, in + inLeft) into [out, out + outLeft) and
  // moves all four on; (size_t)-1 with errno E2BIG, EILSEQ or EINVAL when it stopped early.
  std::size_t Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft);

  // Writes what a stateful conversion still holds, and returns to the initial state.
  std::size_t Flush(char*& out, std::size_t& outLeft);

 private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

}  // namespace qinghe
