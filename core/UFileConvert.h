// Recognises the encoding of a text file by its byte-order mark and loads it as GBK text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FileIo.h"

// The encoding class of a file.
enum TTxtEncoding : unsigned char { teAnsi = 1, teUtf8 = 2, teUtf16LE = 3, teUtf16BE = 4 };

// The outcome of saving a file's text as GBK.
struct TConvertResult {
  qinghe::FileOutcome failure;  // reading the source or writing the target failed
  // Refused, nothing written: the source holds something after its mark but no line comes
  // of it (malformed UTF-8, or a text that starts with NUL); saving it would only destroy it.
  bool undecodable = false;
  TTxtEncoding encoding = teAnsi;
  bool ok() const { return !failure && !undecodable; }
};

class TFileConvert {
 public:
  TFileConvert() = delete;

  // EF BB BF is UTF-8, FF FE UTF-16LE, FE FF UTF-16BE; anything else (fewer than two bytes
  // included) is taken byte for byte.
  static TTxtEncoding EncodingOfHeader(std::string_view header);
  static std::uint16_t SwapByteOrder(std::uint16_t value) {
    return static_cast<std::uint16_t>(value << 8 | value >> 8);
  }

  // The whole content of a file (mark included) in GBK, decoded by its class; bytes is
  // reused for the result. UTF-8 that ends inside a sequence or has a continuation byte
  // outside 0x80-0xBF gives an empty text. Characters GBK cannot hold become one '?' each.
  static std::string DecodeToAnsi(std::string bytes, TTxtEncoding encoding);

  // ConvertFile reads the source this many bytes at a time.
  static constexpr size_t kReadChunk = 256 << 10;

  // Saves the text of source as GBK lines followed by CR LF, without a mark, in target. The
  // source is read whole before target is replaced (through a temporary file), so target may
  // be source itself.
  static TConvertResult ConvertFile(const std::filesystem::path& source,
                                    const std::filesystem::path& target);

  // Replaces lines with the GBK lines of file and sets encoding. False, with lines
  // untouched, when the file cannot be read.
  static bool ReadAsAnsi(const std::filesystem::path& file, std::vector<std::string>& lines,
                         TTxtEncoding& encoding);
};
