/*
 * Headings found by ScanChapterHeadings cut a GBK novel into files in a folder, one per heading
 * plus a preface file for any text before the first, each named by a running number and the
 * cleaned heading. The tests encode UTF-8 text to GBK, slice it, then read the folder back and
 * compare names and bytes. They also cover name length limits, a novel that would be overwritten,
 * failing writes, and what SplitIntoChapters refuses before writing anything.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "CodePage.h"
#include "FileIo.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::ChapterFileName;

namespace {

std::string Gbk(std::string_view utf8) {
  return qinghe::cp936::FromUtf8(utf8);
}

// Every file of folder: UTF-8 name -> content.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return files;
}

// Scans the content's headings itself, so each test runs scanner and slicer together; novel stays
// empty unless a test passes the novel's own path.
qinghe::ChapterSplit Cut(std::string_view content, const fs::path& folder,
                         const fs::path& novel = {}) {
  return qinghe::SliceChapters(content, qinghe::ScanChapterHeadings(content).headings, folder,
                               novel);
}

}  // namespace

TEST(ChapterSlice, OneFilePerChapterThatJoinBackToTheNovel) {
  struct Case {
    const char* what;
    std::string novel;
    std::map<std::string, std::string> files;  // UTF-8 name -> UTF-8 content
  } cases[] = {
      {"heading at offset 0: no preface, numbers from 0",
       "第一章 爱恨情仇\r\n甲\r\n第二章 重逢\r\n乙\r\n第三章 完\r\n丙",
       {{"0第一章 爱恨情仇.txt", "第一章 爱恨情仇\r\n甲\r\n"},
        {"1第二章 重逢.txt", "第二章 重逢\r\n乙\r\n"},
        {"2第三章 完.txt", "第三章 完\r\n丙"}}},
      {"an empty first line is a preface",
       "\r\n第一章 甲\r\n",
       {{"0前言.txt", "\r\n"}, {"1第一章 甲.txt", "第一章 甲\r\n"}}},
      {"the indent stays in the previous file, prose before 第 too",
       "序\n  第一章 甲\n他第三次看文章 好\n",
       {{"0前言.txt", "序\n  "},
        {"1第一章 甲.txt", "第一章 甲\n他"},
        {"2第三次看文章 好.txt", "第三次看文章 好\n"}}},
      {"equal headings get their own numbers",
       "第一章 甲\n第一章 甲\n",
       {{"0第一章 甲.txt", "第一章 甲\n"}, {"1第一章 甲.txt", "第一章 甲\n"}}},
      {"names are cleaned, headings are not", "第一章 问?\n", {{"0第一章 问.txt", "第一章 问?\n"}}},
      {"no heading: all of it is the preface", "正文", {{"0前言.txt", "正文"}}},
  };
  for (const Case& c : cases) {
    TempDir folder;
    // A longer file of the same name is replaced, not overwritten in part.
    folder.Write(c.files.begin()->first, std::string(1000, 'x'));
    const std::string novel = Gbk(c.novel);
    const qinghe::ChapterSplit cut = Cut(novel, folder.path());
    EXPECT_TRUE(cut.status.ok()) << c.what << ": " << cut.status.Message();
    // filesWritten must match the number of files, and the folder must hold exactly the expected
    // files, so the 1000-byte file left no tail and no stray file stayed.
    EXPECT_EQ(cut.filesWritten, c.files.size()) << c.what;
    std::map<std::string, std::string> expected;
    for (const auto& [name, content] : c.files) expected[name] = Gbk(content);
    const auto files = Files(folder.path());
    EXPECT_EQ(files, expected) << c.what;
  }
}

TEST(ChapterSlice, FileNamesFitAndKeepWholeCharacters) {
  EXPECT_EQ(ChapterFileName(0, Gbk("前言")), "0前言.txt");
  EXPECT_EQ(ChapterFileName(3, Gbk(" 第一章：开始? ")), "3第一章：开始.txt");
  EXPECT_EQ(ChapterFileName(1, Gbk("第一章 昞|")), "1第一章 昞.txt");  // 昞 is 95 5C
  // A NUL byte inside the title is dropped, which joins the parts on either side of it.
  EXPECT_EQ(ChapterFileName(1, Gbk("第一章 a") + '\0' + "b"), "1第一章 ab.txt");

  std::string longTitle = Gbk("第一章 ");
  // Each added character is two GBK bytes and three in the UTF-8 name, so the title runs far past
  // 255 bytes.
  for (int i = 0; i < 200; ++i) longTitle += Gbk("长");
  // Numbers of one, two and three digits leave different room for the title, yet each name must
  // land within five bytes of the limit.
  for (size_t number : {1u, 12u, 123u}) {
    const std::string name = ChapterFileName(number, longTitle);
    EXPECT_LE(name.size(), 255u);
    EXPECT_GT(name.size(), 250u);
    EXPECT_TRUE(name.ends_with("长长.txt")) << name;  // no character cut in two
    EXPECT_EQ(qinghe::cp936::FromUtf8(name).find('?'), std::string::npos);
  }

  // Such a heading still gets its file.
  TempDir folder;
  // The heading starts at offset 0, so file 0 holds the whole novel, which shows the file was
  // written under that shortened name.
  const std::string novel = longTitle + "\r\n" + Gbk("正文");
  ASSERT_TRUE(Cut(novel, folder.path()).status.ok());
  EXPECT_EQ(ReadBytes(folder / ChapterFileName(0, longTitle)), novel);
}

TEST(ChapterSlice, NeverWritesOverTheNovel) {
  TempDir folder;
  const std::string content = Gbk("第一章 甲\n一\n第二章 乙\n二\n第三章 丙\n");
  // The novel sits in the folder under the name chapter 1 would get, so the slicer writes chapter
  // 0 and then stops at 1 instead of replacing the novel.
  const fs::path novel = folder.Write(ChapterFileName(1, Gbk("第二章 乙")), content);
  const qinghe::FileContent read = qinghe::ReadWholeFile(novel);
  ASSERT_TRUE(read.status.ok());
  const qinghe::ChapterSplit cut = Cut(read.bytes, folder.path(), novel);
  EXPECT_EQ(cut.status.action(), qinghe::Status::Action::Check);
  EXPECT_EQ(cut.status.file(), novel);
  EXPECT_EQ(cut.status.Message(), "不能覆盖小说文件本身，分割已停止：\n" + novel.string());
  EXPECT_EQ(cut.filesWritten, 1u);
  EXPECT_EQ(ReadBytes(novel), content);
  EXPECT_EQ(Files(folder.path()).size(), 2u);  // the novel and 0第一章 甲.txt
}

TEST(ChapterSlice, AFailingWriteStopsAndKeepsWhatWasWritten) {
  TempDir folder;
  const std::string content = Gbk("第一章 甲\n一\n第二章 乙\n二\n第三章 丙\n");
  // A directory where chapter 1's file should go makes that write fail with EISDIR after chapter 0
  // is already written.
  fs::create_directory(folder / ChapterFileName(1, Gbk("第二章 乙")));
  const qinghe::ChapterSplit cut = Cut(content, folder.path());
  ASSERT_EQ(cut.status.action(), qinghe::Status::Action::Write);
  EXPECT_EQ(cut.status.file(), folder / ChapterFileName(1, Gbk("第二章 乙")));
  EXPECT_EQ(cut.status.error(), EISDIR);
  EXPECT_EQ(cut.filesWritten, 1u);
  EXPECT_EQ(ReadBytes(folder / ChapterFileName(0, Gbk("第一章 甲"))), Gbk("第一章 甲\n一\n"));
  EXPECT_FALSE(fs::exists(folder / ChapterFileName(2, Gbk("第三章 丙"))));

  // An output folder that does not exist fails the very first write with ENOENT, so nothing counts
  // as written.
  const qinghe::ChapterSplit missing = Cut(content, folder / "missing");
  ASSERT_EQ(missing.status.action(), qinghe::Status::Action::Write);
  EXPECT_EQ(missing.status.error(), ENOENT);
  EXPECT_EQ(missing.filesWritten, 0u);
}

TEST(ChapterSlice, CleanFileNameKeepsWholeCharacters) {
  // Cleaning works on GBK bytes: reserved name characters are removed anywhere, spaces and '?' are
  // trimmed at the ends, and a name made only of them becomes empty.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {" \xB5\xDA\xD2\xBB\xD5\xC2\xA3\xBA\xBF\xAA\xCA\xBC? ",  // " 第一章：开始? "
       "\xB5\xDA\xD2\xBB\xD5\xC2\xA3\xBA\xBF\xAA\xCA\xBC"},
      {"\"*/:<>?\\|", ""},
      {" ? | ", ""},
      {"a<b>c", "abc"},
      {"\t\x01"
       "a\tb\x1F ",
       "a\tb"},                                  // control bytes go only at the ends
      {"\x81\x5C\xD5\x7C", "\x81\x5C\xD5\x7C"},  // trail bytes 0x5C and 0x7C stay
      {"a\\\x81", "a\x81"},                      // a lone lead byte at the end stays
  };
  for (const auto& [name, cleaned] : cases) EXPECT_EQ(qinghe::CleanFileName(name), cleaned);
}

// The whole split of a file: its chapters, a novel without any, and the checks before.
TEST(ChapterSlice, SplitIntoChaptersReadsScansAndSlices) {
  TempDir dir;
  fs::create_directory(dir / "out");
  // The text before the first heading becomes the preface, so one heading gives two files.
  const fs::path novel = dir.Write("novel.txt", Gbk("序\n第一章 甲\n一\n"));
  qinghe::ChapterSplit split = qinghe::SplitIntoChapters(novel, dir / "out");
  ASSERT_TRUE(split.status.ok()) << split.status.Message();
  EXPECT_EQ(split.filesWritten, 2u);
  EXPECT_EQ(Files(dir / "out").size(), 2u);

  const struct {
    fs::path novel, folder;
    std::string message;
  } refusals[] = {
      {dir.Write("plain.txt", "no heading\n"), dir / "out", "此小说文件不能按章节分割!"},
      {novel, dir / "missing", "输出的文件夹不存在!"},
      {dir / "gone.txt", dir / "out",
       "无法读取文件：" + (dir / "gone.txt").string() + "\n" + std::strerror(ENOENT)},
  };
  // Each refusal reports its own message and writes nothing: a novel with no heading, an output
  // folder that is missing, and a novel that cannot be read, whose message carries the path and
  // the system error text.
  for (const auto& c : refusals) {
    split = qinghe::SplitIntoChapters(c.novel, c.folder);
    EXPECT_EQ(split.status.Message(), c.message);
    EXPECT_EQ(split.filesWritten, 0u);
  }
  // The earlier split's two files are still the only ones, so no refusal wrote into the folder.
  EXPECT_EQ(Files(dir / "out").size(), 2u);
}
