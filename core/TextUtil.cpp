/*
 * Trims blank and control bytes, parses a strict 32-bit integer, and writes a file size as whole
 * kilobytes or as megabytes with two decimals.
 */
#include "TextUtil.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace qinghe {

std::string_view Trim(std::string_view text) {
  // The unsigned cast keeps GBK bytes of 0x80 and above, negative as char, from counting as blank.
  auto blank = [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + (ch - '0');
    // One past the maximum is let through so that "-2147483648" parses, and stopping early keeps
    // long digit strings from overflowing; "2147483648" passes here but is refused after the sign
    // is applied.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string FormatSize(std::int64_t size) {
  if (size < 0) return "无法读取";
  const double megabytes = static_cast<double>(size) / 1024 / 1024;
  char text[64];
  // Exactly 1048576 bytes is not above one megabyte, so it is written as "1,024 KB".
  if (megabytes > 1) {
    // Integer arithmetic on hundredths keeps the text free of the process locale.
    const long long hundredths = std::llround(megabytes * 100);
    std::snprintf(text, sizeof text, "%lld.%02lld MB", hundredths / 100, hundredths % 100);
    return text;
  }
  if (size == 0) return "0 KB";
  // Sizes from 1 to 1023 would round to 0 KB, so they show as 1 KB.
  if (size < 1024) return "1 KB";
  // Whole kilobytes, halves away from zero, thousands grouped with a comma.
  const long long kilobytes = std::llround(static_cast<double>(size) / 1024);
  const int length = std::snprintf(text, sizeof text, "%lld", kilobytes);
  std::string grouped;
  for (int i = 0; i < length; ++i) {
    // A comma goes before every digit with a multiple of three digits after it: "1536" gives
    // "1,536".
    if (i > 0 && (length - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(text[i]);
  }
  return grouped + " KB";
}

}  // namespace qinghe
