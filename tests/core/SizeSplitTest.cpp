#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SizeSplit.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::PartFileName;
using qinghe::PartLength;
using qinghe::SplitFile;
using qinghe::Status;

namespace {

// The files of a folder, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> Parts(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> parts;
  for (const auto& entry : fs::directory_iterator(folder)) {
    parts.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

std::vector<size_t> Sizes(const fs::path& folder) {
  std::vector<size_t> sizes;
  for (const auto& [name, bytes] : Parts(folder)) sizes.push_back(bytes.size());
  return sizes;
}

}  // namespace

TEST(SizeSplit, PartNamesKeepTheBaseNameAndExtension) {
  const struct {
    const char* source;
    const char* folder;
    std::int64_t number;
    const char* part;
  } cases[] = {
      {"/books/novel.txt", "/out", 1, "/out/novel01.txt"},
      {"/books/novel.txt", "/out", 9, "/out/novel09.txt"},
      {"/books/novel.txt", "/out", 10, "/out/novel10.txt"},
      {"/books/novel.txt", "/out", 100, "/out/novel100.txt"},
      {"a.b.txt", "/out", 1, "/out/a.b01.txt"},
      {"/books/readme", "/out", 2, "/out/readme02"},
      {"/books/.txt", "/out", 1, "/out/01.txt"},
      {"/books.d/novel", "/out", 3, "/out/novel03"},  // a dot in the folder is no extension
      {"/books/novel.txt", "/out/", 1, "/out//novel01.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PartFileName(c.source, c.folder, c.number).string(), c.part);
  }
}

TEST(SizeSplit, ChunkEndingInAnOddRunOfLeadBytesLosesItsLastByte) {
  const std::pair<std::string_view, size_t> cases[] = {
      {"\x41\xD6", 1},
      {"\x41\xD6\xD0", 3},
      {"\x41\xD6\xD0\xCE", 3},
      {"\xD6\xD0", 2},      // all lead-capable, even
      {"\xD6\xD0\xCE", 2},  // all lead-capable, odd
      {"\xD6", 1},          // a single byte is never shortened
      {"\x41\x42", 2},
      {"\xD6\x41", 2},  // last byte not lead-capable
      {"\xD6\xFF", 2},  // 0xFF leads nothing
      {"\xD6\x80", 2},
      {"\xD6\xD0\xFF\xD6", 3},  // the run stops at 0xFF
      {"\xD6\xD0\x81\xFE", 4},
      {"ab\xB5\xDA\xD5\xC2\xB5", 6},  // a character split across the cut
  };
  for (const auto& [chunk, length] : cases) {
    EXPECT_EQ(PartLength(chunk), length) << testing::PrintToString(chunk);
  }
}

TEST(SizeSplit, CutsIntoNumberedPartsThatJoinToTheSource) {
  const struct {
    std::string source;
    std::uint64_t partSize;
    std::vector<size_t> sizes;
  } cases[] = {
      {std::string(4097, 'a'), 2048, {2048, 2048, 1}},
      {std::string(4096, 'a'), 4096, {4096}},  // part size equal to the file: one part
      {"abcd", 1, {1, 1, 1, 1}},
      // The held-back lead byte opens the next part; from the last chunk it is a part.
      {"a\xD6\xD0\xCE"
       "bcd\xB5",
       4,
       {3, 4, 1}},
      {"abc\xD6\xD0", 4, {3, 2}},
      {"\xD6\xD0\xCE\xC4\xB5", 3, {2, 2, 1}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "out");
    const fs::path source = dir.Write("novel.txt", c.source);
    const Status status = SplitFile(source, c.partSize, dir / "out");
    EXPECT_TRUE(status.ok()) << status.Message();
    EXPECT_EQ(Sizes(dir / "out"), c.sizes) << c.partSize;
    std::string joined;
    for (const auto& [name, bytes] : Parts(dir / "out")) joined += bytes;
    EXPECT_EQ(joined, c.source);
  }
}

TEST(SizeSplit, NamesMoreThanNinetyNineParts) {
  TempDir dir;
  fs::create_directory(dir / "out");
  dir.Write("out/a120.txt", "old");  // an existing part is replaced
  const Status status = SplitFile(dir.Write("a.txt", std::string(120, 'x')), 1, dir / "out");
  ASSERT_TRUE(status.ok()) << status.Message();
  const auto parts = Parts(dir / "out");
  ASSERT_EQ(parts.size(), 120u);
  EXPECT_EQ(parts.front().first, "a01.txt");
  EXPECT_TRUE(fs::exists(dir / "out" / "a99.txt"));
  EXPECT_TRUE(fs::exists(dir / "out" / "a100.txt"));
  EXPECT_EQ(ReadBytes(dir / "out" / "a120.txt"), "x");
  EXPECT_FALSE(fs::exists(dir / "out" / "a121.txt"));
}

TEST(SizeSplit, RefusesWithTheReasonAndWritesNothing) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path text = dir.Write("a.txt", std::string(100, 'a'));
  const fs::path empty = dir.Write("empty.txt", "");
  const struct {
    fs::path source;
    std::uint64_t partSize;
    std::string reason;
  } cases[] = {
      {dir / "missing.txt", 10, "文件不存在："},
      {dir / "out", 10, "文件不存在："},  // a folder is not a file
      {text, 0, "分割大小无效："},
      {text, 101, "分割大小大于文件大小,不能分割："},
      {empty, 1, "分割大小大于文件大小,不能分割："},
  };
  for (const auto& c : cases) {
    const Status status = SplitFile(c.source, c.partSize, dir / "out");
    ASSERT_EQ(status.action(), Status::Action::Check) << c.source;
    EXPECT_EQ(status.file(), c.source);
    EXPECT_EQ(status.Message(), c.reason + c.source.string());
  }
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(SizeSplit, RefusesSourcesOfFourGibibytesWithoutReadingThem) {
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path big = dir / "big.txt";
  std::error_code error;
  fs::resize_file(dir.Write("big.txt", ""), qinghe::kMaxSplitSource, error);  // sparse
  if (error) GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
  const Status status = SplitFile(big, 5 << 20, dir / "out");
  EXPECT_EQ(status.action(), Status::Action::Check);
  EXPECT_EQ(status.Message(), "文件太大(>4GB)：" + big.string());
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST(SizeSplit, PartThatCannotBeWrittenStopsTheCut) {
  TempDir dir;
  const fs::path source = dir.Write("a.txt", "abcdef");
  // No folder: the first part fails and nothing is written.
  Status status = SplitFile(source, 2, dir / "missing");
  EXPECT_EQ(status.action(), Status::Action::Write);
  EXPECT_EQ(status.file(), dir / "missing" / "a01.txt");
  EXPECT_EQ(status.error(), ENOENT);
  EXPECT_FALSE(fs::exists(dir / "missing"));

  // A folder in the place of the second part: the first part stays.
  fs::create_directories(dir / "out" / "a02.txt");
  status = SplitFile(source, 2, dir / "out");
  EXPECT_EQ(status.action(), Status::Action::Write);
  EXPECT_EQ(status.file(), dir / "out" / "a02.txt");
  EXPECT_EQ(status.error(), EISDIR);
  EXPECT_NE(status.Message().find("a02.txt"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "out" / "a01.txt"), "ab");
  EXPECT_FALSE(fs::exists(dir / "out" / "a03.txt"));
}

TEST(SizeSplit, MakeSourceFolderMakesTheFolderAndItsParents) {
  TempDir dir;
  const fs::path expected = dir / "out" / "deep" / "x";
  EXPECT_EQ(qinghe::MakeSourceFolder("/in/x.txt", dir / "out" / "deep"), expected);
  EXPECT_TRUE(fs::is_directory(expected));
  dir.Write("out/deep/x/kept.txt", "1");
  EXPECT_EQ(qinghe::MakeSourceFolder("/in/x.txt", dir / "out" / "deep"), expected);
  EXPECT_EQ(ReadBytes(expected / "kept.txt"), "1");
}
