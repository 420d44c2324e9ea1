/*
 * Maps each TextEncoding to its iconv(3) name and wraps one conversion descriptor, which is closed
 * when the wrapper goes. Convert and Flush move the caller's pointers and counts forward, so a
 * caller can loop over buffers and then call Flush once.
 */
#include "Iconv.h"

namespace qinghe {

const char* IconvName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Gbk: return "CP936";
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf16Le: return "UTF-16LE";
    case TextEncoding::Utf16Be: return "UTF-16BE";
    case TextEncoding::Gb18030: return "GB18030";
    case TextEncoding::Big5: return "BIG5";
    case TextEncoding::Big5Hkscs: return "BIG5-HKSCS";
  }
  // A value outside the enum falls back to the GBK name.
  return "CP936";
}

Iconv::Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

Iconv::~Iconv() {
  if (IsOpen()) iconv_close(cd_);
}

std::size_t Iconv::Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
  // iconv(3) takes char** for its input but never writes through it.
  char* input = const_cast<char*>(in);
  // On failure iconv returns (size_t)-1 with errno set, the pointers left where conversion
  // stopped.
  const std::size_t result = iconv(cd_, &input, &inLeft, &out, &outLeft);
  in = input;
  return result;
}

std::size_t Iconv::Flush(char*& out, std::size_t& outLeft) {
  // With no input, iconv writes out whatever the converter still holds and resets its state.
  return iconv(cd_, nullptr, nullptr, &out, &outLeft);
}

}  // namespace qinghe
