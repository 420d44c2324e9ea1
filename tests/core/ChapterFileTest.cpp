// The chapter list and the chapter split of novel files: every encoding, novels larger than a
// piece read at a time, stops, novels changed meanwhile, what cannot be read or searched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChapterRules.h"
#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "CodePage.h"
#include "MemoryLimit.h"
#include "Messages.h"
#include "TempDir.h"
#include "Transcoder.h"

namespace fs = std::filesystem;
using qinghe::ChapterList;
using qinghe::ChapterSplit;
using qinghe::FindChapters;
using qinghe::SplitIntoChapters;
using qinghe::Status;
using qinghe::TextEncoding;

namespace {

// Converts readable UTF-8 to code page 936 bytes, used to build GBK novels in the tests.
std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

// An unknown preset name fails the current test, and the default rule is returned so the test can
// go on.
const qinghe::HeadingRule& Preset(std::string_view name) {
  const qinghe::HeadingRule* rule = qinghe::FindPresetRule(name);
  EXPECT_NE(rule, nullptr) << name;
  return rule ? *rule : qinghe::DefaultRule();
}

// Every file of folder: UTF-8 name -> content.
std::map<std::string, std::string> Files(const fs::path& folder) {
  // The map keeps the files ordered by name, not by chapter number.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

// The chapter files of folder in number order, put together.
std::string Joined(const fs::path& folder) {
  // stoul reads the leading number of each name, so 0前言.txt counts as 0, and chapter 10 follows 9
  // instead of following 1 as it would by name. A name without a leading number makes stoul throw.
  std::map<std::size_t, std::string> byNumber;
  for (const auto& [name, content] : Files(folder)) byNumber[std::stoul(name)] = content;
  std::string joined;
  for (const auto& [number, content] : byNumber) joined += content;
  return joined;
}

std::vector<std::string> Texts(const ChapterList& list) {
  // Headings hold their text in the novel's encoding. HeadingToUtf8 converts each one so it can be
  // compared with UTF-8 literals.
  std::vector<std::string> texts;
  for (const qinghe::Heading& heading : list.headings) {
    texts.push_back(qinghe::HeadingToUtf8(heading.text, list.encoding));
  }
  return texts;
}

// A GBK novel of about size bytes: a preface of preface bytes, then chapters of about 3 KB.
std::string LongNovel(std::size_t size, std::size_t preface) {
  // The preface grows a line at a time until it reaches preface bytes, so it may run up to one
  // line over.
  std::string novel;
  while (novel.size() < preface) novel += Gbk("序文，在第一章之前。\r\n");
  // Chapters of a heading and 100 body lines follow until the novel reaches size, so the last
  // chapter can also pass it.
  for (int chapter = 1; novel.size() < size; ++chapter) {
    novel += Gbk("第" + std::to_string(chapter) + "章 标题\r\n");
    for (int line = 0; line < 100; ++line) novel += Gbk("　　正文，一行字。\r\n");
  }
  return novel;
}

}  // namespace

// The same novel in every encoding it may come in: the same headings, the same file names,
// and files that give the novel back.
TEST(ChapterFile, EveryEncodingGivesTheSameChaptersAndFileNames) {
  const std::string prose =
      "這是一個關於遠方的故事。他們走過山川河流，看見許多從未見過的風景，也遇見了許多人。\r\n";
  // The second heading has leading blanks and a slash. The line 他說第三回 不算 holds 第三回 in the middle
  // of prose, and the hui rule must not take it as a heading.
  const std::string body = "第一回 桃園結義\r\n" + prose + prose + "  第二回：許昌/夜話\r\n" +
                           prose + "他說第三回 不算。\r\n第三回\r\n" + prose;
  const std::vector<std::string> headings = {"第一回 桃園結義", "第二回：許昌/夜話", "第三回"};
  // The file names drop the / of the second heading, which would otherwise make a path.
  const std::vector<std::string> chapterNames = {"第一回 桃園結義.txt", "第二回：許昌夜話.txt",
                                                 "第三回.txt"};
  struct Case {
    const char* what;
    TextEncoding encoding;
    std::string mark;
    std::string front;  // in front of the first heading
  } cases[] = {
      {"GBK", TextEncoding::Gbk, "", "三國故事\r\n"},
      {"UTF-8", TextEncoding::Utf8, "", "三國故事\r\n"},
      {"UTF-8 with its mark, the heading first", TextEncoding::Utf8, "\xEF\xBB\xBF", ""},
      {"GB18030", TextEncoding::Gb18030, "", "三國故事𠮷\r\n"},  // 𠮷 takes four bytes
      {"Big5", TextEncoding::Big5, "", "三國故事\r\n"},
  };
  for (const Case& c : cases) {
    // EncodeUtf8 gives no value when the text cannot be written in the encoding, so the assertion
    // checks that each encoding can hold the whole novel.
    const std::optional<std::string> text = qinghe::EncodeUtf8(c.front + body, c.encoding);
    ASSERT_TRUE(text) << c.what;
    TempDir dir;
    const std::string novel = c.mark + *text;
    const fs::path file = dir.Write("novel.txt", novel);

    const ChapterList list = FindChapters(file, Preset("hui"));
    ASSERT_TRUE(list.status.ok()) << c.what << ": " << list.status.Message();
    EXPECT_EQ(list.encoding, c.encoding) << c.what;
    EXPECT_EQ(list.size, novel.size()) << c.what;
    EXPECT_EQ(Texts(list), headings) << c.what;
    // With front text, the first heading starts just after the first line. With only the mark in
    // front, it starts at 0, so the mark belongs to the first chapter.
    EXPECT_EQ(list.headings[0].offset, c.front.empty() ? 0 : novel.find('\n') + 1) << c.what;

    fs::create_directory(dir / "out");
    const ChapterSplit split = SplitIntoChapters(file, dir / "out", Preset("hui"));
    ASSERT_TRUE(split.status.ok()) << c.what << ": " << split.status.Message();
    std::vector<std::string> names;
    // Front text becomes 0前言.txt and moves the chapter numbers up to start at 1. Without front
    // text the chapters start at 0.
    const std::size_t first = c.front.empty() ? 0 : 1;
    if (first) names.push_back("0前言.txt");
    for (std::size_t i = 0; i < chapterNames.size(); ++i) {
      names.push_back(std::to_string(first + i) + chapterNames[i]);
    }
    std::vector<std::string> written;
    for (const auto& [name, content] : Files(dir / "out")) written.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(written, names) << c.what;
    EXPECT_EQ(split.filesWritten, names.size()) << c.what;
    // The chapter files, put back together in number order, give back the novel byte for byte.
    EXPECT_TRUE(Joined(dir / "out") == novel) << c.what;
    if (!c.mark.empty()) {  // the mark opens the first chapter, as an indentation would
      EXPECT_TRUE(ReadBytes(dir / "out" / ("0" + chapterNames[0])).starts_with(c.mark));
    }
  }
}

TEST(ChapterFile, RefusesWhatCannotBeReadOrSearched) {
  TempDir dir;
  fs::create_directory(dir / "out");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const fs::path novel =
      dir.Write("novel.txt", Gbk("第一章 开始\r\n") + std::string(40, 'a') + "\nb\n");
  // Ten bytes whose opening makes the file be taken as UTF-16, which must be converted before it
  // can be searched.
  const fs::path utf16 =
      dir.Write("utf16.txt", std::string("\xFF\xFE\x2C\x7B\x00\x4E\x60\x7AX\0", 10));
  struct Case {
    fs::path file;
    qinghe::HeadingRule rule;
    std::string message;  // the start of it
  } cases[] = {
      {dir / "fifo", Preset("default"),
       "无法读取文件：" + (dir / "fifo").string() + "\n不是普通文件"},
      {"/dev/zero", Preset("default"), "无法读取文件：/dev/zero\n不是普通文件"},
      {dir / "gone.txt", Preset("default"), "无法读取文件：" + (dir / "gone.txt").string()},
      {utf16, Preset("default"), qinghe::messages::kUtf16ConvertFirst},
      {novel, qinghe::CustomRule("第("), "规则无效：missing closing parenthesis（规则末尾）"},
      {novel, qinghe::CustomRule("^第一章|^(a+)+b"), "搜索章节时出错："},
  };
  for (const Case& c : cases) {
    const ChapterList list = FindChapters(c.file, c.rule);
    // Only the start of each message is compared, because some messages end with a reason from the
    // system or the pattern engine.
    EXPECT_TRUE(list.status.Message().starts_with(c.message)) << list.status.Message();
    // Each refusal names the path it was given, /dev/zero included.
    EXPECT_EQ(list.status.file(), c.file);
    EXPECT_TRUE(list.headings.empty());
    const ChapterSplit split = SplitIntoChapters(c.file, dir / "out", c.rule);
    EXPECT_TRUE(split.status.Message().starts_with(c.message)) << split.status.Message();
    // Every refused split wrote no chapter file.
    EXPECT_EQ(split.filesWritten, 0u);
  }
  // A search that fails names the novel.
  EXPECT_NE(FindChapters(novel, qinghe::CustomRule("^第一章|^(a+)+b"))
                .status.Message()
                .find(novel.string()),
            std::string::npos);
  // No case left any file in out.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// Novels larger than a piece: a preface over two pieces, thousands of chapters.
TEST(ChapterFile, LongNovelGivesTheWholeScanAndItsBytesBack) {
  TempDir dir;
  // The novel is 10 MiB with a 6 MiB preface, so the first heading lies well past the first piece
  // that is read.
  const std::string novel = LongNovel(10 << 20, 6 << 20);
  const fs::path file = dir.Write("novel.txt", novel);
  for (const char* name : {"default", "zhang"}) {
    const qinghe::HeadingRule& rule = Preset(name);
    // The whole novel scanned in memory at once is the reference that the piece-by-piece results
    // must match.
    const qinghe::HeadingPattern pattern(rule.pattern, qinghe::PatternEncoding::Gbk, rule.style);
    std::vector<qinghe::Heading> whole;
    ASSERT_EQ(pattern.Scan(novel, 0, whole), "");

    std::vector<std::uint64_t> reported;
    // Every progress call must give the novel's full size as total, and done must grow until it
    // reaches that size.
    const ChapterList list = FindChapters(file, rule, [&](std::uint64_t done, std::uint64_t total) {
      EXPECT_EQ(total, novel.size());
      reported.push_back(done);
      return true;
    });
    ASSERT_TRUE(list.status.ok()) << list.status.Message();
    EXPECT_EQ(list.headings, whole) << name;
    EXPECT_GT(reported.size(), 2u);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_EQ(reported.back(), novel.size());

    TempDir out;
    const ChapterSplit split = SplitIntoChapters(file, out.path(), rule);
    ASSERT_TRUE(split.status.ok()) << split.status.Message();
    // One file is written per heading, plus 0前言.txt for the preface.
    EXPECT_EQ(split.filesWritten, whole.size() + 1) << name;
    EXPECT_EQ(ReadBytes(out / "0前言.txt"), novel.substr(0, whole[0].offset));
    EXPECT_TRUE(Joined(out.path()) == novel) << name;
  }
}

// A stop, or a novel changed while it is split, keeps the complete chapter files and removes
// the one being written.
TEST(ChapterFile, StopsAndChangesKeepTheCompleteFiles) {
  // The novel is about 13 MiB with a preface of about 100 bytes, so chapter files are written
  // almost from the start.
  const std::string novel = LongNovel(13 << 20, 100);
  std::vector<qinghe::Heading> headings;
  // The headings found in memory show where each chapter file should end.
  ASSERT_EQ(qinghe::HeadingPattern(Preset("zhang").pattern, qinghe::PatternEncoding::Gbk)
                .Scan(novel, 0, headings),
            "");
  struct Case {
    const char* what;
    bool (*progress)(const fs::path& novel, std::uint64_t done);
    std::string message;
  } cases[] = {
      {"stopped in the second piece",
       [](const fs::path&, std::uint64_t done) { return done < (5 << 20); }, "已取消。"},
      {"shortened meanwhile",
       [](const fs::path& file, std::uint64_t done) {
         // Once past 1 MiB, the novel is cut down to 5 MiB while it is being split. The size check
         // makes this happen only once.
         if (done > (1 << 20) && fs::file_size(file) > (5 << 20)) fs::resize_file(file, 5 << 20);
         return true;
       },
       "读取时文件被其他程序改动了"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path file = dir.Write("novel.txt", novel);
    fs::create_directory(dir / "out");
    const ChapterSplit split =
        SplitIntoChapters(file, dir / "out", Preset("zhang"),
                          [&](std::uint64_t done, std::uint64_t) { return c.progress(file, done); });
    EXPECT_NE(split.status.Message().find(c.message), std::string::npos) << split.status.Message();
    // Only the stop counts as stopped; a novel changed meanwhile is reported as a failure.
    EXPECT_EQ(split.status.stopped(), std::string_view(c.message) == "已取消。");
    // More than 1000 chapter files are complete before either event happens.
    EXPECT_GT(split.filesWritten, 1000u) << c.what;
    EXPECT_EQ(Files(dir / "out").size(), split.filesWritten) << c.what;
    // What was written ends where a chapter ends.
    const std::string joined = Joined(dir / "out");
    EXPECT_TRUE(novel.starts_with(joined)) << c.what;
    // The next heading starts exactly where the written bytes end, so the chapter being written
    // when the split ended is not left behind. filesWritten includes the preface file, so the
    // index lands on that heading.
    EXPECT_EQ(headings[split.filesWritten - 1].offset, joined.size()) << c.what;
  }
  TempDir dir;
  // A callback that returns false also stops the chapter list, which then has no headings.
  const ChapterList stopped = FindChapters(dir.Write("novel.txt", novel), Preset("zhang"),
                                           [](std::uint64_t, std::uint64_t) { return false; });
  EXPECT_TRUE(stopped.status.stopped());
  EXPECT_TRUE(stopped.headings.empty());
}

// A lead byte without a valid trail byte is a byte of its own: the "/" after it never reaches
// the path.
TEST(ChapterFile, FileNamesOfHeadingsWithBytesThatAreNoCharacter) {
  TempDir dir;
  const std::string novel =
      "\xB5\xDA"
      "1\xD5\xC2 \x81/x\nbody\n";
  const fs::path file = dir.Write("novel.txt", novel);
  fs::create_directory(dir / "out");
  const ChapterSplit split = SplitIntoChapters(file, dir / "out");
  ASSERT_TRUE(split.status.ok()) << split.status.Message();
  // The novel becomes one file, named after its heading: the lone lead byte becomes U+FFFD in the
  // name, the / after it is dropped, and there is no preface file because the heading comes first.
  EXPECT_EQ(Files(dir / "out"),
            (std::map<std::string, std::string>{{"0第1章 \uFFFDx.txt", novel}}));

  const std::pair<std::string_view, std::string_view> cleaned[] = {
      {"\x81/x", "\x81x"}, {"a\x81:\x81?", "a\x81\x81"}, {"\x81|", "\x81|"}};  // 7C is a trail
  // CleanFileName works on raw bytes. After \x81 it removes /, : and ?, but keeps |, which it
  // takes as the trail byte of one character.
  for (const auto& [name, expected] : cleaned) EXPECT_EQ(qinghe::CleanFileName(name), expected);

  const struct {
    std::string title;
    TextEncoding encoding;
    std::string name;
  } names[] = {
      {"\xB3\x5C\xA6\x7C?", TextEncoding::Big5, "1許帆.txt"},  // trail bytes 5C and 7C
      {"\x81\x30\x81\x30:", TextEncoding::Gb18030, "1\u0080.txt"},
      {"第一章 \xFF/", TextEncoding::Utf8, "1第一章.txt"},  // what is no UTF-8 goes
  };
  for (const auto& c : names) {
    // ChapterFileName reads the title in its encoding before cleaning it. Big5 trail bytes 5C and
    // 7C stay inside their characters while the ? goes, and the GB18030 four-byte sequence keeps
    // its character while the : goes. In UTF-8, the invalid byte and the / are dropped, and so is
    // the blank before them.
    EXPECT_EQ(qinghe::ChapterFileName(1, c.title, c.encoding), c.name) << c.name;
  }
}

// Memory stays at about one piece, whatever the size of the novel; without even that, the
// failure says so.
TEST(ChapterFile, MemoryDoesNotGrowWithTheNovel) {
  // MemoryLimit is not available under the address sanitizer, and the test is then skipped.
  if (!MemoryLimit::Available()) GTEST_SKIP() << "the address sanitizer needs the address space";
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path novel = dir.Write("novel.txt", "");
  std::error_code error;
  // The novel is 512 MiB of NULs with no line break anywhere, so it has no heading and no line
  // end.
  fs::resize_file(novel, std::uintmax_t{512} << 20, error);  // sparse, one line of NULs
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();
  {
    // Under a 192 MiB limit, well below the novel's size, the list and the split still work and
    // find no chapters.
    const MemoryLimit limit(std::uintmax_t{192} << 20);
    const ChapterList list = FindChapters(novel, qinghe::DefaultRule());
    EXPECT_TRUE(list.status.ok()) << list.status.Message();
    EXPECT_TRUE(list.headings.empty());
    EXPECT_EQ(SplitIntoChapters(novel, dir / "out").status.Message(),
              qinghe::messages::kNoChapters);
  }
  // Under 16 MiB both calls fail as a read with ENOMEM, naming the novel.
  const MemoryLimit limit(std::uintmax_t{16} << 20);
  const Status statuses[] = {FindChapters(novel, qinghe::DefaultRule()).status,
                             SplitIntoChapters(novel, dir / "out").status};
  for (const Status& status : statuses) {
    EXPECT_EQ(status.action(), Status::Action::Read) << status.Message();
    EXPECT_EQ(status.error(), ENOMEM);
    EXPECT_EQ(status.file(), novel);
  }
  // Neither the limited runs nor the failed ones wrote a file.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(ChapterFile, CorpusNovelSplitsInto120ChaptersWithTheHuiPreset) {
  // The corpus novel is optional, and the test is skipped when it is absent.
  const fs::path novel = fs::path(QINGHE_CORPUS_DIR) / "sanguo_yanyi_traditional.gbk-crlf.txt";
  if (!fs::exists(novel)) GTEST_SKIP() << "no corpus";
  TempDir out;
  const ChapterSplit split = SplitIntoChapters(novel, out.path(), Preset("hui"));
  ASSERT_TRUE(split.status.ok()) << split.status.Message();
  const auto files = Files(out.path());
  // 120 chapter files plus the preface file.
  EXPECT_EQ(split.filesWritten, 121u);
  EXPECT_EQ(files.size(), 121u);
  EXPECT_TRUE(files.contains("0前言.txt"));
  EXPECT_TRUE(files.contains("1第一回.txt"));
  EXPECT_TRUE(files.contains("120第一百二十回.txt"));
  // The chapter files, put back together in number order, give back the corpus novel byte for
  // byte.
  EXPECT_TRUE(Joined(out.path()) == ReadBytes(novel));
}
