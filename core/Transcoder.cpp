#include "Transcoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <type_traits>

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
  // A code point from U+0080 to U+FFFF, not a surrogate.
  void Bmp(char32_t code) {
    const std::uint16_t gbk = table[code];
    if (gbk >= 0x100) {
      out[0] = static_cast<char>(gbk >> 8);
      out[1] = static_cast<char>(gbk & 0xFF);
      out += 2;
    } else if (gbk != 0) {
      *out++ = static_cast<char>(gbk);
    } else {
      Unmappable();
    }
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
    } else if (gb18030::IsTrail(in[i + 1])) {
      const char16_t code = table.pairs[byte << 8 | in[i + 1]];
      if (code) {
        w.Character(code);
      } else {
        w.Bad();
      }
      i += 2;
    } else {
      w.Bad();
      ++i;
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

// The length of the code that [p, p + left) begins with, as far as its bytes tell (whether
// it is assigned or not): 1 for a byte that starts none, 0 when the end cuts it off.
size_t CodeLength(TextEncoding encoding, const unsigned char* p, size_t left) {
  if (encoding == TextEncoding::Gb18030) return gb18030::CharacterLength(p, left);
  // Big5: a lead byte 0x81-0xFE and a trail byte 0x40-0x7E or 0xA1-0xFE.
  if (!gb18030::IsLead(p[0])) return 1;
  if (left < 2) return 0;
  const unsigned char trail = p[1];
  return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE) ? 2 : 1;
}

// Writes code points at out and returns the end of what it wrote.
template <typename Out>
char* PutCharacters(const wchar_t* codes, size_t count, char* out, TranscodeCounts& counts) {
  Out w{out};
  for (size_t i = 0; i < count; ++i) {
    const auto code = static_cast<char32_t>(codes[i]);
    if (code > 0x10FFFF || IsSurrogate(code)) {  // no character: never from glibc
      w.Bad();
    } else {
      w.Character(code);
    }
  }
  counts.unmappable += w.unmappable;
  counts.malformed += w.malformed;
  return w.out;
}

}  // namespace

Transcoder::Transcoder(TextEncoding source, ConversionTarget target)
    : source_(source), target_(target) {
  if (source == TextEncoding::Gb18030 || source == TextEncoding::Big5 ||
      source == TextEncoding::Big5Hkscs) {
    iconv_ = std::make_unique<Iconv>("WCHAR_T", IconvName(source));
    codes_.resize(kWideBatch);
  }
}

Transcoder::~Transcoder() = default;

bool Transcoder::IsReady() const {
  return !iconv_ || iconv_->IsOpen();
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
  return ConvertWithIconv(in, last, out);
}

std::size_t Transcoder::Convert(std::string_view in, bool last, std::string& out) {
  const size_t start = out.size();
  out.resize(start + MaxOutputSize(in.size()));
  const Progress progress = Convert(in, last, out.data() + start);
  out.resize(start + progress.written);
  return progress.read;
}

Transcoder::Progress Transcoder::ConvertWithIconv(std::string_view in, bool last, char* out) {
  if (!IsReady()) return {0, 0};
  char* const start = out;
  auto put = [&](const char* end) {
    const size_t count =
        static_cast<size_t>(end - reinterpret_cast<char*>(codes_.data())) / sizeof(wchar_t);
    out = target_ == ConversionTarget::Gbk
              ? PutCharacters<GbkOut>(codes_.data(), count, out, counts_)
              : PutCharacters<Utf8Out>(codes_.data(), count, out, counts_);
  };
  const char* p = in.data();
  size_t left = in.size();
  while (left > 0) {
    char* end = reinterpret_cast<char*>(codes_.data());
    size_t room = codes_.size() * sizeof(wchar_t);
    const bool stopped = iconv_->Convert(p, left, end, room) == static_cast<size_t>(-1);
    const int error = stopped ? errno : 0;
    put(end);
    if (!stopped || error == E2BIG) continue;
    // p is at a code iconv cannot read (EILSEQ), or one cut off by the end (EINVAL).
    const auto* bytes = reinterpret_cast<const unsigned char*>(p);
    size_t length = CodeLength(source_, bytes, left);
    if ((length == 0 || error == EINVAL) && !last) break;
    if (length == 0) length = 1;
    *out++ = kReplacement;
    ++counts_.malformed;
    p += length;
    left -= length;
  }
  if (last) {
    char* end = reinterpret_cast<char*>(codes_.data());
    size_t room = codes_.size() * sizeof(wchar_t);
    iconv_->Flush(end, room);
    put(end);
  }
  return {static_cast<size_t>(p - in.data()), static_cast<size_t>(out - start)};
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
