#include <gtest/gtest.h>

#include <random>

#include "CodePage.h"
#include "ReplaceText.h"
#include "TextLines.h"
#include "Transcoder.h"

using namespace std::string_literals;
using qinghe::ReplaceText;
using qinghe::TextEncoding;

namespace {

// Replacing as the program always has in GBK, over the whole text at once: upper-cased
// copies searched with find, a walk over the characters for where they begin.
std::string WholeTextReplace(std::string_view text, std::string_view find,
                             std::string_view replaceWith) {
  const std::string lines = qinghe::NormalizeLines(text);
  if (find.empty()) return lines;
  std::string upper = lines, needle(find);
  qinghe::cp936::ToUpperInPlace(upper);
  qinghe::cp936::ToUpperInPlace(needle);
  std::string result;
  size_t passed = 0, from = 0, character = 0;
  for (size_t at; (at = upper.find(needle, from)) != std::string::npos;) {
    while (character < at) {
      const bool pair = qinghe::cp936::IsLeadByte(lines[character]) && character + 1 < lines.size();
      character += pair ? 2 : 1;
    }
    if (character != at) {
      from = at + 1;
      continue;
    }
    result.append(lines, passed, at - passed).append(replaceWith);
    passed = from = at + needle.size();
  }
  result.append(lines, passed);
  const bool breaks =
      (std::string(find) + std::string(replaceWith)).find_first_of("\r\n") != std::string::npos;
  return breaks ? qinghe::NormalizeLines(result) : result;
}

// text handed to a TextReplacer in pieces of the given sizes, taken in turn.
std::string ReplaceInPieces(std::string_view text, std::string_view find,
                            std::string_view replaceWith, TextEncoding encoding,
                            const std::vector<size_t>& sizes) {
  std::string result;
  const qinghe::TextSink sink = [&](std::string_view piece) {
    EXPECT_FALSE(piece.empty());
    result.append(piece);
  };
  qinghe::TextReplacer replacer(find, replaceWith, encoding);
  for (size_t at = 0, turn = 0; at < text.size(); ++turn) {
    const size_t size = std::min(sizes[turn % sizes.size()], text.size() - at);
    replacer.Append(text.substr(at, size), sink);
    at += size;
  }
  replacer.Finish(sink);
  return result;
}

// Characters, letters in both cases and bytes that are no character, as an encoding writes
// them; random texts and search strings are made of them.
std::vector<std::string> Atoms(TextEncoding encoding) {
  std::vector<std::string> atoms = {"a", "A", "t", "T", "@", "1", " ", "\r", "\n", "\r\n"};
  for (const char* typed : {"ａ", "Ａ", "α", "Α", "π", "Π", "ё", "Ё", "я", "Я", "一", "第", "章"}) {
    if (auto encoded = qinghe::EncodeUtf8(typed, encoding)) atoms.push_back(*encoded);
  }
  switch (encoding) {
    case TextEncoding::Utf8:
      atoms.insert(atoms.end(), {"\x80", "\xE4\xB8", "\xB8\x80", "\xF0\x9F\x98\x80"});
      break;
    case TextEncoding::Gb18030:
      atoms.insert(atoms.end(), {"\x81\x30\x82\x30", "\x82\x30\x83\x30", "\x83\x30\x84\x30",
                                 "\x81\x30", "\x81", "0"});
      break;
    default:  // a trail byte that is a letter, and lead bytes on their own
      atoms.insert(atoms.end(), {"\x81"
                                 "a",
                                 "\x81"
                                 "A",
                                 "\x81", "\xA3", "\xB0\xA1", "\xA1\xB0", "\x80", "\xFF"});
  }
  return atoms;
}

std::string RandomText(std::mt19937& random, const std::vector<std::string>& atoms, size_t minAtoms,
                       size_t maxAtoms) {
  std::string text;
  for (size_t n = minAtoms + random() % (maxAtoms - minAtoms + 1); n > 0; --n) {
    text += atoms[random() % atoms.size()];
  }
  return text;
}

}  // namespace

TEST(ReplaceText, ReplacesEveryOccurrenceWithoutRegardToCase) {
  struct Case {
    std::string text, find, replaceWith, expected;
  } cases[] = {
      {"xABCx abc", "abc", "X", "xXx X\r\n"},
      {"AbC xyz", "q", "r", "AbC xyz\r\n"},  // no occurrence: case kept, still rewritten
      {"ABC abc", "abc", "abc", "abc abc\r\n"},
      {"aaa", "aa", "b", "ba\r\n"},   // no overlap
      {"aa", "a", "aa", "aaaa\r\n"},  // a replacement is not searched again
      {"a-b-c", "-", "", "abc\r\n"},  // empty replacement deletes
      {"\xA3\xE1\xA3\xC2!", "\xA3\xC1\xA3\xE2", "X", "X!\r\n"},  // full-width ａＢ as Ａｂ
      {"\xA6\xC1\xA7\xA1", "\xA6\xA1\xA7\xD1", "X", "X\r\n"},    // Greek α, Cyrillic А
      {"\x81\x40"
       "1",
       "@1", "X",
       "\x81\x40"
       "1\r\n"},  // would begin on a second byte
      {"\xB0\xA1\xB0\xA1", "\xA1\xB0", "X", "\xB0\xA1\xB0\xA1\r\n"},
      {"\xB0\xA1@1\x81@1", "@1", "X", "\xB0\xA1X\x81@1\r\n"},
      {"\x81"
       "a",
       "A", "X",
       "\x81"
       "a\r\n"},                                                        // a trail byte is no letter
      {"a\nb\rc\r\n\nd\0tail"s, "x", "y", "a\r\nb\r\nc\r\n\r\nd\r\n"},  // line rules
      {"", "a", "b", ""},
      {"abc", "", "X", "abc\r\n"},
      // Line breaks in the strings (possible from the command line) end lines as well.
      {"a b", " ", "\n", "a\r\nb\r\n"},
      {"x\ny", "\r\n", "-", "x-y-\r\n"},
      {"a b", " ", "\r", "a\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.find, c.replaceWith), c.expected)
        << c.text << " / " << c.find << " / " << c.replaceWith;
  }
}

// Random GBK texts of letters in both cases, stray lead bytes and line breaks: the same
// bytes as the whole-text replace with upper-cased copies.
TEST(ReplaceText, GbkGivesTheBytesItAlwaysGave) {
  std::mt19937 random(936);
  const auto atoms = Atoms(TextEncoding::Gbk);
  const std::string replacements[] = {"", "X", "aa", "\xB6\xFE", "\r\n", "\n\n"};
  for (int round = 0; round < 20000; ++round) {
    const std::string text = RandomText(random, atoms, 0, 24);
    const std::string find = RandomText(random, atoms, 1, 3);
    const std::string& replaceWith = replacements[random() % std::size(replacements)];
    ASSERT_EQ(ReplaceText(text, find, replaceWith), WholeTextReplace(text, find, replaceWith))
        << testing::PrintToString(text) << " / " << testing::PrintToString(find);
  }
}

// However a file's text is cut into the pieces it is read in, the result is the same.
TEST(ReplaceText, PiecesGiveTheWholeTextResult) {
  std::mt19937 random(54936);
  const std::vector<std::vector<size_t>> cuts = {{1}, {2}, {3}, {4}, {5}, {7}, {1, 2, 3}, {13}};
  for (const TextEncoding encoding :
       {TextEncoding::Gbk, TextEncoding::Utf8, TextEncoding::Gb18030, TextEncoding::Big5}) {
    const auto atoms = Atoms(encoding);
    for (int round = 0; round < 3000; ++round) {
      const std::string text = RandomText(random, atoms, 0, 30);
      const std::string find = RandomText(random, atoms, round % 100 == 0 ? 0 : 1, 3);
      const std::string replaceWith = round % 5 == 0 ? "\n" : RandomText(random, atoms, 0, 2);
      const std::string whole = ReplaceText(text, find, replaceWith, encoding);
      for (const auto& sizes : cuts) {
        ASSERT_EQ(ReplaceInPieces(text, find, replaceWith, encoding, sizes), whole)
            << qinghe::DisplayName(encoding) << " " << testing::PrintToString(text) << " / "
            << testing::PrintToString(find) << " in pieces of " << sizes[0];
      }
    }
  }
}

TEST(ReplaceText, KeepsToTheCharactersOfEachEncoding) {
  const auto big5 = [](const char* typed) {
    return *qinghe::EncodeUtf8(typed, TextEncoding::Big5);
  };
  struct Case {
    TextEncoding encoding;
    std::string text, find, replaceWith, expected;
  } cases[] = {
      {TextEncoding::Utf8, "Tom tOM", "tom", "X", "X X\r\n"},
      {TextEncoding::Utf8, "ａＢ ａｂ", "Ａｂ", "X", "X X\r\n"},
      {TextEncoding::Utf8, "αβ ΑΒ", "Αβ", "X", "X X\r\n"},
      {TextEncoding::Utf8, "πω ΠΩ", "πΩ", "X", "X X\r\n"},  // small and capital differ in lead
      {TextEncoding::Utf8, "ёЁя", "Ёя", "X", "ёX\r\n"},
      {TextEncoding::Utf8, "ςΣ", "σ", "X", "ςX\r\n"},  // GBK has no ς: it stays
      {TextEncoding::Utf8, "第一章", "一", "二", "第二章\r\n"},
      {TextEncoding::Utf8, "一", "\xB8\x80", "X", "一\r\n"},  // never inside a character
      {TextEncoding::Utf8, "é É", "é", "e", "e É\r\n"},  // only the letters GBK has in both cases
      // A four-byte GB18030 character is whole: the search text (one four-byte character
      // itself) does not match its second half and the first half of the next one.
      {TextEncoding::Gb18030, "\x81\x30\x82\x30\x83\x30\x84\x30", "\x82\x30\x83\x30", "X",
       "\x81\x30\x82\x30\x83\x30\x84\x30\r\n"},
      {TextEncoding::Gb18030, "\x81\x30\x82\x30\x82\x30\x83\x30", "\x82\x30\x83\x30", "X",
       "\x81\x30\x82\x30X\r\n"},
      {TextEncoding::Gb18030,
       "\xA3\xE1"
       "a",
       "\xA3\xC1"
       "A",
       "X", "X\r\n"},
      {TextEncoding::Big5, big5("ａＡ"), big5("Ａ"), "X", "XX\r\n"},
      {TextEncoding::Big5,
       "\xA4\x40"
       "a",
       "A", "X", "\xA4\x40X\r\n"},
      {TextEncoding::Big5, "\xA4\x61", "A", "X", "\xA4\x61\r\n"},  // a trail byte is no letter
      // 0xFF is no lead byte: it stands alone, and the pair after it is one character, whose
      // trail byte (B, A) is no letter; alone, and in a run long enough to be read eight bytes
      // at a time.
      {TextEncoding::Gbk, "\xFF\xFB\x42", "b", "X", "\xFF\xFB\x42\r\n"},
      {TextEncoding::Gbk, "\xB0\xA1\xB0\xA1\xB0\xA1\xFF\xFB\x42", "b", "X",
       "\xB0\xA1\xB0\xA1\xB0\xA1\xFF\xFB\x42\r\n"},
      {TextEncoding::Gbk, "\xFF\x62", "B", "X", "\xFFX\r\n"},
      {TextEncoding::Big5, "\xFF\xA4\x41", "a", "X", "\xFF\xA4\x41\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.find, c.replaceWith, c.encoding), c.expected)
        << qinghe::DisplayName(c.encoding) << " " << c.text << " / " << c.find;
  }
}

TEST(ReplaceText, CheckFindTextRefusesABlankText) {
  for (const std::string_view blank : {"", " \t ", "\r\n"}) {
    const qinghe::Status status = qinghe::CheckFindText(blank);
    EXPECT_EQ(status.action(), qinghe::Status::Action::Check);
    EXPECT_EQ(status.Message(), "原字符不能为空，请重新输入！");
  }
  EXPECT_TRUE(qinghe::CheckFindText(" a ").ok());
}
