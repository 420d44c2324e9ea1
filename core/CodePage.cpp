/*
 * Builds the GBK (CP936) tables once from iconv. It uses them to decode GBK into UTF-16 or UTF-8,
 * to encode UTF-8 back into GBK, and to uppercase GBK in place. BuildTables asks iconv about each
 * byte up to 0x80, each lead/trail pair and each BMP code point, storing 0 wherever iconv yields
 * no single UTF-16 unit or no one- or two-byte code. TheTables keeps the result in a
 * function-local static, so the first caller pays for the scan and gets an exception when the
 * system iconv lacks CP936. Decode walks the bytes and feeds code units to a sink; FromUtf8
 * validates UTF-8 and maps each BMP character through the encode table.
 */
#include "CodePage.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace qinghe::cp936 {
namespace {

// 0x7F and 0xFF are never trail bytes.
constexpr bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
}

// 126 lead bytes, 0x81-0xFE.
constexpr int kLeadCount = 0xFE - 0x81 + 1;

// Both directions of the code page, read once from iconv. 0 marks "no character":
// U+0000 and the GBK code 0 are only ever the NUL byte, which is handled before a lookup.
struct Tables {
  std::array<char16_t, 256> single{};                   // byte -> code point (0x00-0x80)
  // 126 * 256 entries; e.g. lead 0x82 with trail 0x40 sits at 256 + 0x40. Columns below 0x40 and
  // 0x7F stay 0.
  std::array<char16_t, kLeadCount * 256> doubleByte{};  // (lead-0x81)*256+trail -> code point
  EncodeTable encode{};                                 // code point -> GBK (1 or 2 bytes)
};

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    // Throws rather than leaving empty tables, so the failure reaches the first caller of
    // TheTables.
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv CP936 is missing");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in as a whole; false when iconv refuses any part of it.
  bool Convert(const char* in, size_t inLength, char* out, size_t& outLength) {
    // Resets the conversion state, so one failed lookup cannot affect the next.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t outLeft = outLength;
    // iconv gives -1 on invalid or incomplete input, or when out is full.
    if (iconv(cd_, &inPtr, &inLength, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
    // outLength becomes the number of bytes written.
    outLength -= outLeft;
    // Input left over means only part of it converted, which counts as a refusal.
    return inLength == 0;
  }

 private:
  iconv_t cd_;
};

std::unique_ptr<Tables> BuildTables() {
  auto tables = std::make_unique<Tables>();
  Converter decoder("UTF-16LE", "CP936");
  // Anything other than exactly one UTF-16 unit counts as none: a character outside the BMP would
  // take a surrogate pair and is stored as 0.
  auto decode = [&](const char* bytes, size_t length) -> char16_t {
    char out[8];
    size_t outLength = sizeof out;
    if (!decoder.Convert(bytes, length, out, outLength) || outLength != 2) return 0;
    return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                 static_cast<unsigned char>(out[1]) << 8);
  };
  // Byte 0 is left at 0; of these entries, Decode reads only 0x80, because the bytes below it are
  // ASCII.
  for (int byte = 1; byte <= 0x80; ++byte) {
    const char ch = static_cast<char>(byte);
    tables->single[byte] = decode(&ch, 1);
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      tables->doubleByte[(lead - 0x81) * 256 + trail] = decode(pair, 2);
    }
  }
  // The encoder is asked too, not derived from the decoder: where several GBK codes share one
  // code point, iconv's choice is the one that counts.
  Converter encoder("CP936", "UTF-16LE");
  // Unit 0 is left out, since AppendChar writes NUL itself.
  for (std::uint32_t unit = 1; unit < 0x10000; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    // UTF-16LE input: low byte first.
    const char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    unsigned char out[8];
    size_t outLength = sizeof out;
    if (!encoder.Convert(in, 2, reinterpret_cast<char*>(out), outLength)) continue;
    if (outLength == 1) tables->encode[unit] = out[0];
    // Two bytes are packed high first, e.g. out 81 40 gives 0x8140; AppendChar unpacks them in the
    // same order.
    if (outLength == 2) tables->encode[unit] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
  }
  return tables;
}

const Tables& TheTables() {
  // Built on the first call. If BuildTables throws, the static stays uninitialised and the next
  // call tries again.
  static const std::unique_ptr<Tables> tables = BuildTables();
  return *tables;
}

// Walks GBK bytes and hands every code point (kReplacement for bad bytes) to sink.
template <typename Sink>
void Decode(std::string_view gbk, Sink&& sink) {
  const Tables& tables = TheTables();
  const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.data());
  const size_t size = gbk.size();
  for (size_t i = 0; i < size;) {
    const unsigned char byte = bytes[i];
    if (byte < 0x80) {
      sink(static_cast<char16_t>(byte));
      ++i;
    } else if (byte == 0x80) {
      // 0x80 is a character only if iconv decoded it on its own.
      sink(tables.single[0x80] ? tables.single[0x80] : kReplacement);
      ++i;
    } else if (IsLeadByte(byte) && i + 1 < size && IsTrailByte(bytes[i + 1])) {
      const char16_t unit = tables.doubleByte[(byte - 0x81) * 256 + bytes[i + 1]];
      // A well-formed pair that iconv did not map still takes both bytes, as one replacement.
      sink(unit ? unit : kReplacement);
      i += 2;
    } else {
      // Any other byte, or a lead at the end of the text, is one replacement.
      sink(kReplacement);
      ++i;
    }
  }
}

// ToUtf8 hands it single UTF-16 units, so only the one- to three-byte branches run from there;
// e.g. U+00B7 gives C2 B7.
void AppendUtf8(char32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | code >> 6));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | code >> 12));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | code >> 18));
    out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// The GBK bytes of one code point below 0x10000 appended to out ('?' when unmappable).
void AppendChar(char16_t unit, std::string& out) {
  // Kept as a NUL byte instead of the default char.
  if (unit == 0) {
    out.push_back('\0');
    return;
  }
  const std::uint16_t code = TheTables().encode[unit];
  if (code == 0) {
    out.push_back(kDefaultChar);
  } else if (code < 0x100) {
    out.push_back(static_cast<char>(code));
  } else {
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
  }
}

}  // namespace

const EncodeTable& Encoder() {
  return TheTables().encode;
}

std::u16string ToUtf16(std::string_view gbk) {
  std::u16string out;
  // Each GBK byte gives at most one unit, so the size is an upper bound.
  out.reserve(gbk.size());
  Decode(gbk, [&](char16_t unit) { out.push_back(unit); });
  return out;
}

std::string ToUtf8(std::string_view gbk) {
  std::string out;
  // An estimate: a pair becomes at most three UTF-8 bytes, and the string grows past it when
  // needed.
  out.reserve(gbk.size() * 3 / 2);
  Decode(gbk, [&](char16_t unit) { AppendUtf8(unit, out); });
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t size = utf8.size();
  auto continuation = [&](size_t at) { return at < size && (bytes[at] & 0xC0) == 0x80; };
  for (size_t i = 0; i < size;) {
    const unsigned char byte = bytes[i];
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    // F0-F4 starts four bytes, E0-EF three, C2-DF two; anything below C2 gets 0 and is invalid.
    size_t length = byte >= 0xF0 && byte <= 0xF4 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 4 && byte > 0xF4) length = 0;
    // The lead's payload bits: 5, 4 or 3.
    char32_t code = length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    size_t taken = 1;
    // Takes continuation bytes until the count is reached or a byte is not one.
    while (length && taken < length && continuation(i + taken)) {
      code = code << 6 | (bytes[i + taken] & 0x3F);
      ++taken;
    }
    const bool whole = length && taken == length;
    // Rejects overlong three- and four-byte forms, surrogates and values past U+10FFFF. The C2
    // floor already rules out overlong two-byte forms.
    const bool valid = whole &&
                       !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
                       !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
    if (!valid) {
      out.push_back(kDefaultChar);
      // A complete but invalid sequence is skipped whole. A cut one is skipped only up to its last
      // continuation, so the byte that broke it is read again; e.g. E4 B8 41 gives one default
      // char, then 41.
      i += whole ? length : taken;
    } else if (code >= 0x10000) {
      // Valid but beyond the BMP, which the encode table does not cover.
      out.push_back(kDefaultChar);
      i += length;
    } else {
      AppendChar(static_cast<char16_t>(code), out);
      i += length;
    }
  }
  return out;
}

void ToUpperInPlace(std::string& gbk) {
  auto* bytes = reinterpret_cast<unsigned char*>(gbk.data());
  const size_t size = gbk.size();
  for (size_t i = 0; i < size;) {
    const unsigned char byte = bytes[i];
    // Steps over each pair whole, so a trail byte within a-z is never uppercased as ASCII. A lead
    // at the last byte falls to the single-byte branch and stays as it is.
    if (IsLeadByte(byte) && i + 1 < size) {
      unsigned char& trail = bytes[i + 1];
      if (byte == 0xA3 && trail >= 0xE1 && trail <= 0xFA)
        trail -= 0x20;  // ａ-ｚ
      else if (byte == 0xA6 && trail >= 0xC1 && trail <= 0xD8)
        trail -= 0x20;  // α-ω
      else if (byte == 0xA7 && trail >= 0xD1 && trail <= 0xF1)
        trail -= 0x30;  // а-я, ё
      i += 2;
    } else {
      if (byte >= 'a' && byte <= 'z') bytes[i] = static_cast<unsigned char>(byte - 0x20);
      ++i;
    }
  }
}

}  // namespace qinghe::cp936
