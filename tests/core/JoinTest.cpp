/*
 * Tests JoinFiles, which writes its input files one after another, byte for byte, into an output,
 * and CheckJoinCount, which wants two files or more. Inputs and output are checked for what they
 * are before anything is read or written. The output is replaced as a whole, so a failure, or a
 * stop asked for by the progress callback, leaves an existing output as it was and no temporary
 * file in its folder. The cases cover repeated inputs, an output that is also an input or a link,
 * an input on another file system and files that are not regular.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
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
  // The names are sorted so they compare equal to a sorted vector literal whatever order the
  // folder lists them in.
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
  // i / 4093 shifts the pattern every 4093 bytes, so a piece copied to the wrong place would not
  // match by chance.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4093);
  const auto a = dir.Write("a.txt", gbk);
  const auto b = dir.Write("b.txt", utf8);
  const auto empty = dir.Write("empty.txt", "");
  const auto c = dir.Write("c.txt", nul);
  const auto d = dir.Write("d.txt", big);
  const auto out = dir / "out.txt";

  // a and b each appear twice, and the empty file adds nothing.
  ASSERT_TRUE(JoinFiles({a, b, empty, c, a, d, b}, out).ok());
  EXPECT_EQ(ReadBytes(out), gbk + utf8 + nul + gbk + big + utf8);

  // Joining only empty files still creates the output, with zero bytes.
  ASSERT_TRUE(JoinFiles({empty, empty}, out).ok());
  EXPECT_TRUE(std::filesystem::exists(out));
  EXPECT_EQ(std::filesystem::file_size(out), 0u);
}

// Between two file systems the kernel may not copy: read and write take over, in pieces.
TEST(Join, JoinsFilesFromAnotherFileSystem) {
  TempDir dir;
  const std::filesystem::path shm = "/dev/shm";
  struct stat here {
  }, there{};
  // /dev/shm serves as the second file system; the test is skipped when it sits on the same device
  // or cannot be written.
  if (::stat(dir.path().c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev || ::access(shm.c_str(), W_OK) != 0) {
    GTEST_SKIP() << "no second file system at hand";
  }
  std::string big(3 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 13 + i / 4099);
  // The process id keeps the name apart from other test runs using /dev/shm at the same time.
  const auto away = shm / ("qinghe-join-test-" + std::to_string(::getpid()) + ".txt");
  ASSERT_TRUE(qinghe::WriteWholeFile(away, big).ok());
  const auto near = dir.Write("near.txt", "\xB5\xDA");
  const auto out = dir / "out.txt";
  const Status status = JoinFiles({near, away, near}, out);
  // The file is removed before the assertions, so a failed check does not leave it in /dev/shm.
  std::filesystem::remove(away);
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(out), "\xB5\xDA" + big + "\xB5\xDA");
}

// Inputs and output are checked for what they are before anything is read or written: an
// input that is no regular file would hang or never end, an output that is a fifo or a device
// would be replaced by a file.
TEST(Join, RefusesInputsAndOutputsThatAreNoRegularFiles) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir / "null");
  const auto out = dir / "out.txt";
  const struct {
    std::vector<std::filesystem::path> inputs;
    std::filesystem::path output;
    std::string message;
  } cases[] = {
      {{a, dir / "fifo"}, out, "无法读取文件：" + (dir / "fifo").string() + "\n不是普通文件"},
      {{a, "/dev/zero"}, out, "无法读取文件：/dev/zero\n不是普通文件"},
      {{a, a}, dir / "fifo", "无法写入文件：" + (dir / "fifo").string() + "\n不是普通文件"},
      {{a, a}, dir / "null", "无法写入文件：" + (dir / "null").string() + "\n不是普通文件"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JoinFiles(c.inputs, c.output).Message(), c.message);
  }
  // The refusals created nothing: there is no out.txt, and the fifo is still a fifo.
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "fifo", "null"}));
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
}

TEST(Join, AnOutputThatIsALinkGetsItsFileReplaced) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  const auto real = dir.Write("real.txt", "old");
  std::filesystem::create_symlink("real.txt", dir / "link.txt");
  ASSERT_TRUE(JoinFiles({a, a}, dir / "link.txt").ok());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
  // The link stays a link, and the file it names takes the joined bytes.
  EXPECT_EQ(ReadBytes(real), "AAAAAA");
  // A link to one of the inputs: that input is joined from its old content.
  ASSERT_TRUE(JoinFiles({dir / "link.txt", a}, dir / "link.txt").ok());
  // The old "AAAAAA" is read through the link, then "AAA" follows: nine bytes in all.
  EXPECT_EQ(ReadBytes(real), "AAAAAAAAA");
}

TEST(Join, ReportsProgressAndAStopLeavesTheOutputUntouched) {
  TempDir dir;
  const auto a = dir.Write("a.txt", std::string(3 << 20, 'a'));
  const auto b = dir.Write("b.txt", "bb");
  const auto out = dir.Write("out.txt", "old");
  std::uint64_t lastDone = 0, lastTotal = 0;
  ASSERT_TRUE(JoinFiles({a, b, a}, out, [&](std::uint64_t done, std::uint64_t total) {
                EXPECT_GE(done, lastDone);
                lastDone = done;
                lastTotal = total;
                return true;
              }).ok());
  // 3 MiB + 2 bytes + 3 MiB gives (6 << 20) + 2, and the last report has done equal to total.
  EXPECT_EQ(lastDone, (6u << 20) + 2);
  EXPECT_EQ(lastTotal, lastDone);

  dir.Write("out.txt", "old");
  const Status stopped = JoinFiles({a, b, a}, out, [](std::uint64_t done, std::uint64_t) {
    // Returning false from the callback asks JoinFiles to stop.
    return done < (3u << 20);  // stops once the first input is in
  });
  EXPECT_TRUE(stopped.stopped());
  // The stopped join reports stopped(), leaves out.txt with "old", and leaves no temporary file.
  EXPECT_TRUE(ReadBytes(out) == "old");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "b.txt", "out.txt"}));
}

TEST(Join, AnOutputThatIsAlsoAnInputIsJoinedFromItsOldContent) {
  TempDir dir;
  const auto a = dir.Write("a.txt", "AAA");
  const auto b = dir.Write("b.txt", "BB");
  ASSERT_TRUE(JoinFiles({b, a, a}, a).ok());
  // "BB", then "AAA" twice from a's old content, gives "BBAAAAAA".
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
  // Each failure must equal the Status the helper builds, in file, action, errno and message, and
  // the message must contain the path; out.txt keeps "old" and no name is added.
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
  // No file and one file each get their own message.
  EXPECT_EQ(qinghe::CheckJoinCount(0).Message(), "没有需要合并的文件，请先选择！");
  EXPECT_EQ(qinghe::CheckJoinCount(1).Message(), "需要合并的文件数量应大于1，请继续选择文件！");
  EXPECT_TRUE(qinghe::CheckJoinCount(2).ok());
}
