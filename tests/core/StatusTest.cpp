/*
 * Checks Status, the result the engines return. A default Status is success, and a failure records
 * the action, the file and an errno value, then builds its message from them. Exceptions caught
 * during a read or write become failures through FromCurrentException. SplitFile under a memory
 * cap reports lack of memory as a Status instead of ending the program.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "MemoryLimit.h"
#include "SizeSplit.h"
#include "Status.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using qinghe::Status;

TEST(Status, DefaultIsSuccessAndFailuresNameFileAndReason) {
  const Status success;
  EXPECT_TRUE(success.ok());
  EXPECT_EQ(success.action(), Status::Action::None);
  EXPECT_EQ(success.Message(), "");

  const Status read = Status::ReadError("/a/b.txt", ENOENT);
  EXPECT_FALSE(read.ok());
  // A read failure's message is a fixed prefix, the path, a line break and the strerror text of
  // the code.
  EXPECT_EQ(read.Message(), std::string("无法读取文件：/a/b.txt\n") + std::strerror(ENOENT));
  const Status write = Status::WriteError("/a/c.txt", ENOSPC);
  EXPECT_EQ(write.action(), Status::Action::Write);
  EXPECT_EQ(write.file(), "/a/c.txt");
  EXPECT_EQ(write.error(), ENOSPC);
  EXPECT_EQ(write.Message(), std::string("无法写入文件：/a/c.txt\n") + std::strerror(ENOSPC));
  const Status refusal = Status::Refusal("/a/d.txt", "文件不存在：/a/d.txt");
  EXPECT_FALSE(refusal.ok());
  EXPECT_EQ(refusal.action(), Status::Action::Check);
  // A refusal carries no errno, only the message it was given.
  EXPECT_EQ(refusal.error(), 0);
  EXPECT_EQ(refusal.Message(), "文件不存在：/a/d.txt");
}

TEST(Status, ExceptionsBecomeFailures) {
  // FromCurrentException reads the exception being handled, so it is called from inside the catch
  // block.
  const auto from = [](auto exception, Status::Action action) {
    try {
      throw exception;
    } catch (...) {
      return Status::FromCurrentException(action, "/f.txt");
    }
  };
  // Out of memory maps to ENOMEM, a filesystem_error keeps its own code, and any other exception
  // becomes EIO.
  EXPECT_EQ(from(std::bad_alloc(), Status::Action::Read).error(), ENOMEM);
  const Status filesystem =
      from(fs::filesystem_error("x", std::make_error_code(std::errc::permission_denied)),
           Status::Action::Write);
  EXPECT_EQ(filesystem.action(), Status::Action::Write);
  EXPECT_EQ(filesystem.error(), EACCES);
  EXPECT_EQ(filesystem.file(), "/f.txt");
  EXPECT_EQ(from(std::runtime_error("?"), Status::Action::Read).error(), EIO);
}

// A novel bigger than the memory left: an engine that needs a buffer of a part says so instead
// of ending the program (the others stream the novel in small pieces).
TEST(Status, EnginesTurnLackOfMemoryIntoAFailure) {
  if (!MemoryLimit::Available()) GTEST_SKIP() << "the address sanitizer needs the address space";
  TempDir dir;
  fs::create_directory(dir / "out");
  const fs::path novel = dir.Write("novel.txt", "");
  std::error_code error;
  fs::resize_file(novel, std::uintmax_t{1} << 30, error);  // sparse
  if (error) GTEST_SKIP() << "no sparse file here: " << error.message();

  // Memory is capped at 256 MiB while a 512 MiB part is asked of a 1 GiB sparse file.
  const MemoryLimit limit(std::uintmax_t{256} << 20);
  const Status split = qinghe::SplitFile(novel, std::uint64_t{512} << 20, dir / "out");
  EXPECT_EQ(split.Message(), "内存不足，无法分割：" + novel.string());
  // The failure leaves no part file behind in the output folder.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}
