#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "FileIo.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::Status;

namespace {

// Names of the files in the folder, to see that no temporary file stays behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

}  // namespace

TEST(FileIo, ReplacementKeepsModeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "old");
  ::chmod(file.c_str(), 0640);
  const Status status = qinghe::ReplaceFileContent(file, "new");
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(file), "new");
  struct stat info {};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileIo, ReplacementWorksForTheLongestFileName) {
  TempDir dir;
  const fs::path file = dir.Write(std::string(255, 'n'), "old");
  const Status status = qinghe::ReplaceFileContent(file, "new");
  EXPECT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(file), "new");
}

TEST(FileIo, FailedReplacementLeavesTheTargetWhole) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "the user's text");
  {
    FileSizeLimit full(4);  // a disk that fills up after four bytes
    const Status status = qinghe::ReplaceFileContent(file, "a much longer new text");
    EXPECT_EQ(status.action(), Status::Action::Write);
    EXPECT_EQ(status.file(), file);
  }
  EXPECT_EQ(ReadBytes(file), "the user's text");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileIo, ReadFailuresNameTheFileAndTheReason) {
  TempDir dir;
  const qinghe::FileContent missing = qinghe::ReadWholeFile(dir / "gone.txt");
  EXPECT_EQ(missing.status.action(), Status::Action::Read);
  EXPECT_EQ(missing.bytes, "");
  EXPECT_EQ(missing.status.Message(),
            "无法读取文件：" + (dir / "gone.txt").string() + "\n" + std::strerror(ENOENT));
  EXPECT_EQ(qinghe::ReadWholeFile(dir.path()).status.error(), EISDIR);  // a folder
  EXPECT_EQ(qinghe::FileSize(dir.path()), -1);
  EXPECT_EQ(qinghe::FileSize(dir / "gone.txt"), -1);
}

TEST(FileIo, ReadsWholeFilesOfEverySize) {
  TempDir dir;
  for (const size_t size : {size_t{0}, size_t{1}, size_t{8} << 20, (size_t{8} << 20) + 3}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    const fs::path file = dir.Write("f", bytes);
    const qinghe::FileContent read = qinghe::ReadWholeFile(file);
    ASSERT_TRUE(read.status.ok()) << read.status.Message();
    EXPECT_EQ(read.bytes, bytes) << size;
    EXPECT_EQ(qinghe::FileSize(file), static_cast<std::int64_t>(size));
  }
}

TEST(FileIo, FifoIsNoFileAndDoesNotBlock) {
  TempDir dir;
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(qinghe::FileSize(fifo), -1);
}
