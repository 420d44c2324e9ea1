#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "FileIo.h"
#include "Join.h"
#include "TempDir.h"

using qinghe::JoinFiles;
using qinghe::Status;

namespace {

// The names in folder, so that a test can see that no temporary file was left behind.
std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Join, KeepsEveryByteInListOrder) {
  TempDir dir;
  // A GBK line without its line end, a UTF-8 text with its mark, nothing, NUL bytes, and
  // an input bigger than any buffer.
  const std::string gbk = "\xB5\xDA\xD2\xBB\xD5\xC2";
  const std::string utf8 = "\xEF\xBB\xBF\xE7\xAC\xAC\r\n";
  const std::string nul("x\0y", 3);
  std::string big(5 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4093);
  const auto a = dir.Write("a.txt", gbk);
  const auto b = dir.Write("b.txt", utf8);
  const auto empty = dir.Write("empty.txt", "");
  const auto c = dir.Write("c.txt", nul);
  const auto d = dir.Write("d.txt", big);
  const auto out = dir / "out.txt";

  ASSERT_TRUE(JoinFiles({a, b, empty, c, a, d, b}, out).ok());
  EXPECT_EQ(ReadBytes(out), gbk + utf8 + nul + gbk + big + utf8);

  ASSERT_TRUE(JoinFiles({empty, empty}, out).ok());
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(std::filesystem::file_size(out), 0u);
}

TEST(Join, ReadsAPipeAndDoesNotWaitForAFifoNobodyWrites) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  const auto pipe = dir / "pipe";
  const auto idle = dir / "idle";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(idle.c_str(), 0600), 0);
  // Held open for writing from the start, so that the join never sees the pipe writerless.
  const int writing = ::open(pipe.c_str(), O_RDWR);
  ASSERT_GE(writing, 0);
  const std::string piped(3 << 20, 'p');
  std::thread writer([&] {
    qinghe::WriteAll(writing, piped);
    ::close(writing);
  });
  const Status status = JoinFiles({a, pipe, idle, a}, dir / "out.txt");
  writer.join();
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "AAA" + piped + "AAA");
}

TEST(Join, AnOutputThatIsAlsoAnInputIsJoinedFromItsOldContent) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  const auto b = dir.Write("b.txt", "BB");
  ASSERT_TRUE(JoinFiles({b, a, a}, a).ok());
  EXPECT_EQ(ReadBytes(a), "BBAAAAAA");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "b.txt"}));
}

TEST(Join, AFailureNamesTheFileAndLeavesAnExistingOutputUntouched) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  const auto out = dir.Write("out.txt", "old");
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    const char* what;
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
    Status expected;
  } cases[] = {
      {"vanished input",
       {a, dir / "gone.txt", a},
       out,
       Status::ReadError(dir / "gone.txt", ENOENT)},
      {"input is a folder", {a, dir / "folder"}, out, Status::ReadError(dir / "folder", EISDIR)},
      {"output folder missing",
       {a, a},
       dir / "missing" / "out.txt",
       Status::WriteError(dir / "missing" / "out.txt", ENOENT)},
      {"output is a folder", {a, a}, dir / "folder", Status::WriteError(dir / "folder", EISDIR)},
  };
  for (const Case& c : cases) {
    const Status status = JoinFiles(c.inputs, c.output);
    ASSERT_FALSE(status.ok()) << c.what;
    EXPECT_EQ(status.file(), c.expected.file()) << c.what;
    EXPECT_EQ(status.action(), c.expected.action()) << c.what;
    EXPECT_EQ(status.error(), c.expected.error()) << c.what;
    EXPECT_EQ(status.Message(), c.expected.Message()) << c.what;
    EXPECT_NE(status.Message().find(c.expected.file().string()), std::string::npos) << c.what;
    EXPECT_EQ(ReadBytes(out), "old") << c.what;
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "folder", "out.txt"}))
        << c.what;
  }
}

TEST(Join, TakesTwoFilesOrMore) {
  EXPECT_EQ(qinghe::CheckJoinCount(0).Message(), "没有需要合并的文件，请先选择！");
  EXPECT_EQ(qinghe::CheckJoinCount(1).Message(), "需要合并的文件数量应大于1，请继续选择文件！");
  EXPECT_TRUE(qinghe::CheckJoinCount(2).ok());
}
