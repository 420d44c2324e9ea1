#include "Transcoder.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "CodePage.h"
#include "Gb18030.h"
#include "Iconv.h"
#include "Utf8.h"

namespace qinghe {
namespace {

constexpr char kReplacement = cp936::kDefaultChar;

constexpr bool IsSurrogate(char32_t code) {
  return code - 0xD800 < 0x800;
}

// Writers of target bytes. A decoding loop keeps one in local variables, so that its
// pointer stays in a register (stores through char* could touch any member).

// Writes GBK bytes through the code page's table.
struct GbkOut {
  char* out;
  const std::uint16_t* table = cp936::Encoder().data();
  std::uint64_t unmappable = 0, malformed = 0;

  void Ascii(unsigned char byte) { *out++ = static_cast<char>(byte); }
  void Bad() {
    *out++ = kReplacement;
    ++malformed;
  }
  void Unmappable() {
    *out++ = kReplacement;
    ++unmappable;
  }
  // A code of the encoder's table: false for 0, which stands for no GBK code.
  bool Code(std::uint16_t gbk) {
    if (gbk >= 0x100) {
      out[0] = static_cast<char>(gbk >> 8);
      out[1] = static_cast<char>(gbk & 0xFF);
      out += 2;
    } else if (gbk != 0) {
      *out++ = static_cast<char>(gbk);
    }
    return gbk != 0;
  }
  // A code point from U+0080 to U+FFFF, not a surrogate.
  void Bmp(char32_t code) {
    if (!Code(table[code])) Unmappable();
  }
  // Any code point but a surrogate.
  void Character(char32_t code) {
    if (code < 0x80) return Ascii(static_cast<unsigned char>(code));
    if (code < 0x10000) return Bmp(code);
    Unmappable();  // GBK holds nothing beyond U+FFFF
  }
};

// Writes UTF-8, which holds every character.
struct Utf8Out {
  char* out;
  std::uint64_t unmappable = 0, malformed = 0;

  void Ascii(unsigned char byte) { *out++ = static_cast<char>(byte); }
  void Bad() {
    *out++ = kReplacement;
    ++malformed;
  }
  void Bmp(char32_t code) { out += utf8::Encode(code, out); }
  void Character(char32_t code) { out += utf8::Encode(code, out); }
  // A character of two or three bytes, packed as PackUtf8 packs it.
  void Packed(std::uint32_t packed) {
    out[0] = static_cast<char>(packed);
    out[1] = static_cast<char>(packed >> 8);
    if (packed >> 24 == 3) out[2] = static_cast<char>(packed >> 16);
    out += packed >> 24;
  }
  // The bytes of a well-formed UTF-8 character, as they are.
  void Copy(const unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(bytes[i]);
    out += length;
  }
};

// Each Decode* reads [in, in + size) into the writer and returns the bytes read: all of
// them unless a character is cut by the end and more is to come (!last).

template <typename Out>
size_t DecodeUtf8(const unsigned char* in, size_t size, bool last, Out& writer) {
  constexpr bool kCopy = std::is_same_v<Out, Utf8Out>;
  Out w = writer;
  size_t i = 0;
  while (i < size) {
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      w.Ascii(lead);
      ++i;
      continue;
    }
    if ((lead & 0xF0) == 0xE0 && size - i >= 3) {  // most of a Chinese text
      const unsigned char second = in[i + 1], third = in[i + 2];
      const char32_t code = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
      if (utf8::IsContinuation(second) && utf8::IsContinuation(third) && code >= 0x800 &&
          !IsSurrogate(code)) {
        if constexpr (kCopy) {
          w.Copy(in + i, 3);
        } else {
          w.Bmp(code);
        }
        i += 3;
        continue;
      }
    }
    const utf8::Next next = utf8::NextCharacter(in + i, size - i);
    if (next.step == utf8::Step::Cut && !last) break;
    if (next.step != utf8::Step::Character) {
      w.Bad();
      ++i;
      continue;
    }
    if constexpr (kCopy) {
      w.Copy(in + i, next.length);
    } else {
      w.Character(utf8::Decode(in + i, next.length));
    }
    i += next.length;
  }
  writer = w;
  return i;
}

template <bool kBigEndian, typename Out>
size_t DecodeUtf16(const unsigned char* in, size_t size, bool last, Out& writer) {
  Out w = writer;
  auto unit = [in](size_t k) -> char32_t {
    return kBigEndian ? in[2 * k] << 8 | in[2 * k + 1] : in[2 * k] | in[2 * k + 1] << 8;
  };
  auto isLow = [](char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; };
  size_t units = size / 2;
  // A high surrogate at the end waits for the low one that may follow.
  if (!last && units > 0 && IsSurrogate(unit(units - 1)) && !isLow(unit(units - 1))) --units;
  for (size_t k = 0; k < units; ++k) {
    const char32_t code = unit(k);
    if (code < 0x80) {
      w.Ascii(static_cast<unsigned char>(code));
    } else if (!IsSurrogate(code)) {
      w.Bmp(code);
    } else if (!isLow(code) && k + 1 < units && isLow(unit(k + 1))) {
      w.Character(0x10000 + ((code - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
      ++k;
    } else {
      w.Bad();
    }
  }
  size_t read = 2 * units;
  if (last && size % 2 == 1) {  // an odd last byte is no code unit
    w.Bad();
    read = size;
  }
  writer = w;
  return read;
}

// Code page 936 read back: the code points of every double-byte code (0: none) and of the
// single byte 0x80.
struct GbkDecoding {
  std::array<char16_t, 0x10000> pairs{};  // lead << 8 | trail
  // The same characters in UTF-8: their bytes from the lowest, and their count in the top
  // byte; one look-up per character for a text on its way to UTF-8.
  std::array<std::uint32_t, 0x10000> utf8Pairs{};
  char16_t euro = 0;
};

const GbkDecoding& GbkTable() {
  static const std::unique_ptr<GbkDecoding> table = [] {
    auto decoding = std::make_unique<GbkDecoding>();
    auto forEachPair = [](auto&& visit) {
      for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
          if (gb18030::IsTrail(static_cast<unsigned char>(trail))) visit(lead, trail);
        }
      }
    };
    std::string all;
    forEachPair([&](unsigned lead, unsigned trail) {
      all += static_cast<char>(lead);
      all += static_cast<char>(trail);
    });
    const std::u16string units = cp936::ToUtf16(all);  // one unit per pair
    size_t k = 0;
    forEachPair([&](unsigned lead, unsigned trail) {
      const char16_t unit = k < units.size() ? units[k++] : cp936::kReplacement;
      decoding->pairs[lead << 8 | trail] = unit == cp936::kReplacement ? 0 : unit;
    });
    for (size_t pair = 0; pair < decoding->pairs.size(); ++pair) {
      char bytes[4] = {};
      const std::uint32_t length = static_cast<std::uint32_t>(
          decoding->pairs[pair] >= 0x80 ? utf8::Encode(decoding->pairs[pair], bytes) : 0);
      if (length == 2 || length == 3) {
        decoding->utf8Pairs[pair] = length << 24 | static_cast<unsigned char>(bytes[2]) << 16 |
                                    static_cast<unsigned char>(bytes[1]) << 8 |
                                    static_cast<unsigned char>(bytes[0]);
      }
    }
    const char16_t euro = cp936::ToUtf16("\x80")[0];
    decoding->euro = euro == cp936::kReplacement ? 0 : euro;
    return decoding;
  }();
  return *table;
}

template <typename Out>
size_t DecodeGbk(const unsigned char* in, size_t size, bool last, Out& writer) {
  const GbkDecoding& table = GbkTable();
  Out w = writer;
  size_t i = 0;
  while (i < size) {
    const unsigned char byte = in[i];
    if (byte < 0x80) {
      w.Ascii(byte);
      ++i;
    } else if (!gb18030::IsLead(byte)) {  // 0x80 or 0xFF
      if (byte == 0x80 && table.euro) {
        w.Bmp(table.euro);
      } else {
        w.Bad();
      }
      ++i;
    } else if (i + 1 == size) {
      if (!last) break;
      w.Bad();
      ++i;
    } else {
      // Looked up before the trail byte is tested: trail bytes fall on both sides of 0x7F at
      // random, and a test of the two ranges is a branch the processor cannot predict.
      const unsigned pair = byte << 8 | in[i + 1];
      if constexpr (std::is_same_v<Out, Utf8Out>) {
        if (const std::uint32_t packed = table.utf8Pairs[pair]) {
          w.Packed(packed);
          i += 2;
          continue;
        }
      }
      if (const char16_t code = table.pairs[pair]) {
        w.Character(code);
        i += 2;
      } else {
        w.Bad();  // a whole code without a character, or a lead byte without its trail
        i += gb18030::IsTrail(in[i + 1]) ? 2 : 1;
      }
    }
  }
  writer = w;
  return i;
}

// Runs a decoder over in, writing at out; adds to counts.
template <typename Out, typename Decode>
Transcoder::Progress Run(std::string_view in, bool last, char* out, TranscodeCounts& counts,
                         Decode decode) {
  Out writer{out};
  const size_t read =
      decode(reinterpret_cast<const unsigned char*>(in.data()), in.size(), last, writer);
  counts.unmappable += writer.unmappable;
  counts.malformed += writer.malformed;
  return {read, static_cast<size_t>(writer.out - out)};
}

// Big5 and HKSCS: a lead byte 0x81-0xFE and a trail byte 0x40-0x7E or 0xA1-0xFE.
constexpr bool IsBig5Trail(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// GB18030's four-byte codes by their place in the sequence 81 30 81 30, 81 30 81 31, ...:
// the first kGb18030BmpCodes are characters up to U+FFFF, in an order of the standard's own;
// from kGb18030Supplementary on they are U+10000 on, in order.
constexpr size_t kGb18030BmpCodes = 39420;
constexpr size_t kGb18030Supplementary = 189000;  // 90 30 81 30

constexpr size_t FourByteIndex(const unsigned char* p) {
  return (((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 126 + (p[2] - 0x81u)) * 10 + (p[3] - 0x30u);
}

}  // namespace

// What a code of GB18030, Big5 or HKSCS stands for, 0 where it stands for nothing: the code
// points of the single bytes 0x80-0xFF, of every lead << 8 | trail, and of GB18030's four-byte
// codes up to U+FFFF. Read once from iconv, so that every code reads as the C library reads it,
// but at the speed of a table walk.
struct DoubleByteCodes {
  std::array<char32_t, 0x80> singles{};
  std::array<char32_t, 0x10000> pairs{};
  // The GBK code of every pair that is one character GBK holds, 0 for the others: one look-up
  // instead of two for a text on its way to GBK.
  std::array<std::uint16_t, 0x10000> gbkPairs{};
  std::vector<char32_t> fourByte;  // GB18030
  // Codes of two characters (in HKSCS: Ê̄, Ê̌, ê̄, ê̌): pairs holds kSequence + their index.
  static constexpr char32_t kSequence = 0x110000;
  std::vector<std::array<char32_t, 2>> sequences;
};

namespace {

// The code points iconv reads from code (one code), none when it reads no whole character.
std::u32string ReadCode(Iconv& iconv, std::string_view code) {
  std::array<wchar_t, 4> codes{};
  const char* in = code.data();
  size_t inLeft = code.size();
  char* out = reinterpret_cast<char*>(codes.data());
  size_t outLeft = sizeof(codes);
  const bool read = iconv.Convert(in, inLeft, out, outLeft) != static_cast<size_t>(-1);
  const size_t count = (sizeof(codes) - outLeft) / sizeof(wchar_t);
  iconv.Flush(out, outLeft);  // back to the initial state for the next code
  if (!read || inLeft != 0 || count == 0) return {};
  return std::u32string(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(count));
}

std::unique_ptr<DoubleByteCodes> ReadCodes(TextEncoding encoding) {
  Iconv iconv("WCHAR_T", IconvName(encoding));
  if (!iconv.IsOpen()) return nullptr;
  auto codes = std::make_unique<DoubleByteCodes>();
  auto store = [&codes](const std::u32string& read) -> char32_t {
    if (read.size() == 1) return read[0];
    if (read.size() != 2) return 0;
    codes->sequences.push_back({read[0], read[1]});
    return DoubleByteCodes::kSequence + static_cast<char32_t>(codes->sequences.size() - 1);
  };
  const bool gb18030 = encoding == TextEncoding::Gb18030;
  for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
    // A byte that stands alone reads as a character before a line end.
    const std::u32string read = ReadCode(iconv, std::string{static_cast<char>(byte), '\n'});
    if (read.size() == 2 && read[1] == U'\n') codes->singles[byte - 0x80] = read[0];
  }
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const auto t = static_cast<unsigned char>(trail);
      if (gb18030 ? gb18030::IsTrail(t) : IsBig5Trail(t)) {
        codes->pairs[lead << 8 | trail] =
            store(ReadCode(iconv, std::string{static_cast<char>(lead), static_cast<char>(trail)}));
      }
    }
  }
  const cp936::EncodeTable& encoder = cp936::Encoder();
  for (size_t pair = 0; pair < codes->pairs.size(); ++pair) {
    const char32_t code = codes->pairs[pair];
    if (code < 0x10000 && !IsSurrogate(code)) codes->gbkPairs[pair] = encoder[code];
  }
  if (gb18030) {
    codes->fourByte.resize(kGb18030BmpCodes);
    for (size_t index = 0; index < kGb18030BmpCodes; ++index) {
      const char code[] = {
          static_cast<char>(0x81 + index / 12600), static_cast<char>(0x30 + index / 1260 % 10),
          static_cast<char>(0x81 + index / 10 % 126), static_cast<char>(0x30 + index % 10)};
      codes->fourByte[index] = store(ReadCode(iconv, std::string_view(code, 4)));
    }
  }
  return codes;
}

// The tables of encoding (GB18030, Big5 or Big5-HKSCS), read when first asked for; null when
// the C library cannot read it.
const DoubleByteCodes* CodesOf(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Gb18030: {
      static const std::unique_ptr<DoubleByteCodes> codes = ReadCodes(encoding);
      return codes.get();
    }
    case TextEncoding::Big5: {
      static const std::unique_ptr<DoubleByteCodes> codes = ReadCodes(encoding);
      return codes.get();
    }
    case TextEncoding::Big5Hkscs: {
      static const std::unique_ptr<DoubleByteCodes> codes = ReadCodes(encoding);
      return codes.get();
    }
    default: return nullptr;
  }
}

// Writes what a code read from a table stands for: nothing (a bad code), a character or two.
// Inlined, so that the writer of a decoding loop stays in registers.
template <typename Out>
[[gnu::always_inline]] inline void PutCode(Out& w, const DoubleByteCodes& codes, char32_t code) {
  if (code == 0) return w.Bad();
  if (code < DoubleByteCodes::kSequence) return w.Character(code);
  for (const char32_t part : codes.sequences[code - DoubleByteCodes::kSequence]) {
    w.Character(part);
  }
}

// Writes what the pair lead << 8 | trail stands for, if it is a code with a character: false
// leaves it to the caller. Looked up before the trail byte is tested: trail bytes fall into the
// ranges of a code at random, and a test of the ranges is a branch the processor cannot
// predict.
template <typename Out>
[[gnu::always_inline]] inline bool TryPair(Out& w, const DoubleByteCodes& codes, unsigned pair) {
  if constexpr (std::is_same_v<Out, GbkOut>) {
    if (w.Code(codes.gbkPairs[pair])) return true;
  }
  const char32_t code = codes.pairs[pair];
  if (code) PutCode(w, codes, code);
  return code != 0;
}

template <typename Out>
size_t DecodeBig5(const DoubleByteCodes& codes, const unsigned char* in, size_t size, bool last,
                  Out& writer) {
  Out w = writer;
  size_t i = 0;
  while (i < size) {
    const unsigned char byte = in[i];
    if (byte < 0x80) {
      w.Ascii(byte);
      ++i;
    } else if (!gb18030::IsLead(byte)) {  // 0x80 or 0xFF
      PutCode(w, codes, codes.singles[byte - 0x80]);
      ++i;
    } else if (i + 1 == size) {
      if (!last) break;
      w.Bad();
      ++i;
    } else if (TryPair(w, codes, byte << 8 | in[i + 1])) {
      i += 2;
    } else {
      w.Bad();  // a whole code without a character, or a lead byte without its trail
      i += IsBig5Trail(in[i + 1]) ? 2 : 1;
    }
  }
  writer = w;
  return i;
}

template <typename Out>
size_t DecodeGb18030(const DoubleByteCodes& codes, const unsigned char* in, size_t size, bool last,
                     Out& writer) {
  Out w = writer;
  size_t i = 0;
  while (i < size) {
    const unsigned char byte = in[i];
    if (byte < 0x80) {
      w.Ascii(byte);
      ++i;
      continue;
    }
    if (i + 1 < size && TryPair(w, codes, byte << 8 | in[i + 1])) {
      i += 2;
      continue;
    }
    const size_t length = gb18030::CharacterLength(in + i, size - i);
    if (length == 0 && !last) break;
    if (length == 2) {
      w.Bad();  // a code without a character
    } else if (length == 4) {
      const size_t index = FourByteIndex(in + i);
      if (index < kGb18030BmpCodes) {
        PutCode(w, codes, codes.fourByte[index]);
      } else if (index >= kGb18030Supplementary && index - kGb18030Supplementary < 0x100000) {
        w.Character(static_cast<char32_t>(0x10000 + index - kGb18030Supplementary));
      } else {
        w.Bad();
      }
    } else {  // a byte that starts no code, or one that the end cuts off
      PutCode(w, codes, codes.singles[byte - 0x80]);
    }
    i += length == 0 ? 1 : length;
  }
  writer = w;
  return i;
}

}  // namespace

Transcoder::Transcoder(TextEncoding source, ConversionTarget target)
    : source_(source), target_(target), codes_(CodesOf(source)) {}

bool Transcoder::IsReady() const {
  return codes_ || !(source_ == TextEncoding::Gb18030 || source_ == TextEncoding::Big5 ||
                     source_ == TextEncoding::Big5Hkscs);
}

std::size_t Transcoder::MaxOutputSize(std::size_t inputSize) const {
  // The most target bytes one source byte can give: GBK 0x80 is € (three bytes of UTF-8); two
  // bytes of HKSCS may be two characters (Ê̄: four bytes of UTF-8, three of GBK for ê̄) or one
  // beyond U+FFFF; a UTF-16 unit may take three bytes of UTF-8; Big5 0x80 is U+0080 (two).
  size_t factor = 1;
  if (target_ == ConversionTarget::Utf8) {
    factor = source_ == TextEncoding::Gbk ? 3 : source_ == TextEncoding::Utf8 ? 1 : 2;
  } else if (source_ == TextEncoding::Big5Hkscs) {
    factor = 2;
  }
  return inputSize * factor;
}

Transcoder::Progress Transcoder::Convert(std::string_view in, bool last, char* out) {
  const bool toGbk = target_ == ConversionTarget::Gbk;
  switch (source_) {
    case TextEncoding::Gbk:
      if (toGbk) {
        std::copy(in.begin(), in.end(), out);
        return {in.size(), in.size()};
      }
      return Run<Utf8Out>(in, last, out, counts_, DecodeGbk<Utf8Out>);
    case TextEncoding::Utf8:
      if (toGbk) return Run<GbkOut>(in, last, out, counts_, DecodeUtf8<GbkOut>);
      return Run<Utf8Out>(in, last, out, counts_, DecodeUtf8<Utf8Out>);
    case TextEncoding::Utf16Le:
      if (toGbk) return Run<GbkOut>(in, last, out, counts_, DecodeUtf16<false, GbkOut>);
      return Run<Utf8Out>(in, last, out, counts_, DecodeUtf16<false, Utf8Out>);
    case TextEncoding::Utf16Be:
      if (toGbk) return Run<GbkOut>(in, last, out, counts_, DecodeUtf16<true, GbkOut>);
      return Run<Utf8Out>(in, last, out, counts_, DecodeUtf16<true, Utf8Out>);
    case TextEncoding::Gb18030:
    case TextEncoding::Big5:
    case TextEncoding::Big5Hkscs: break;
  }
  if (!codes_) return {0, 0};
  const DoubleByteCodes& codes = *codes_;
  const bool gb18030 = source_ == TextEncoding::Gb18030;
  auto decode = [&codes, gb18030](const unsigned char* p, size_t n, bool l, auto& w) {
    return gb18030 ? DecodeGb18030(codes, p, n, l, w) : DecodeBig5(codes, p, n, l, w);
  };
  if (toGbk) return Run<GbkOut>(in, last, out, counts_, decode);
  return Run<Utf8Out>(in, last, out, counts_, decode);
}

std::size_t Transcoder::Convert(std::string_view in, bool last, std::string& out) {
  const size_t start = out.size();
  out.resize(start + MaxOutputSize(in.size()));
  const Progress progress = Convert(in, last, out.data() + start);
  out.resize(start + progress.written);
  return progress.read;
}

std::string DecodeToUtf8(std::string_view text, TextEncoding encoding) {
  Transcoder transcoder(encoding, ConversionTarget::Utf8);
  std::string out;
  transcoder.Convert(text, true, out);
  return out;
}

std::optional<std::string> EncodeUtf8(std::string_view utf8, TextEncoding encoding) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  for (size_t i = 0; i < utf8.size();) {
    const utf8::Next next = utf8::NextCharacter(bytes + i, utf8.size() - i);
    if (next.step != utf8::Step::Character) return std::nullopt;
    i += next.length;
  }
  if (encoding == TextEncoding::Utf8) return std::string(utf8);
  Iconv iconv(IconvName(encoding), "UTF-8");
  if (!iconv.IsOpen()) return std::nullopt;
  // No encoding takes more than four bytes for a character, nor twice its UTF-8 length.
  std::string out(utf8.size() * 2 + 4, '\0');
  const char* in = utf8.data();
  size_t left = utf8.size();
  char* end = out.data();
  size_t room = out.size();
  if (iconv.Convert(in, left, end, room) == static_cast<size_t>(-1)) return std::nullopt;
  iconv.Flush(end, room);
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

}  // namespace qinghe
