#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "Join.h"
#include "TempDir.h"

using qinghe::FileFailure;
using qinghe::JoinFiles;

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

  ASSERT_EQ(JoinFiles({a, b, empty, c, a, d, b}, out), std::nullopt);
  EXPECT_EQ(ReadBytes(out), gbk + utf8 + nul + gbk + big + utf8);

  ASSERT_EQ(JoinFiles({empty, empty}, out), std::nullopt);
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
  const auto failure = JoinFiles({a, pipe, idle, a}, dir / "out.txt");
  writer.join();
  ASSERT_EQ(failure, std::nullopt);
  EXPECT_EQ(ReadBytes(dir / "out.txt"), "AAA" + piped + "AAA");
}

TEST(Join, AnOutputThatIsAlsoAnInputIsJoinedFromItsOldContent) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  const auto b = dir.Write("b.txt", "BB");
  ASSERT_EQ(JoinFiles({b, a, a}, a), std::nullopt);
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
    FileFailure expected;
  } cases[] = {
      {"vanished input",
       {a, dir / "gone.txt", a},
       out,
       {dir / "gone.txt", FileFailure::Action::Read, ENOENT}},
      {"input is a folder",
       {a, dir / "folder"},
       out,
       {dir / "folder", FileFailure::Action::Read, EISDIR}},
      {"output folder missing",
       {a, a},
       dir / "missing" / "out.txt",
       {dir / "missing" / "out.txt", FileFailure::Action::Write, ENOENT}},
      {"output is a folder",
       {a, a},
       dir / "folder",
       {dir / "folder", FileFailure::Action::Write, EISDIR}},
  };
  for (const Case& c : cases) {
    const auto failure = JoinFiles(c.inputs, c.output);
    ASSERT_TRUE(failure.has_value()) << c.what;
    EXPECT_EQ(failure->file, c.expected.file) << c.what;
    EXPECT_EQ(failure->action, c.expected.action) << c.what;
    EXPECT_EQ(failure->error, c.expected.error) << c.what;
    EXPECT_NE(failure->Message().find(c.expected.file.string()), std::string::npos) << c.what;
    EXPECT_EQ(ReadBytes(out), "old") << c.what;
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "folder", "out.txt"}))
        << c.what;
  }
}
