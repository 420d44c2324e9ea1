/*
 * Tests reading and whole-file replacement in the file layer. ReadWholeFile and FileSize report a
 * file's bytes and size, or a Status naming the file, the action and the errno. ReplaceFileContent
 * writes the new text to a temporary file and commits it over the target, keeping the target's
 * mode, owner and symbolic links and leaving no temporary file behind. FileReplacement exposes the
 * steps one by one (Lock, Open, Write, Commit), and a second Lock on the same file waits until the
 * first holder commits. Some cases run in a child process from RunInChild so that it can change
 * its user or be ended by a signal.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <thread>

#include "AddText.h"
#include "ChildProcess.h"
#include "FileIo.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "TemporaryFiles.h"

namespace fs = std::filesystem;
using qinghe::Status;

namespace {

// Names of the files in the folder, to see that no temporary file stays behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // directory_iterator gives no fixed order, so the names are sorted before they are compared with
  // a sorted vector literal.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// The mode is set to 0640 before the replacement, so a new file that took the usual mode under the
// umask would fail the check at the end.
TEST(FileIo, ReplacementKeepsModeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "old");
  ::chmod(file.c_str(), 0640);
  const Status status = qinghe::ReplaceFileContent(file, "new");
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(ReadBytes(file), "new");
  struct stat info {};
  ::stat(file.c_str(), &info);
  // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the
  // file-type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileIo, ReplacementWorksForTheLongestFileName) {
  TempDir dir;
  // 255 bytes is the longest single name most Linux file systems allow, so the replacement must
  // succeed without needing a longer name beside the target.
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
    // The failed write is reported against the target's path, not against the temporary file the
    // bytes were going to.
    EXPECT_EQ(status.action(), Status::Action::Write);
    EXPECT_EQ(status.file(), file);
  }
  // The size limit ends with the inner scope; by then the target still holds its first text and
  // the half-written temporary file is gone.
  EXPECT_EQ(ReadBytes(file), "the user's text");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
}

TEST(FileIo, ReadFailuresNameTheFileAndTheReason) {
  TempDir dir;
  const qinghe::FileContent missing = qinghe::ReadWholeFile(dir / "gone.txt");
  EXPECT_EQ(missing.status.action(), Status::Action::Read);
  EXPECT_EQ(missing.bytes, "");
  // The message is a fixed prefix, the path, a newline and the system's text for the errno.
  EXPECT_EQ(missing.status.Message(),
            "无法读取文件：" + (dir / "gone.txt").string() + "\n" + std::strerror(ENOENT));
  EXPECT_EQ(qinghe::ReadWholeFile(dir.path()).status.error(), EISDIR);  // a folder
  // FileSize answers -1 for a folder and for a missing file alike, rather than an error code.
  EXPECT_EQ(qinghe::FileSize(dir.path()), -1);
  EXPECT_EQ(qinghe::FileSize(dir / "gone.txt"), -1);
}

TEST(FileIo, ReadsWholeFilesOfEverySize) {
  TempDir dir;
  // 8 << 20 is 8388608 bytes; adding 3 gives a length that is no multiple of common block sizes,
  // so the last partial piece is read too.
  for (const size_t size : {size_t{0}, size_t{1}, size_t{8} << 20, (size_t{8} << 20) + 3}) {
    std::string bytes(size, '\0');
    // Since 7 is odd, i * 7 taken modulo 256 runs through every byte value, NUL included, in each
    // 256 bytes.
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
  // The test finishes at all only if FileSize does not wait for a writer, as opening a fifo for
  // reading with no writer would.
  EXPECT_EQ(qinghe::FileSize(fifo), -1);
}

TEST(FileIo, ReplacementFollowsASymbolicLinkAndKeepsIt) {
  TempDir dir;
  const fs::path real = dir.Write("real.txt", "old");
  fs::create_directory(dir / "links");
  fs::create_symlink("../real.txt", dir / "links" / "relative.txt");
  // One link is relative to its own folder and one leads to another link, so the replacement must
  // resolve the whole chain to real.txt.
  fs::create_symlink(dir / "links" / "relative.txt", dir / "chained.txt");  // a link to a link
  for (const fs::path& link : {dir / "links" / "relative.txt", dir / "chained.txt"}) {
    const Status status = qinghe::ReplaceFileContent(link, "new " + link.filename().string());
    ASSERT_TRUE(status.ok()) << status.Message();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "new " + link.filename().string());
  }
  // The temporary file was not left in the folder of the link either.
  EXPECT_EQ(Names(dir / "links"), std::vector<std::string>{"relative.txt"});
  // A dangling link gets the file it names.
  fs::create_symlink("made.txt", dir / "dangling.txt");
  ASSERT_TRUE(qinghe::ReplaceFileContent(dir / "dangling.txt", "made").ok());
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
  // made.txt is resolved relative to the link's folder, and the link itself stays a link.
  EXPECT_EQ(ReadBytes(dir / "made.txt"), "made");
}

TEST(FileIo, ReplacementKeepsOwnerAndGroupWhereItMay) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  // chown to another owner succeeds only for root; other users skip the test.
  if (::chown(file.c_str(), 1234, 5678) != 0) GTEST_SKIP() << "only root gives files away";
  ASSERT_TRUE(qinghe::ReplaceFileContent(file, "new").ok());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 1234u);
  EXPECT_EQ(info.st_gid, 5678u);
  // Owner, group and mode all carry over from the old file to the new one.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadBytes(file), "new");
}

TEST(FileIo, NewFileGetsTheUsualModeUnderTheUmask) {
  TempDir dir;
  const mode_t previous = ::umask(027);
  const Status status = qinghe::ReplaceFileContent(dir / "new.txt", "text");
  // The second umask call restores the old mask and returns the one in force during the call,
  // which shows ReplaceFileContent left the mask as it found it.
  const mode_t during = ::umask(previous);
  ASSERT_TRUE(status.ok()) << status.Message();
  EXPECT_EQ(during, 027u);  // left as it was
  struct stat info {};
  ASSERT_EQ(::stat((dir / "new.txt").c_str(), &info), 0);
  // A new file gets 0666 under the umask: 0666 & ~027 = 0640.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(FileIo, ReadOnlyFileIsRefusedNotRewritten) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "the user's text");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // Root could write it; the mode still says it is not to be changed.
  const Status status = qinghe::ReplaceFileContent(file, "new");
  // The refusal comes from the Check step, before any temporary file is made.
  EXPECT_EQ(status.action(), Status::Action::Check);
  EXPECT_EQ(status.Message(), "文件是只读的，不能修改：" + file.string());
  EXPECT_EQ(ReadBytes(file), "the user's text");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});

  // Someone else's file that the user may read but not write.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  // The folder must be writable by everyone so the child, once it runs as nobody, can create its
  // temporary file there.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const fs::path own = dir.Write("own.txt", "old");  // the user's own file, rewritten
  if (::chown(own.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "not run as root";
  // The child reports 1 when the refusal message is wrong, 2 when its own file could not be
  // rewritten, and kChildSkipped when it could not change its user; file is 0644 and belongs to
  // the running user, so nobody may read it but not write it.
  const int child = RunInChild([&] {
    if (!BecomeNobody()) return kChildSkipped;
    const Status refused = qinghe::ReplaceFileContent(file, "new");
    if (refused.Message() != "文件是只读的，不能修改：" + file.string()) return 1;
    return qinghe::ReplaceFileContent(own, "new").ok() ? 0 : 2;
  });
  // RunInChild gives a wait status, which WIFEXITED and WEXITSTATUS decode.
  ASSERT_TRUE(WIFEXITED(child));
  if (WEXITSTATUS(child) == kChildSkipped) GTEST_SKIP() << "not run as root";
  EXPECT_EQ(WEXITSTATUS(child), 0);
  EXPECT_EQ(ReadBytes(file), "the user's text");
  EXPECT_EQ(ReadBytes(own), "new");
}

// The cases are a fifo, a link to the character device /dev/null and a folder; the first two get
// the plain "not a regular file" message, the folder the EISDIR write error.
TEST(FileIo, TargetThatIsNoRegularFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", dir / "device");
  fs::create_directory(dir / "folder");
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {"fifo", "无法写入文件：" + (dir / "fifo").string() + "\n不是普通文件"},
      {"device", "无法写入文件：" + (dir / "device").string() + "\n不是普通文件"},
      {"folder", Status::WriteError(dir / "folder", EISDIR).Message()},
  };
  for (const auto& c : cases) {
    const Status status = qinghe::ReplaceFileContent(dir / c.name, "new");
    EXPECT_EQ(status.Message(), c.message) << c.name;
    // CheckTargetFile on its own gives the same message that ReplaceFileContent gives.
    EXPECT_EQ(qinghe::CheckTargetFile(dir / c.name).Message(), c.message) << c.name;
  }
  EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
  EXPECT_EQ(fs::status(dir / "device").type(), fs::file_type::character);
  // Nothing was replaced by a regular file: the fifo is still a fifo, the link still leads to a
  // device, and no fourth name appeared.
  EXPECT_EQ(Names(dir.path()).size(), 3u);
  // A missing target passes the check, since the replacement creates it.
  EXPECT_TRUE(qinghe::CheckTargetFile(dir / "missing.txt").ok());
}

// Fifos and devices are refused for what they are; a folder and a missing file get the errno of
// the failed read, EISDIR and ENOENT.
TEST(FileIo, SourceThatIsNoReadableRegularFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const struct {
    fs::path file;
    std::string message;
  } cases[] = {
      {dir / "fifo", "无法读取文件：" + (dir / "fifo").string() + "\n不是普通文件"},
      {"/dev/zero", "无法读取文件：/dev/zero\n不是普通文件"},
      {dir.path(), Status::ReadError(dir.path(), EISDIR).Message()},
      {dir / "gone", Status::ReadError(dir / "gone", ENOENT).Message()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qinghe::CheckSourceFile(c.file).Message(), c.message) << c.file;
  }
  EXPECT_TRUE(qinghe::CheckSourceFile(dir.Write("a.txt", "a")).ok());
}

TEST(FileIo, HardLinkKeepsTheOldContentAsWithSedInPlace) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "old");
  fs::create_hard_link(file, dir / "b.txt");
  ASSERT_TRUE(qinghe::ReplaceFileContent(file, "new").ok());
  EXPECT_EQ(ReadBytes(file), "new");
  // b.txt keeping the old bytes shows that the name a.txt now leads to a new file rather than the
  // old file being written over.
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "old");
}

// A second edit of the same file waits for the first: it reads the first one's result.
TEST(FileIo, LockMakesASecondEditWaitForTheFirst) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "original");
  std::promise<void> firstLocked;
  std::thread first([&] {
    qinghe::FileReplacement replacement(file);
    ASSERT_TRUE(replacement.Lock().ok());
    firstLocked.set_value();
    // The pause gives the main thread time to reach its own Lock while the first thread still
    // holds its lock, so that Lock must really wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(qinghe::ReplaceFileContent(replacement, "first").ok());
  });
  firstLocked.get_future().wait();
  qinghe::FileReplacement second(file);
  ASSERT_TRUE(second.Lock().ok());  // waits for the first to commit
  // Reading through the locked descriptor sees the committed "first", not the text from before the
  // lock was taken.
  const qinghe::FileContent seen = qinghe::ReadWholeFile(second.TargetDescriptor(), file);
  ASSERT_TRUE(seen.status.ok());
  EXPECT_EQ(seen.bytes, "first");
  // The second edit builds on what it read, so "first second" at the end proves the two edits ran
  // one after the other.
  ASSERT_TRUE(qinghe::ReplaceFileContent(second, seen.bytes + " second").ok());
  first.join();
  EXPECT_EQ(ReadBytes(file), "first second");
}

TEST(FileIo, UnnamedTemporaryFileShowsNoName) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "old");
  qinghe::FileReplacement replacement(file);
  ASSERT_TRUE(replacement.Open().ok());
  ASSERT_TRUE(replacement.Write("new").ok());
  // Until Commit the default temporary file has no name in the folder, so nothing would be left if
  // the program stopped here.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});  // as after a crash here
  ASSERT_TRUE(replacement.Commit().ok());
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(ReadBytes(file), "new");
}

// Where the temporary file has a name, a program told to end removes it first, then ends as
// the signal says.
TEST(FileIo, NamedTemporaryFileIsRemovedWhenTheProgramIsToldToEnd) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    const fs::path file = dir.Write("a.txt", "old");
    const int status = RunInChild([&] {
      // The handler must be installed before the named temporary file exists, or a signal could
      // end the child with the file still there.
      qinghe::RemoveTemporaryFilesOnSignal();
      qinghe::FileReplacement replacement(file, qinghe::FileReplacement::Temporary::Named);
      if (!replacement.Open().ok() || !replacement.Write("half").ok()) return 1;
      if (Names(dir.path()).size() != 2) return 2;  // the named file is there
      ::raise(signal);
      // Reaching this return would mean the signal did not end the child.
      return 3;
    });
    // The child must end through the signal itself, not with an exit code.
    ASSERT_TRUE(WIFSIGNALED(status)) << signal << " " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    // The handler removed the named temporary file, and the target still holds its old bytes.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"}) << signal;
    EXPECT_EQ(ReadBytes(file), "old");
  }
  // A named temporary file works like an unnamed one otherwise.
  TempDir dir;
  qinghe::FileReplacement named(dir / "b.txt", qinghe::FileReplacement::Temporary::Named);
  ASSERT_TRUE(named.Open().ok());
  ASSERT_TRUE(named.Write("b").ok());
  ASSERT_TRUE(named.Commit().ok());
  // The named temporary file was renamed into place at Commit, so only b.txt remains.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"b.txt"});
}

// Two runs that edit one file at the same time: each waits for the other, no edit is lost.
TEST(FileIo, EditsAtTheSameTimeAreAllKept) {
  TempDir dir;
  const fs::path file = dir.Write("a.txt", "start");
  // Each call reads the file, adds a line and writes it back; without the lock, one thread could
  // write over the other's addition and a count would fall below 20.
  auto addLines = [&](std::string_view line) {
    for (int i = 0; i < 20; ++i) {
      const Status status = qinghe::AddToFiles({file}, "", line).status;
      if (!status.ok()) ADD_FAILURE() << status.Message();
    }
  };
  std::thread one(addLines, "A"), two(addLines, "B");
  one.join();
  two.join();
  const std::string text = ReadBytes(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), 'A'), 20);
  EXPECT_EQ(std::count(text.begin(), text.end(), 'B'), 20);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"a.txt"});
}
