/*
 * Tests NovelReader through its calls in order: Open, then Next until it gives an empty piece,
 * then status() to tell the end from a failure. Pieces must end at line ends and join back to the
 * file. Files that are not regular are refused with a message naming them, a file changed during
 * the read fails it, and ReadAt rereads a byte range.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "NovelReader.h"
#include "TempDir.h"

using qinghe::NovelReader;

namespace {

constexpr std::size_t kPiece = NovelReader::kPieceSize;

struct Pieces {
  std::vector<std::string> pieces;
  std::vector<std::uint64_t> offsets;
  qinghe::Status status;
};

Pieces ReadAll(const std::filesystem::path& file) {
  Pieces read;
  NovelReader reader;
  read.status = reader.Open(file);
  if (!read.status.ok()) return read;
  // offset() read after Next is where the returned piece began: 0 for the first, then the first
  // piece's size for the second.
  for (std::string_view piece; !(piece = reader.Next()).empty();) {
    read.pieces.emplace_back(piece);
    read.offsets.push_back(reader.offset());
  }
  // An empty Next ends both a full read and a failed one; status() tells which.
  read.status = reader.status();
  return read;
}

// Repeats line until at least bytes are reached, so the text ends with a whole line; Lines(kPiece
// + 100, a 16-byte line) is a little over one piece and is read as two.
std::string Lines(std::size_t bytes, std::string_view line) {
  std::string text;
  while (text.size() < bytes) text += line;
  return text;
}

}  // namespace

// Pieces end at a line end and put together give the file back, whatever its lines.
TEST(NovelReader, PiecesEndAtLineEndsAndGiveTheFileBack) {
  // A piece may run past kPiece to reach the end of a long line. A line longer than kLongestLine
  // is cut without a line end: the expected first piece ends at the ',', not inside the run of
  // 0xDA bytes.
  struct Case {
    const char* what;
    std::string content;
    std::vector<char> lastBytes;  // the last byte of every piece
  } cases[] = {
      {"empty", "", {}},
      {"one line without an end", "abc", {'c'}},
      {"LF lines over two pieces", Lines(kPiece + 100, "0123456789abcd\r\n"), {'\n', '\n'}},
      {"CR lines over two pieces", Lines(kPiece + 100, "0123456789abcde\r"), {'\r', '\r'}},
      {"a line longer than a piece",
       std::string(kPiece + 10, 'x') + "\n" + std::string(kPiece + 10, 'y'),
       {'\n', 'y'}},
      {"a line longer than any novel's, cut after a byte that ends a character",
       std::string(NovelReader::kLongestLine / 2, '\xB5') + "," +
           std::string(NovelReader::kLongestLine, '\xDA'),
       {',', '\xDA'}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Pieces read = ReadAll(dir.Write("novel.txt", c.content));
    ASSERT_TRUE(read.status.ok()) << c.what << ": " << read.status.Message();
    std::string joined;
    std::vector<char> lastBytes;
    for (std::size_t i = 0; i < read.pieces.size(); ++i) {
      EXPECT_EQ(read.offsets[i], joined.size()) << c.what;
      joined += read.pieces[i];
      lastBytes.push_back(read.pieces[i].back());
    }
    EXPECT_TRUE(joined == c.content) << c.what;
    EXPECT_EQ(lastBytes, c.lastBytes) << c.what;
  }
}

TEST(NovelReader, RefusesWhatIsNoRegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {dir / "fifo", "无法读取文件：" + (dir / "fifo").string() + "\n不是普通文件"},
      {"/dev/zero", "无法读取文件：/dev/zero\n不是普通文件"},
      {dir.path(), "无法读取文件：" + dir.path().string() + "\n" + std::strerror(EISDIR)},
      {dir / "missing",
       "无法读取文件：" + (dir / "missing").string() + "\n" + std::strerror(ENOENT)},
  };
  for (const auto& c : cases) {
    NovelReader reader;
    const qinghe::Status status = reader.Open(c.file);
    EXPECT_EQ(status.Message(), c.message);
    EXPECT_EQ(status.file(), c.file);
    // After a refused Open, Next gives nothing and status() keeps the failure.
    EXPECT_TRUE(reader.Next().empty());
    EXPECT_FALSE(reader.status().ok());
  }
}

// Another program that shortens, lengthens or rewrites the novel while it is read makes the
// read fail with that reason.
TEST(NovelReader, ANovelChangedWhileReadIsAFailure) {
  const std::string content = Lines(3 * kPiece, "第一章 甲乙丙\r\n");
  const struct {
    const char* what;
    void (*change)(const std::filesystem::path&);
  } cases[] = {
      {"shortened", [](const auto& file) { std::filesystem::resize_file(file, kPiece); }},
      {"lengthened", [](const auto& file) { std::filesystem::resize_file(file, 4 * kPiece); }},
      {"rewritten in place",
       [](const auto& file) {
         // Overwrites the first byte in place: the size stays the same, so only the content tells
         // of the change.
         std::FILE* out = std::fopen(file.c_str(), "r+");
         std::fputs("x", out);
         std::fclose(out);
         const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};  // a change the clock misses
         ::utimensat(AT_FDCWD, file.c_str(), times, 0);
       }},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const auto file = dir.Write("novel.txt", content);
    NovelReader reader;
    ASSERT_TRUE(reader.Open(file).ok());
    // One piece is read before the change, so the change falls in the middle of the read.
    ASSERT_FALSE(reader.Next().empty());
    c.change(file);
    // Reads on to the end; the reason is found in status() afterwards.
    while (!reader.Next().empty()) {
    }
    EXPECT_EQ(reader.status().Message(),
              "无法读取文件：" + file.string() + "\n读取时文件被其他程序改动了")
        << c.what;
  }
}

TEST(NovelReader, ReadsARangeAgain) {
  TempDir dir;
  const auto file = dir.Write("novel.txt", "0123456789");
  NovelReader reader;
  ASSERT_TRUE(reader.Open(file).ok());
  std::string bytes;
  ASSERT_TRUE(reader.ReadAt(3, 4, bytes).ok());
  EXPECT_EQ(bytes, "3456");
  EXPECT_FALSE(reader.ReadAt(8, 4, bytes).ok());  // past the end: it changed
}
