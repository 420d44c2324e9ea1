// The real GBK novel beside the project, put into every encoding a novel comes in: each is
// detected for what it is and converts to the GBK and UTF-8 that iconv gives.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "CodePage.h"
#include "EncodingDetection.h"
#include "IconvText.h"
#include "Transcoder.h"

using qinghe::ConversionTarget;
using qinghe::DetectedEncoding;
using qinghe::TextEncoding;

namespace {

std::string ReadCorpus(const char* name) {
  std::ifstream in(std::string(QINGHE_CORPUS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Converted {
  std::string text;
  qinghe::TranscodeCounts counts;
};

// Converts text read in chunks of the conversion's read size.
Converted ConvertInChunks(TextEncoding source, ConversionTarget target, std::string_view text) {
  constexpr size_t kChunk = 256 << 10;
  qinghe::Transcoder transcoder(source, target);
  Converted result;
  std::string pending;
  for (size_t at = 0; at < text.size(); at += kChunk) {
    pending += text.substr(at, kChunk);
    pending.erase(0, transcoder.Convert(pending, at + kChunk >= text.size(), result.text));
  }
  result.counts = transcoder.counts();
  return result;
}

}  // namespace

TEST(EncodingCorpus, EveryEncodingOfTheNovelIsDetectedAndConverted) {
  const std::string gbk = ReadCorpus("sanguo_yanyi_traditional.gbk-crlf.txt");
  if (gbk.empty()) GTEST_SKIP() << "the GBK novel is not beside the project";
  // The novel in UTF-8, without the two codes that have no character in code page 936.
  std::string utf8 = qinghe::cp936::ToUtf8(gbk);
  for (size_t at; (at = utf8.find("\uFFFD")) != std::string::npos;) utf8.erase(at, 3);
  ASSERT_GT(utf8.size(), gbk.size());

  const struct {
    const char* iconvName;
    DetectedEncoding detected;
    std::string prefix;     // put before the novel: a mark, or characters only this code holds
    std::string gbkPrefix;  // what the prefix becomes in GBK
  } cases[] = {
      {"UTF-8", {TextEncoding::Utf8, 0}, "", ""},
      {"UTF-8", {TextEncoding::Utf8, 3}, "\uFEFF", ""},
      {"UTF-16LE", {TextEncoding::Utf16Le, 2}, "\uFEFF", ""},
      {"UTF-16BE", {TextEncoding::Utf16Be, 2}, "\uFEFF", ""},
      {"CP936", {TextEncoding::Gbk, 0}, "", ""},
      {"GB18030", {TextEncoding::Gbk, 0}, "", ""},  // without four-byte codes it reads as GBK
      {"GB18030", {TextEncoding::Gb18030, 0}, "㐀㐁\r\n", "??\r\n"},
      {"BIG5", {TextEncoding::Big5, 0}, "", ""},
      {"BIG5-HKSCS", {TextEncoding::Big5Hkscs, 0}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iconvName + (" " + c.prefix));
    // Big5 lacks the simplified characters of the title: they are left out.
    const std::string novel = IconvText(utf8, c.iconvName, "UTF-8", true);
    const std::string text = IconvText(c.prefix, c.iconvName, "UTF-8") + novel;
    ASSERT_EQ(qinghe::DetectEncoding(text), c.detected);
    const std::string_view body = std::string_view(text).substr(c.detected.markLength);

    const Converted toGbk = ConvertInChunks(c.detected.encoding, ConversionTarget::Gbk, body);
    EXPECT_TRUE(toGbk.text == c.gbkPrefix + IconvText(novel, "CP936", c.iconvName));
    EXPECT_EQ(toGbk.counts.unmappable, c.gbkPrefix.empty() ? 0u : 2u);
    EXPECT_EQ(toGbk.counts.malformed, 0u);

    const Converted toUtf8 = ConvertInChunks(c.detected.encoding, ConversionTarget::Utf8, body);
    EXPECT_TRUE(toUtf8.text == IconvText(body, "UTF-8", c.iconvName));
    EXPECT_EQ(toUtf8.counts, qinghe::TranscodeCounts{});
  }
}
