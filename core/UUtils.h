// Small text and file routines shared by the engines and the dialogs. Strings are GBK
// byte strings; paths are native paths.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "CodePage.h"

class TUtils {
 public:
  TUtils() = delete;

  // n delimiters give n+1 items; the empty text gives no item.
  static std::vector<std::string> SplitString(std::string_view text, char delimiter);

  // Size of the file in bytes (64-bit), or -1 when it cannot be opened for reading.
  static std::int64_t FileSizeOf(const std::filesystem::path& file);

  // "0 KB", "1 KB", "1,000 KB", "1.50 MB"... as a reader of file lists expects.
  static std::string FormatFileSize(const std::filesystem::path& file);
  static std::string FormatSize(std::int64_t size);

  // Removes " * / : < > ? \ | outside double-byte characters, then trims bytes up to 0x20.
  static std::string CleanFileName(std::string_view name);

  static bool IsLeadByte(unsigned char byte) { return qinghe::cp936::IsLeadByte(byte); }

  // Removes bytes up to 0x20 at both ends.
  static std::string_view Trim(std::string_view text);
};
