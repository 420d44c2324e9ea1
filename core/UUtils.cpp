#include "UUtils.h"

#include <cmath>
#include <cstdio>

#include "FileIo.h"

std::vector<std::string> TUtils::SplitString(std::string_view text, char delimiter) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  for (;;) {
    const size_t at = text.find(delimiter);
    if (at == std::string_view::npos) break;
    items.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  items.emplace_back(text);
  return items;
}

std::int64_t TUtils::FileSizeOf(const std::filesystem::path& file) {
  return qinghe::FileSize(file);
}

std::string TUtils::FormatFileSize(const std::filesystem::path& file) {
  const std::int64_t size = FileSizeOf(file);
  return size < 0 ? "无法读取" : FormatSize(size);
}

std::string TUtils::FormatSize(std::int64_t size) {
  const double megabytes = static_cast<double>(size) / 1024 / 1024;
  char text[64];
  if (megabytes > 1) {
    // Integer arithmetic on hundredths keeps the text free of the process locale.
    const long long hundredths = std::llround(megabytes * 100);
    std::snprintf(text, sizeof text, "%lld.%02lld MB", hundredths / 100, hundredths % 100);
    return text;
  }
  if (size == 0) return "0 KB";
  if (size < 1024) return "1 KB";
  // Whole kilobytes, halves away from zero, thousands grouped with a comma.
  const long long kilobytes = std::llround(static_cast<double>(size) / 1024);
  const int length = std::snprintf(text, sizeof text, "%lld", kilobytes);
  std::string grouped;
  for (int i = 0; i < length; ++i) {
    if (i > 0 && (length - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(text[i]);
  }
  return grouped + " KB";
}

std::string TUtils::CleanFileName(std::string_view name) {
  // Character by character: the second byte of a GBK character may be 0x5C or 0x7C and
  // stays, so that no character is broken.
  std::string kept;
  kept.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    if (IsLeadByte(static_cast<unsigned char>(ch)) && i + 1 < name.size()) {
      kept.append(name.substr(i, 2));
      ++i;
    } else if (std::string_view("\"*/:<>?\\|").find(ch) == std::string_view::npos) {
      kept.push_back(ch);
    }
  }
  return std::string(Trim(kept));
}

std::string_view TUtils::Trim(std::string_view text) {
  auto blank = [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}
