/*
 * Checks that one MappedFile, opened again and again, holds either a file's whole bytes with error
 * 0, or empty content with the errno and the failing path. An unwritten fifo and /dev/null both
 * open as empty content without an error.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "MappedFile.h"
#include "TempDir.h"

using qinghe::MappedFile;

TEST(MappedFile, HoldsTheWholeContentOrSaysWhyNot) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  // The NUL inside shows that the content is kept by its length, not cut at a zero byte.
  const std::string bytes = std::string("a\0b\r\n", 5) + std::string(70000, '\xB5');
  struct Case {
    std::filesystem::path file;
    std::string content;
    int error;
  } cases[] = {
      {dir.Write("novel.txt", bytes), bytes, 0},
      {dir.Write("empty.txt", ""), "", 0},
      {"/dev/null", "", 0},
      {dir / "fifo", "", 0},  // nobody writes to it
      {dir / "missing.txt", "", ENOENT},
      {dir.path(), "", EISDIR},
  };
  MappedFile mapped;  // reused: each Open drops what the previous one held
  for (const Case& c : cases) {
    const qinghe::Status status = mapped.Open(c.file);
    EXPECT_EQ(status.error(), c.error) << c.file;
    if (!status.ok()) {
      EXPECT_EQ(status.file(), c.file);
    }
    EXPECT_EQ(mapped.content(), c.content) << c.file;
  }
}
