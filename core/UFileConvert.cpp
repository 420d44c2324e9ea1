#include "UFileConvert.h"

#include <cerrno>
#include <new>

#include "CodePage.h"
#include "TextLines.h"

namespace {

using qinghe::cp936::kDefaultChar;

size_t MarkLength(TTxtEncoding encoding) {
  switch (encoding) {
    case teUtf8: return 3;
    case teUtf16LE:
    case teUtf16BE: return 2;
    case teAnsi: break;
  }
  return 0;
}

// Writes the GBK bytes of UTF-16 code units. The output may trail the input in the same
// buffer: no code unit gives more GBK bytes than it took to read. A surrogate pair is one
// character, so it gives one '?'; a lone surrogate gives one too.
class GbkWriter {
 public:
  explicit GbkWriter(char* out) : begin_(out), out_(out) {}

  void PutAscii(unsigned char byte) {
    *out_++ = static_cast<char>(byte);
    afterHighSurrogate_ = false;
  }

  void PutBeyondBmp() {
    *out_++ = kDefaultChar;
    afterHighSurrogate_ = false;
  }

  void Put(std::uint16_t unit) {
    if (unit < 0x80) return PutAscii(static_cast<unsigned char>(unit));
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      const bool low = unit >= 0xDC00;
      if (!(low && afterHighSurrogate_)) *out_++ = kDefaultChar;
      afterHighSurrogate_ = !low;
      return;
    }
    afterHighSurrogate_ = false;
    const std::uint16_t code = table_[unit];
    if (code == 0) {
      *out_++ = kDefaultChar;
    } else if (code < 0x100) {
      *out_++ = static_cast<char>(code);
    } else {
      out_[0] = static_cast<char>(code >> 8);
      out_[1] = static_cast<char>(code & 0xFF);
      out_ += 2;
    }
  }

  size_t size() const { return static_cast<size_t>(out_ - begin_); }

 private:
  const qinghe::cp936::EncodeTable& table_ = qinghe::cp936::Encoder();
  char* const begin_;
  char* out_;
  bool afterHighSurrogate_ = false;
};

constexpr bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// A byte of 0x80 or more leads a sequence of three bytes when its bit 0x20 is set, else of
// two; the code unit is the low 16 bits of the value (overlong forms and surrogates pass).
// A valid four-byte sequence (U+10000-U+10FFFF) is one character. False when the text
// ends inside a sequence or a continuation byte is not 0x80-0xBF.
bool DecodeUtf8(const unsigned char* in, const unsigned char* const end, GbkWriter& out) {
  while (in < end) {
    const unsigned char lead = *in;
    if (lead < 0x80) {
      out.PutAscii(lead);
      ++in;
      continue;
    }
    if (lead >= 0xF0 && lead <= 0xF4 && end - in >= 4 && IsContinuation(in[1]) &&
        IsContinuation(in[2]) && IsContinuation(in[3])) {
      const std::uint32_t code =
          (lead & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu);
      if (code >= 0x10000 && code <= 0x10FFFF) {
        out.PutBeyondBmp();
        in += 4;
        continue;
      }
    }
    const ptrdiff_t length = lead & 0x20 ? 3 : 2;
    if (end - in < length) return false;
    std::uint32_t value = lead & 0x3Fu;
    for (ptrdiff_t k = 1; k < length; ++k) {
      if (!IsContinuation(in[k])) return false;
      value = value << 6 | (in[k] & 0x3Fu);
    }
    out.Put(static_cast<std::uint16_t>(value & 0xFFFF));
    in += length;
  }
  return true;
}

// Whole code units only: a trailing odd byte forms none and is dropped.
template <bool kBigEndian>
void DecodeUtf16(const unsigned char* in, size_t units, GbkWriter& out) {
  for (size_t i = 0; i < units; ++i, in += 2) {
    const auto unit = static_cast<std::uint16_t>(in[0] | in[1] << 8);  // first byte low
    out.Put(kBigEndian ? TFileConvert::SwapByteOrder(unit) : unit);
  }
}

}  // namespace

TTxtEncoding TFileConvert::EncodingOfHeader(std::string_view header) {
  if (header.size() < 2) return teAnsi;
  if (header.substr(0, 2) == "\xEF\xBB" && header.size() > 2 && header[2] == '\xBF') return teUtf8;
  if (header.substr(0, 2) == "\xFF\xFE") return teUtf16LE;
  if (header.substr(0, 2) == "\xFE\xFF") return teUtf16BE;
  return teAnsi;
}

std::string TFileConvert::DecodeToAnsi(std::string bytes, TTxtEncoding encoding) {
  if (encoding == teAnsi) return bytes;
  const size_t mark = std::min(MarkLength(encoding), bytes.size());
  const auto* body = reinterpret_cast<const unsigned char*>(bytes.data()) + mark;
  const size_t bodySize = bytes.size() - mark;
  GbkWriter out(bytes.data());
  if (encoding == teUtf8) {
    if (!DecodeUtf8(body, body + bodySize, out)) return {};
  } else if (encoding == teUtf16LE) {
    DecodeUtf16<false>(body, bodySize / 2, out);
  } else {
    DecodeUtf16<true>(body, bodySize / 2, out);
  }
  bytes.resize(out.size());
  return bytes;
}

TAnsiText TFileConvert::ConvertToAnsiText(const std::filesystem::path& file) {
  TAnsiText result;
  try {
    std::string bytes;
    if ((result.failure = qinghe::ReadWholeFile(file, bytes))) return result;
    result.encoding = EncodingOfHeader(std::string_view(bytes).substr(0, 3));
    const size_t bodySize = bytes.size() - MarkLength(result.encoding);
    const std::string decoded = DecodeToAnsi(std::move(bytes), result.encoding);
    result.text = qinghe::NormalizeLines(decoded);
    result.undecodable = bodySize > 0 && result.text.empty();
  } catch (const std::bad_alloc&) {
    result.text.clear();
    result.failure = qinghe::FileFailure{file, qinghe::FileFailure::Action::Read, ENOMEM};
  }
  return result;
}

TConvertResult TFileConvert::ConvertFile(const std::filesystem::path& source,
                                         const std::filesystem::path& target) {
  TConvertResult result;
  TAnsiText loaded = ConvertToAnsiText(source);
  result.encoding = loaded.encoding;
  result.failure = std::move(loaded.failure);
  result.undecodable = loaded.undecodable;
  if (result.ok()) result.failure = qinghe::ReplaceFileContent(target, loaded.text);
  return result;
}

bool TFileConvert::ReadAsAnsi(const std::filesystem::path& file, std::vector<std::string>& lines,
                              TTxtEncoding& encoding) {
  try {
    std::string bytes;
    if (qinghe::ReadWholeFile(file, bytes)) return false;
    encoding = EncodingOfHeader(std::string_view(bytes).substr(0, 3));
    const std::string text = DecodeToAnsi(std::move(bytes), encoding);
    std::vector<std::string> result;
    for (const std::string_view line : qinghe::SplitLines(text)) result.emplace_back(line);
    lines = std::move(result);
    return true;
  } catch (...) {
    return false;
  }
}
