#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "ChapterScan.h"
#include "ChapterSlice.h"
#include "CodePage.h"
#include "MappedFile.h"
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

qinghe::ChapterCut Cut(std::string_view content, const fs::path& folder,
                       const fs::path& novel = {}) {
  return qinghe::SliceChapters(content, qinghe::ScanChapterHeadings(content), folder, novel);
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
    const qinghe::ChapterCut cut = Cut(novel, folder.path());
    EXPECT_TRUE(cut.Done()) << c.what;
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
  EXPECT_EQ(ChapterFileName(1, Gbk("第一章 a") + '\0' + "b"), "1第一章 ab.txt");

  std::string longTitle = Gbk("第一章 ");
  for (int i = 0; i < 200; ++i) longTitle += Gbk("长");
  for (size_t number : {1u, 12u, 123u}) {
    const std::string name = ChapterFileName(number, longTitle);
    EXPECT_LE(name.size(), 255u);
    EXPECT_GT(name.size(), 250u);
    EXPECT_TRUE(name.ends_with("长长.txt")) << name;  // no character cut in two
    EXPECT_EQ(qinghe::cp936::FromUtf8(name).find('?'), std::string::npos);
  }

  // Such a heading still gets its file.
  TempDir folder;
  const std::string novel = longTitle + "\r\n" + Gbk("正文");
  ASSERT_TRUE(Cut(novel, folder.path()).Done());
  EXPECT_EQ(ReadBytes(folder / ChapterFileName(0, longTitle)), novel);
}

TEST(ChapterSlice, NeverWritesOverTheNovel) {
  TempDir folder;
  const std::string content = Gbk("第一章 甲\n一\n第二章 乙\n二\n第三章 丙\n");
  const fs::path novel = folder.Write(ChapterFileName(1, Gbk("第二章 乙")), content);
  qinghe::MappedFile mapped;  // as the program holds it: truncating it would pull the pages away
  ASSERT_FALSE(mapped.Open(novel));
  const qinghe::ChapterCut cut = Cut(mapped.content(), folder.path(), novel);
  EXPECT_FALSE(cut.Done());
  EXPECT_FALSE(cut.failure);
  EXPECT_EQ(cut.novelInTheWay, novel);
  EXPECT_EQ(cut.filesWritten, 1u);
  EXPECT_EQ(ReadBytes(novel), content);
  EXPECT_EQ(Files(folder.path()).size(), 2u);  // the novel and 0第一章 甲.txt
}

TEST(ChapterSlice, AFailingWriteStopsAndKeepsWhatWasWritten) {
  TempDir folder;
  const std::string content = Gbk("第一章 甲\n一\n第二章 乙\n二\n第三章 丙\n");
  fs::create_directory(folder / ChapterFileName(1, Gbk("第二章 乙")));
  const qinghe::ChapterCut cut = Cut(content, folder.path());
  ASSERT_TRUE(cut.failure);
  EXPECT_EQ(cut.failure->file, folder / ChapterFileName(1, Gbk("第二章 乙")));
  EXPECT_EQ(cut.failure->error, EISDIR);
  EXPECT_EQ(cut.filesWritten, 1u);
  EXPECT_EQ(ReadBytes(folder / ChapterFileName(0, Gbk("第一章 甲"))), Gbk("第一章 甲\n一\n"));
  EXPECT_FALSE(fs::exists(folder / ChapterFileName(2, Gbk("第三章 丙"))));

  const qinghe::ChapterCut missing = Cut(content, folder / "missing");
  ASSERT_TRUE(missing.failure);
  EXPECT_EQ(missing.failure->error, ENOENT);
  EXPECT_EQ(missing.filesWritten, 0u);
}
