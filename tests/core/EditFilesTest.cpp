// The edit of a list of files as replace and add text run it: what is refused before any
// file is touched, each file kept in its own encoding, a file that cannot be edited, a stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "AddText.h"
#include "CodePage.h"
#include "EditFiles.h"
#include "FileSizeLimit.h"
#include "IconvText.h"
#include "ReplaceText.h"
#include "TempDir.h"
#include "Utf8.h"

using namespace std::string_literals;
namespace fs = std::filesystem;
using qinghe::EditedFiles;
using qinghe::Status;

namespace {

// A few lines of prose in UTF-8 (traditional characters, so that Big5 holds them too).
const std::string kProse =
    "第一回 宴桃園豪傑三結義\r\n"
    "話說天下大勢，分久必合，合久必分。周末七國分爭，並入於秦。\r\n"
    "及秦滅之後，楚、漢分爭，又並入於漢。漢朝自高祖斬白蛇而起義，一統天下。\r\n";

// A GBK text of about size bytes, CR LF lines.
std::string GbkNovel(size_t size) {
  const std::string line = qinghe::cp936::FromUtf8("　　话说天下大势，分久必合，合久必分。\r\n");
  std::string text;
  while (text.size() < size) text += line;
  return text;
}

// Where two large texts first differ (gtest would print them whole).
size_t FirstDifference(std::string_view a, std::string_view b) {
  return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                             a.begin());
}

size_t FilesIn(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

}  // namespace

TEST(EditFiles, PassesOverMissingPathsAndStopsAtTheFirstFailure) {
  TempDir dir;
  const std::string big(4096, 'b');
  const std::vector<fs::path> files = {dir.Write("1.txt", "one"), dir / "missing.txt", dir.path(),
                                       dir.Write("2.txt", big), dir.Write("3.txt", "three")};
  FileSizeLimit limit(1000);
  const EditedFiles edited = qinghe::AddToFiles(files, "S", "");
  EXPECT_EQ(edited.status.action(), Status::Action::Write);
  EXPECT_EQ(edited.status.file(), files[3]);
  EXPECT_EQ(edited.count, 1u);
  EXPECT_EQ(ReadBytes(files[0]), "S\r\none\r\n");
  EXPECT_EQ(ReadBytes(files[3]), big);
  EXPECT_EQ(ReadBytes(files[4]), "three");
  EXPECT_FALSE(fs::exists(files[1]));
  EXPECT_EQ(FilesIn(dir.path()), 3u);  // no temporary file left
}

TEST(EditFiles, RefusesBeforeAnyFileIsTouched) {
  TempDir dir;
  const std::string gbk = "abc?\r\n", big5 = IconvText(kProse, "BIG5", "UTF-8"),
                    utf16 =
                        "\xFF\xFE"
                        "a\0b\0"s;
  const fs::path gbkFile = dir.Write("gbk.txt", gbk), big5File = dir.Write("big5.txt", big5),
                 utf16File = dir.Write("utf16.txt", utf16);
  enum class Edit { Replace, Add };
  struct Case {
    Edit edit;
    std::vector<fs::path> files;
    std::string first, second;  // find and replace-with, or start and end
    std::string message;
  } cases[] = {
      {Edit::Replace, {gbkFile}, "😀", "", "“😀”无法用 GBK 编码表示，未修改任何文件。"},
      {Edit::Replace, {gbkFile}, "a", "x😀", "“😀”无法用 GBK 编码表示，未修改任何文件。"},
      {Edit::Add, {gbkFile}, "", "结尾\n😀", "“😀”无法用 GBK 编码表示，未修改任何文件。"},
      {Edit::Add, {gbkFile, big5File}, "们", "", "“们”无法用 Big5 编码表示，未修改任何文件。"},
      {Edit::Add,
       {gbkFile, utf16File},
       "S",
       "",
       "请先把 UTF-16 文件转换为 GBK 或 UTF-8，未修改任何文件。\n" + utf16File.string()},
      {Edit::Replace,
       {gbkFile, utf16File},
       "a",
       "b",
       "请先把 UTF-16 文件转换为 GBK 或 UTF-8，未修改任何文件。\n" + utf16File.string()},
      {Edit::Replace, {gbkFile}, "a\xFF", "b", "文字不是有效的 UTF-8，未修改任何文件。"},
      {Edit::Add, {gbkFile}, "a\0b"s, "", "文字中不能有 NUL 字符，未修改任何文件。"},
      {Edit::Add, {}, "S", "E", "请先添加文件！"},
      {Edit::Replace, {gbkFile}, " \t", "b", "原字符不能为空，请重新输入！"},
  };
  for (const Case& c : cases) {
    const EditedFiles edited = c.edit == Edit::Replace
                                   ? qinghe::ReplaceInFiles(c.files, c.first, c.second)
                                   : qinghe::AddToFiles(c.files, c.first, c.second);
    EXPECT_EQ(edited.status.action(), Status::Action::Check) << c.message;
    EXPECT_EQ(edited.status.Message(), c.message);
    EXPECT_EQ(edited.count, 0u);
  }
  EXPECT_EQ(ReadBytes(gbkFile), gbk);
  EXPECT_EQ(ReadBytes(big5File), big5);
  EXPECT_EQ(ReadBytes(utf16File), utf16);
}

// Texts typed in UTF-8 reach every file in its own encoding, after its byte-order mark.
TEST(EditFiles, KeepsEachFileInItsEncoding) {
  struct Case {
    const char* iconvName;
    std::string mark;
    std::string prefix;  // makes the detection certain (a four-byte GB18030 character)
  } cases[] = {
      {"CP936", "", ""}, {"UTF-8", "", ""},     {"UTF-8", "\xEF\xBB\xBF", ""},
      {"BIG5", "", ""},  {"GB18030", "", "㐀"}, {"GB18030", "\x84\x31\x95\x33", ""},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto in = [&](const std::string& utf8) {
      return c.mark + IconvText(c.prefix + utf8, c.iconvName, "UTF-8");
    };
    const fs::path file = dir.Write("novel.txt", in(kProse + "Tom 說"));
    EditedFiles edited = qinghe::ReplaceInFiles({file}, "tom 說", "湯姆說");
    ASSERT_TRUE(edited.status.ok()) << edited.status.Message();
    EXPECT_EQ(ReadBytes(file), in(kProse + "湯姆說\r\n")) << c.iconvName << " " << c.mark.size();

    edited = qinghe::AddToFiles({file}, "序", "完\n");
    ASSERT_TRUE(edited.status.ok()) << edited.status.Message();
    // The start goes after the mark, before the text.
    EXPECT_EQ(ReadBytes(file), c.mark + IconvText("序\r\n" + c.prefix + kProse + "湯姆說\r\n完",
                                                  c.iconvName, "UTF-8"))
        << c.iconvName << " " << c.mark.size();
  }
  // A character only GB18030 holds goes into a GB18030 file as a four-byte sequence.
  const fs::path file = dir.Write("gb18030.txt", IconvText("㐀" + kProse, "GB18030", "UTF-8"));
  ASSERT_TRUE(qinghe::ReplaceInFiles({file}, "第一回", "😀").status.ok());
  EXPECT_EQ(ReadBytes(file), IconvText("㐀😀" + kProse.substr(9), "GB18030", "UTF-8"));
}

// Files are read a MiB at a time: occurrences and line ends around those places come out
// as the whole-text edits give them.
TEST(EditFiles, BigFilesGiveWhatTheWholeTextGives) {
  std::string text = GbkNovel(3 << 20);
  for (size_t mib = 0; mib <= 3; ++mib) {
    for (size_t at = (mib << 20) - std::min<size_t>(mib << 20, 6); at < (mib << 20) + 6; at += 4) {
      text.insert(std::min(at, text.size()), at % 8 ? "Tom" : "\r");
    }
  }
  text.insert(0, "Tom\r\n");
  TempDir dir;
  const fs::path file = dir.Write("novel.txt", text);
  ASSERT_TRUE(qinghe::ReplaceInFiles({file}, "tom", "湯姆").status.ok());
  const std::string replaced = ReadBytes(file);
  const std::string whole = qinghe::ReplaceText(text, "tom", qinghe::cp936::FromUtf8("湯姆"));
  EXPECT_EQ(FirstDifference(replaced, whole), whole.size());
  ASSERT_TRUE(qinghe::AddToFiles({file}, "S", "E").status.ok());
  const std::string added = qinghe::AddText(replaced, "S", "E");
  EXPECT_EQ(FirstDifference(ReadBytes(file), added), added.size());
}

// The real novel beside the project, and its UTF-8 twin: the same edits give the same text,
// and the UTF-8 novel keeps every character whole.
TEST(EditFiles, AUtf8NovelTakesTheEditsOfItsGbkTwin) {
  std::ifstream in(std::string(QINGHE_CORPUS_DIR) + "/sanguo_yanyi_traditional.gbk-crlf.txt",
                   std::ios::binary);
  const std::string novel{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (novel.empty()) GTEST_SKIP() << "the GBK novel is not beside the project";
  // Without the two codes that have no character in code page 936.
  std::string utf8 = qinghe::cp936::ToUtf8(novel);
  for (size_t at; (at = utf8.find("\uFFFD")) != std::string::npos;) utf8.erase(at, 3);
  TempDir dir;
  const fs::path gbkFile = dir.Write("gbk.txt", qinghe::cp936::FromUtf8(utf8));
  const fs::path utf8File = dir.Write("utf8.txt", utf8);
  const std::vector<fs::path> both = {gbkFile, utf8File};
  for (const auto& [find, replaceWith] : {std::pair{"玄德", "劉玄德"}, {"曰：", "說道："}}) {
    const EditedFiles edited = qinghe::ReplaceInFiles(both, find, replaceWith);
    ASSERT_TRUE(edited.status.ok()) << edited.status.Message();
  }
  ASSERT_TRUE(qinghe::AddToFiles(both, "三國演義\n", "（完）").status.ok());

  const std::string gbk = ReadBytes(gbkFile), edited = ReadBytes(utf8File);
  const auto* bytes = reinterpret_cast<const unsigned char*>(edited.data());
  for (size_t i = 0; i < edited.size();) {
    const qinghe::utf8::Next next = qinghe::utf8::NextCharacter(bytes + i, edited.size() - i);
    ASSERT_EQ(next.step, qinghe::utf8::Step::Character) << "at byte " << i;
    i += next.length;
  }
  const std::string back = qinghe::cp936::FromUtf8(edited);
  EXPECT_EQ(FirstDifference(back, gbk), gbk.size());
  EXPECT_EQ(back.size(), gbk.size());
  EXPECT_GT(gbk.size(), novel.size());
}

TEST(EditFiles, LeavesAFileWithANulByteAsItIs) {
  TempDir dir;
  // The NUL lies in the third read of the file: the parts before it were already edited.
  const std::string withNul = GbkNovel(3 << 20) + "\0tail"s;
  const std::vector<fs::path> files = {dir.Write("1.txt", "x"), dir.Write("nul.txt", withNul),
                                       dir.Write("3.txt", "y")};
  const EditedFiles edited = qinghe::ReplaceInFiles(files, "话", "說");
  EXPECT_EQ(edited.status.action(), Status::Action::Check);
  EXPECT_EQ(edited.status.Message(), "文件中有 NUL 字节，不是纯文本，未修改：" + files[1].string());
  EXPECT_EQ(edited.count, 1u);
  EXPECT_EQ(ReadBytes(files[0]), "x\r\n");
  EXPECT_TRUE(ReadBytes(files[1]) == withNul);
  EXPECT_EQ(ReadBytes(files[2]), "y");
  EXPECT_EQ(FilesIn(dir.path()), 3u);
}

TEST(EditFiles, ReportsBytesAndStopsWithoutCommittingTheFileBeingRewritten) {
  TempDir dir;
  const std::string big = GbkNovel(3 << 20);
  const std::vector<fs::path> files = {dir.Write("1.txt", "x"), dir.Write("2.txt", big),
                                       dir.Write("3.txt", "z")};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
  const auto record = [&](std::uint64_t done, std::uint64_t all) {
    reports.emplace_back(done, all);
    return true;
  };

  // Stopped in the middle of the second file.
  EditedFiles edited = qinghe::AddToFiles(
      files, "S", "", [&](std::uint64_t done, std::uint64_t) { return done < (2u << 20); });
  EXPECT_TRUE(edited.status.stopped());
  EXPECT_EQ(edited.status.file(), files[1]);
  EXPECT_EQ(edited.count, 1u);
  EXPECT_EQ(ReadBytes(files[0]), "S\r\nx\r\n");
  EXPECT_TRUE(ReadBytes(files[1]) == big);
  EXPECT_EQ(ReadBytes(files[2]), "z");
  EXPECT_EQ(FilesIn(dir.path()), 3u);

  // Run to the end: the bytes done grow to the bytes of all the files.
  const std::uint64_t total =
      fs::file_size(files[0]) + fs::file_size(files[1]) + fs::file_size(files[2]);
  edited = qinghe::AddToFiles(files, "S", "", record);
  ASSERT_TRUE(edited.status.ok()) << edited.status.Message();
  EXPECT_EQ(edited.count, 3u);
  ASSERT_FALSE(reports.empty());
  for (size_t i = 1; i < reports.size(); ++i) EXPECT_GE(reports[i].first, reports[i - 1].first);
  EXPECT_GT(reports.size(), 4u);  // the big file reports while it is read
  EXPECT_EQ(reports.back(), std::make_pair(total, total));
  EXPECT_TRUE(ReadBytes(files[1]) == "S\r\n" + big);
}
