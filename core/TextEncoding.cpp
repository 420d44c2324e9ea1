/*
 * Maps each TextEncoding to its shown name, its command-line name and one alias through a single
 * table, and back again from a name given in any letter case. It also measures the byte-order
 * mark, if any, that a text starts with for a given encoding.
 */
#include "TextEncoding.h"

#include <algorithm>
#include <cctype>

namespace qinghe {
namespace {

struct Names {
  TextEncoding encoding;
  std::string_view display, commandLine, alias;
};

// ParseEncodingName accepts both the command-line name and the alias of a row; the first row is
// also the fallback of NamesOf.
constexpr Names kNames[] = {
    {TextEncoding::Gbk, "GBK", "gbk", "cp936"},
    {TextEncoding::Utf8, "UTF-8", "utf-8", "utf8"},
    {TextEncoding::Utf16Le, "UTF-16LE", "utf-16le", "utf16le"},
    {TextEncoding::Utf16Be, "UTF-16BE", "utf-16be", "utf16be"},
    {TextEncoding::Gb18030, "GB18030", "gb18030", "gb18030"},
    {TextEncoding::Big5, "Big5", "big5", "big5"},
    {TextEncoding::Big5Hkscs, "Big5-HKSCS", "big5-hkscs", "big5hkscs"},
};

const Names& NamesOf(TextEncoding encoding) {
  for (const Names& names : kNames) {
    if (names.encoding == encoding) return names;
  }
  // An encoding missing from the table gets the GBK names.
  return kNames[0];
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator form compares lengths too, so "utf8" never matches a prefix such as "utf".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string_view DisplayName(TextEncoding encoding) {
  return NamesOf(encoding).display;
}

std::string_view DisplayName(DetectedEncoding detected) {
  // A UTF-8 file with a mark is shown apart from one without; every other encoding keeps its plain
  // name.
  if (detected.encoding == TextEncoding::Utf8 && detected.markLength > 0) return "UTF-8 (BOM)";
  return DisplayName(detected.encoding);
}

std::string_view CommandLineName(TextEncoding encoding) {
  return NamesOf(encoding).commandLine;
}

std::optional<TextEncoding> ParseEncodingName(std::string_view name) {
  for (const Names& names : kNames) {
    // Rows are tried in order and the first match wins, so "CP936" and "gbk" both give Gbk.
    if (EqualIgnoringCase(name, names.commandLine) || EqualIgnoringCase(name, names.alias)) {
      return names.encoding;
    }
  }
  return std::nullopt;
}

std::size_t MarkLength(TextEncoding encoding, std::string_view text) {
  std::string_view mark;
  switch (encoding) {
    case TextEncoding::Utf8: mark = "\xEF\xBB\xBF"; break;
    case TextEncoding::Utf16Le: mark = "\xFF\xFE"; break;
    case TextEncoding::Utf16Be: mark = "\xFE\xFF"; break;
    case TextEncoding::Gb18030: mark = "\x84\x31\x95\x33"; break;
    case TextEncoding::Gbk:
    case TextEncoding::Big5:
    // These encodings have no mark, so nothing is skipped whatever the text holds.
    case TextEncoding::Big5Hkscs: return 0;
  }
  // Only a whole mark counts: UTF-8 text starting with EF BB BF gives 3, a text holding just EF BB
  // gives 0.
  return text.starts_with(mark) ? mark.size() : 0;
}

}  // namespace qinghe
