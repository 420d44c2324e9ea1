// The real GBK novel beside the project, put into UTF-8, Big5 and GB18030 by the iconv
// program: each converts back to the GBK (and on to the UTF-8) that iconv gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Conversion.h"
#include "TempDir.h"

using qinghe::Conversion;
using qinghe::ConversionSettings;
using qinghe::ConversionTarget;
using qinghe::TextEncoding;

namespace {

const std::filesystem::path kNovel =
    std::filesystem::path(QINGHE_CORPUS_DIR) / "sanguo_yanyi_traditional.gbk-crlf.txt";

// Runs the iconv program on in, writing out; false when it failed.
bool RunIconv(const std::string& options, const std::filesystem::path& in,
              const std::filesystem::path& out) {
  const std::string command =
      "iconv " + options + " '" + in.string() + "' > '" + out.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

}  // namespace

TEST(ConversionCorpus, TheNovelInEveryEncodingConvertsAsIconvDoes) {
  if (!std::filesystem::exists(kNovel)) GTEST_SKIP() << "the GBK novel is not beside the project";
  if (std::system("command -v iconv >/dev/null 2>&1") != 0) GTEST_SKIP() << "no iconv program";
  TempDir dir;

  // A GBK source stays as it is: its lines already end in CR LF.
  const auto same = dir / "same.txt";
  const Conversion copied = qinghe::ConvertFile(kNovel, same, {});
  ASSERT_TRUE(copied.status.ok()) << copied.status.Message();
  EXPECT_EQ(copied.from, TextEncoding::Gbk);
  EXPECT_TRUE(ReadBytes(same) == ReadBytes(kNovel));

  const struct {
    const char* iconvName;
    TextEncoding detected;
  } cases[] = {
      {"UTF-8", TextEncoding::Utf8},
      {"BIG5", TextEncoding::Big5},
      {"BIG5-HKSCS", TextEncoding::Big5Hkscs},
      // No four-byte code: read as GBK, which it equals; chosen, read as GB18030.
      {"GB18030", TextEncoding::Gbk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iconvName);
    const std::string name = c.iconvName;
    // -c: the two codes FE 8B have no character in iconv's code page 936, and Big5 lacks the
    // simplified characters of the title.
    const auto source = dir / (name + ".txt");
    ASSERT_TRUE(RunIconv("-c -f CP936 -t " + name, kNovel, source));
    const auto expectedGbk = dir / (name + ".expected-gbk");
    const auto expectedUtf8 = dir / (name + ".expected-utf8");
    ASSERT_TRUE(RunIconv("-f " + name + " -t CP936", source, expectedGbk));
    ASSERT_TRUE(RunIconv("-f " + name + " -t UTF-8", source, expectedUtf8));

    for (const std::optional<TextEncoding> from :
         {std::optional<TextEncoding>(), qinghe::ParseEncodingName(name)}) {
      for (const ConversionTarget to : {ConversionTarget::Gbk, ConversionTarget::Utf8}) {
        const auto target = dir / "converted.txt";
        const Conversion conversion = qinghe::ConvertFile(source, target, {from, to});
        ASSERT_TRUE(conversion.status.ok()) << conversion.status.Message();
        EXPECT_EQ(conversion.from, from ? *from : c.detected);
        EXPECT_EQ(conversion.DoneMessage(), "转换成功!");
        const bool same = ReadBytes(target) ==
                          ReadBytes(to == ConversionTarget::Gbk ? expectedGbk : expectedUtf8);
        EXPECT_TRUE(same) << "to " << (to == ConversionTarget::Gbk ? "GBK" : "UTF-8");
      }
    }
  }
}
