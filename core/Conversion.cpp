#include "Conversion.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "CodePage.h"
#include "FileIo.h"
#include "Messages.h"
#include "TextLines.h"

namespace qinghe {
namespace {

using cp936::kDefaultChar;

size_t MarkLength(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return 3;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: return 2;
    default: break;
  }
  return 0;
}

std::uint16_t SwapByteOrder(std::uint16_t value) {
  return static_cast<std::uint16_t>(value << 8 | value >> 8);
}

// Writes the GBK bytes of code units. Lives in local variables during a decoding loop so
// that its pointer stays in a register (stores through char* could touch any member).
struct GbkWriter {
  char* out;
  bool afterHighSurrogate;
  const std::uint16_t* table = cp936::Encoder().data();

  void PutAscii(unsigned char byte) {
    *out++ = static_cast<char>(byte);
    afterHighSurrogate = false;
  }

  void PutUnmappable() {
    *out++ = kDefaultChar;
    afterHighSurrogate = false;
  }

  // A surrogate pair is one character, so it gives one '?'; a lone surrogate gives one too.
  void Put(std::uint16_t unit) {
    if (unit < 0x80) return PutAscii(static_cast<unsigned char>(unit));
    if (static_cast<std::uint16_t>(unit - 0xD800) < 0x800) {
      const bool low = unit >= 0xDC00;
      if (!(low && afterHighSurrogate)) *out++ = kDefaultChar;
      afterHighSurrogate = !low;
      return;
    }
    afterHighSurrogate = false;
    const std::uint16_t code = table[unit];
    if (code >= 0x100) {
      out[0] = static_cast<char>(code >> 8);
      out[1] = static_cast<char>(code & 0xFF);
      out += 2;
    } else {
      *out++ = code ? static_cast<char>(code) : kDefaultChar;
    }
  }
};

constexpr bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// A byte of 0x80 or more leads a sequence of three bytes when its bit 0x20 is set, else of
// two, whose code unit is the low 16 bits of its value: overlong forms and surrogates pass,
// and so does a continuation byte in lead position. A valid four-byte sequence
// (U+10000-U+10FFFF) is one character beyond the BMP. Returns the bytes read; malformed
// when a continuation byte is not 0x80-0xBF, or the text ends inside a sequence.
size_t DecodeUtf8(const unsigned char* in, size_t size, bool last, GbkWriter& writer,
                  bool& malformed) {
  GbkWriter w = writer;  // a local copy stays in registers
  size_t i = 0;
  while (i < size) {
    const unsigned char lead = in[i];
    if (lead < 0x80) {
      w.PutAscii(lead);
      ++i;
      continue;
    }
    const size_t left = size - i;
    if ((lead & 0xF0) == 0xE0 && left >= 3) {  // most of a Chinese text
      if (!IsContinuation(in[i + 1]) || !IsContinuation(in[i + 2])) {
        malformed = true;
        break;
      }
      w.Put(static_cast<std::uint16_t>((lead & 0x0Fu) << 12 | (in[i + 1] & 0x3Fu) << 6 |
                                       (in[i + 2] & 0x3Fu)));
      i += 3;
      continue;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
      if (left < 4 && !last) break;  // wait for the rest of a possible four-byte character
      if (left >= 4 && IsContinuation(in[i + 1]) && IsContinuation(in[i + 2]) &&
          IsContinuation(in[i + 3])) {
        const std::uint32_t code = (lead & 0x07u) << 18 | (in[i + 1] & 0x3Fu) << 12 |
                                   (in[i + 2] & 0x3Fu) << 6 | (in[i + 3] & 0x3Fu);
        if (code >= 0x10000 && code <= 0x10FFFF) {
          w.PutUnmappable();
          i += 4;
          continue;
        }
      }
    }
    const size_t length = lead & 0x20 ? 3 : 2;
    if (left < length) {
      malformed = last;
      break;
    }
    const unsigned char second = in[i + 1];
    const unsigned char third = length == 3 ? in[i + 2] : 0x80;
    if (!IsContinuation(second) || !IsContinuation(third)) {
      malformed = true;
      break;
    }
    const std::uint32_t value = length == 3
                                    ? (lead & 0x3Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu)
                                    : (lead & 0x3Fu) << 6 | (second & 0x3Fu);
    w.Put(static_cast<std::uint16_t>(value & 0xFFFF));
    i += length;
  }
  writer = w;
  return i;
}

// A trailing odd byte forms no code unit and is dropped.
template <bool kBigEndian>
size_t DecodeUtf16(const unsigned char* in, size_t size, bool last, GbkWriter& writer) {
  GbkWriter w = writer;  // a local copy stays in registers
  const size_t units = size / 2;
  for (size_t i = 0; i < units; ++i) {
    const auto unit = static_cast<std::uint16_t>(in[2 * i] | in[2 * i + 1] << 8);
    w.Put(kBigEndian ? SwapByteOrder(unit) : unit);
  }
  writer = w;
  return last ? size : units * 2;
}

// Decodes the text after the mark into GBK, piece by piece as the file is read, or in place:
// no code unit gives more GBK bytes than it took to read, so the output never overtakes
// the input. A character GBK cannot hold becomes one '?'.
class GbkDecoder {
 public:
  explicit GbkDecoder(TextEncoding encoding) : encoding_(encoding) {}

  // Decodes the whole characters at the front of [in, in + size) into out, which has room
  // for size bytes (out may be in), and moves out on. Bytes of a character cut by the end
  // of the piece stay unread unless last says that nothing follows. Returns the bytes read.
  size_t Decode(const char* in, size_t size, bool last, char*& out) {
    GbkWriter w{out, afterHighSurrogate_};
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    size_t read = 0;
    if (encoding_ == TextEncoding::Utf8) {
      read = DecodeUtf8(bytes, size, last, w, malformed_);
    } else if (encoding_ == TextEncoding::Utf16Le) {
      read = DecodeUtf16<false>(bytes, size, last, w);
    } else {
      read = DecodeUtf16<true>(bytes, size, last, w);
    }
    out = w.out;
    afterHighSurrogate_ = w.afterHighSurrogate;
    return read;
  }

  // UTF-8 that ended inside a sequence or had a bad continuation byte: the text is lost.
  bool malformed() const { return malformed_; }

 private:
  const TextEncoding encoding_;
  bool afterHighSurrogate_ = false;
  bool malformed_ = false;
};

// Fills buffer from fd as far as the file goes; the bytes read, or -1 with errno set.
ssize_t ReadFull(int fd, char* buffer, size_t size) {
  size_t filled = 0;
  while (filled < size) {
    const ssize_t n = ::read(fd, buffer + filled, size - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(filled);
}

}  // namespace

TextEncoding EncodingOfMark(std::string_view header) {
  if (header.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8;
  if (header.starts_with("\xFF\xFE")) return TextEncoding::Utf16Le;
  if (header.starts_with("\xFE\xFF")) return TextEncoding::Utf16Be;
  return TextEncoding::Gbk;
}

Status CheckConversionSource(const std::filesystem::path& source) {
  std::error_code error;
  if (std::filesystem::is_regular_file(source, error)) return {};
  return Status::Refusal(source, messages::kConvertSourceMissing);
}

Status ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target) try {
  constexpr size_t kChunk = kConversionChunk;
  auto readFailure = [&](int error) { return Status::ReadError(source, error); };
  // The target is locked before the source is opened: converted in place, it is read only
  // once no other run is rewriting it.
  FileReplacement replacement(target);
  if (Status locked = replacement.Lock(); !locked.ok()) return locked;
  const UniqueFd fd(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return readFailure(errno);
  ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);  // a larger read-ahead
  if (Status opened = replacement.Open(); !opened.ok()) return opened;

  // in[begin, end) holds what was read but not yet decoded: the rest of a character cut
  // by the end of a chunk, then the next chunk.
  std::string in(kChunk + 4, '\0'), decoded(kChunk + 4, '\0'), out;
  out.reserve(kChunk + kChunk / 16);
  ssize_t n = ReadFull(fd.get(), in.data(), kChunk);
  if (n < 0) return readFailure(errno);
  const TextEncoding encoding = EncodingOfMark(std::string_view(in.data(), std::min<size_t>(n, 3)));
  GbkDecoder decoder(encoding);
  LineNormalizer normalizer;
  const size_t mark = MarkLength(encoding);
  size_t begin = mark, end = static_cast<size_t>(n);
  std::uint64_t total = end, written = 0;
  for (;;) {
    const bool last = n < static_cast<ssize_t>(kChunk);
    std::string_view text(in.data() + begin, end - begin);
    if (encoding != TextEncoding::Gbk) {
      char* decodedEnd = decoded.data();
      begin += decoder.Decode(text.data(), text.size(), last, decodedEnd);
      if (decoder.malformed()) break;
      text = std::string_view(decoded.data(), static_cast<size_t>(decodedEnd - decoded.data()));
    } else {
      begin = end;
    }
    out.clear();
    normalizer.Append(text, out);
    if (last) normalizer.Finish(out);
    written += out.size();
    if (Status status = replacement.Write(out); !status.ok()) return status;
    if (last) break;
    std::memmove(in.data(), in.data() + begin, end - begin);
    end -= begin;
    begin = 0;
    if ((n = ReadFull(fd.get(), in.data() + end, kChunk)) < 0) return readFailure(errno);
    end += static_cast<size_t>(n);
    total += static_cast<size_t>(n);
  }
  if (decoder.malformed() || (total > mark && written == 0)) {
    return Status::Refusal(source, messages::kConvertUndecodable);
  }
  return replacement.Commit();
} catch (...) {  // no memory for the buffers
  return Status::FromCurrentException(Status::Action::Read, source);
}

}  // namespace qinghe
