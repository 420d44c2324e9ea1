// Test fixtures in other encodings, made by the C library's iconv independently of the
// code under test.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "Utf8.h"

// text converted from one of iconv's encodings to another. Characters the target cannot
// hold are left out when skipUnmappable (text must then be UTF-8); otherwise they throw.
inline std::string IconvText(std::string_view text, const char* to, const char* from,
                             bool skipUnmappable = false) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv conversion");
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size(), outLeft = out.size();
  char* outPtr = out.data();
  while (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    const qinghe::utf8::Next next = qinghe::utf8::NextCharacter(bytes, inLeft);
    if (!skipUnmappable || errno != EILSEQ || next.step != qinghe::utf8::Step::Character) {
      iconv_close(cd);
      throw std::runtime_error("iconv refused the text");
    }
    in += next.length;
    inLeft -= next.length;
  }
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}
